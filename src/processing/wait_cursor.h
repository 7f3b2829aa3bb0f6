// The wait cursor for the length of a scope, for commands that may leave early.
#pragma once

#include "data/services.h"

class wait_cursor_guard {
   public:
    wait_cursor_guard() { begin_wait_cursor(); }
    ~wait_cursor_guard() { end_wait_cursor(); }
    wait_cursor_guard(const wait_cursor_guard&) = delete;
    wait_cursor_guard& operator=(const wait_cursor_guard&) = delete;
};
