// The macro statements SET (a setting or file name, no dialog), DO (an action) and ASK (a question
// through a file dialog or an input box). The runner calls them with the rest of the line still in
// the command tokenizer; each returns 1, or 0 for a failure that stops the macro.
#pragma once

#include "platform/window_handle.h"

int macro_SET(HWND window);
int macro_DO(HWND window);
int macro_ASK(HWND window);
