// The wait cursor for the length of a scope, for long work that may leave early (a file read or
// written shows it unless a macro runs). The one guard of
// every layer: begin_wait_cursor and end_wait_cursor are the user services of data/services.h.
#pragma once

#include "data/services.h"

class wait_cursor_guard {
   public:
    // shown false: the scope shows nothing and restores nothing (a reader while a macro runs).
    explicit wait_cursor_guard(bool shown = true) : shown_(shown) {
        if (shown_) begin_wait_cursor();
    }
    ~wait_cursor_guard() {
        if (shown_) end_wait_cursor();
    }
    wait_cursor_guard(const wait_cursor_guard&) = delete;
    wait_cursor_guard& operator=(const wait_cursor_guard&) = delete;

   private:
    bool shown_;
};
