// Mouse cursors: the current one, the default a window returns to, and a counted hide/show.
#pragma once

#include "platform/window_handle.h"

enum cursor_kind {
    CURSOR_ARROW,
    CURSOR_CROSS,
    CURSOR_WAIT,
    CURSOR_SIZE_ALL,
    CURSOR_SIZE_NS,
    CURSOR_SIZE_WE,
    CURSOR_HIDDEN,
    CURSOR_SIZE_NWSE,   // the diagonal from top left to bottom right
    CURSOR_SIZE_NESW,   // the diagonal from top right to bottom left
    CURSOR_ZOOM,        // a fine cross for dragging a zoom box
    CURSOR_ZOOM_LIGHT,  // the same in a light colour, for dark backgrounds
    CURSOR_PEAK,        // an upward arrow that points at a peak's top
    CURSOR_PEAK_LIGHT,  // the same in a light colour, for dark backgrounds
};

// Sets the cursor shown over the client area now; returns the previous one.
cursor_kind set_cursor(cursor_kind kind);
cursor_kind current_cursor();
// The cursor the window goes back to when the mouse moves (the window class's cursor).
void set_window_cursor(HWND window, cursor_kind kind);
cursor_kind get_window_cursor(HWND window);
// Counted: the cursor shows while the count is 0 or more. Returns the new count.
int show_cursor(bool show);
bool is_cursor_visible();
