// DF_Box, asked by the digital filters DL and DH outside macros and links.
#pragma once

#include "platform/window_handle.h"

// Shows the cutoff and the order; OK stores both (1), Cancel keeps the settings (0).
int show_DF_dialog(HWND window);
