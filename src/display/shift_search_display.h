// The shift searches' dialog CSearch: the user types the query texts, picks the nucleus and starts
// one kind of search.
#pragma once

#include "platform/window_handle.h"

struct shift_search;

// Runs CSearch over `window` with `search` and then the search chosen, under the wait cursor. 1
// when a search ran, 0 when the dialog was cancelled.
int CSearch_dialog(HWND window, shift_search& search);
// Makes CSearch the dialog that JJ, JJC and JJH open without an argument.
void install_shift_search_window();
