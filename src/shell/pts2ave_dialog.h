// 2A and its dialog PTS2AVE over the points BF and FR average at each end of the zoom region.
#pragma once

#include "data/outcome.h"
#include "platform/window_handle.h"

// PTS2AVE: every change of the field is stored at once; Cancel (or a dialog gone without an
// answer) puts back the count it opened with. 1 after OK, else 0.
int show_PTS2AVE(HWND window);
// 2A: the dialog; always 1.
outcome pts2ave_command(HWND window, const char* word);
