// The dialog SEE over the settings of the raw binary reader, as the SEE command asks for them.
#pragma once

#include "platform/window_handle.h"

// Shows the settings; every field and button changes its setting at once. OK keeps them (1);
// Cancel puts back every setting the dialog changed (0).
int SEE_dialog(HWND window);
