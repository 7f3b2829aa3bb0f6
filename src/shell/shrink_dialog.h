// S@ and its dialog SH_Parm over the number of points SH cuts off.
#pragma once

#include "data/outcome.h"
#include "platform/window_handle.h"

// SH_Parm: every change of the field is stored in shrink_points at once; Cancel (or a dialog
// gone without an answer) puts back the number it opened with. 1 after OK, else 0.
int show_SH_Parm(HWND window);
// S@: the dialog; always 1.
outcome sh_parm_command(HWND window, const char* word);
