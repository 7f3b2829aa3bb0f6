// IF / info: the INFO dialog over the descriptive texts of headerA. Every edit is stored at once;
// Cancel puts back every field; OK marks the data set modified and asks for a redraw. Returns 1.
#pragma once

#include "data/outcome.h"
#include "platform/window_handle.h"

outcome info_dialog(HWND window);
