// The shift searches' dialog CSearch: the user types the query texts, picks the nucleus and starts
// one kind of search.
#pragma once

#include "data/outcome.h"
#include "platform/window_handle.h"

struct shift_search;

// Runs CSearch over `window` with `search` and then the search chosen, under the wait cursor: the
// search's outcome, cancelled when the dialog was cancelled.
outcome CSearch_dialog(HWND window, shift_search& search);
// Makes CSearch the dialog that JJ, JJC and JJH open without an argument.
void install_shift_search_window();
