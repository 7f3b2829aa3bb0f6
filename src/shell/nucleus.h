// The Nucleus (NU) command: shows or sets the nucleus name of one dimension of File A.
#pragma once

#include "data/outcome.h"
#include "platform/window_handle.h"
#include "shell/state.h"

// The text of the last value a query command reported; the macro statement IF compares with it.
// last_query_value: shell state (shell/state.h).

// NU [index] [name]: done with the nucleus (or the usage) told in a reply on the command line;
// refused for an index outside 1..4 or a word too many.
outcome do_nucleus(HWND window, const char* word);
