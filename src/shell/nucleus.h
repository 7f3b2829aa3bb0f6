// The Nucleus (NU) command: shows or sets the nucleus name of one dimension of File A.
#pragma once

#include "data/outcome.h"
#include "platform/window_handle.h"
#include "shell/state.h"

// The text of the last value a query command reported; the macro statement IF compares with it.
// last_query_value: shell state (shell/state.h).

// NU [index] [name]: always a reply in the command line (2).
outcome do_nucleus(HWND window, const char* word);
