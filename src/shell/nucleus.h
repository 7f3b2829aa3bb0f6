// The Nucleus (NU) command: shows or sets the nucleus name of one dimension of File A.
#pragma once

#include "platform/window_handle.h"

// The text of the last value a query command reported; the macro statement IF compares with it.
constexpr int QUERY_VALUE_SIZE = 128;
extern char last_query_value[QUERY_VALUE_SIZE];

// NU [index] [name]: always a reply in the command line (2).
int do_nucleus(HWND window, const char* word);
