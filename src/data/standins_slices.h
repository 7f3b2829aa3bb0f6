// Stand-ins for services of other subsystems that slice access, the arrayed levels and the file
// opening routines call and whose owners have not landed yet. Each definition is weak, so the
// owner's real one takes over as soon as it is linked; the standin_* setters exist only for the
// stand-ins (tests use them) and go with them.
#pragma once

#include <cstdint>

#include "platform/window_handle.h"

// Display: brings the common vertical scale of a multi-slice set up to date.
void find_tallest_slice(HWND window);

// Calls of the stand-ins above that change nothing, by name, since the last reset.
int standin_calls(const char* name);
void standin_reset_calls();
