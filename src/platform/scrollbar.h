// Scroll bars: the two bars of the main window and child scroll bars made by id. A bar does not
// move on its own: a user action posts MSG_VSCROLL / MSG_HSCROLL (code, position, child id) and
// the program sets the new position. A main bar whose range is empty (min == max) is hidden.
#pragma once

#include "platform/window_handle.h"

enum scroll_bar_kind { SCROLL_BAR_VERTICAL, SCROLL_BAR_HORIZONTAL, SCROLL_BAR_CONTROL };

// `window` is the main window for its two bars, or a child bar with SCROLL_BAR_CONTROL.
void set_scroll_range(HWND window, scroll_bar_kind bar, int min, int max, bool redraw = true);
void get_scroll_range(HWND window, scroll_bar_kind bar, int* min, int* max);
// Sets the position (kept within the range) and returns the previous one.
int set_scroll_pos(HWND window, scroll_bar_kind bar, int pos, bool redraw = true);
int get_scroll_pos(HWND window, scroll_bar_kind bar);
bool is_scroll_bar_visible(HWND window, scroll_bar_kind bar);

// A child scroll bar of `parent` at a client rectangle; its messages carry `id` in lparam.
HWND create_scroll_bar(HWND parent, int id, bool vertical, int x, int y, int width, int height);
HWND find_child(HWND parent, int id);

// Width of the thumb of a horizontal bar, and the thickness of a vertical bar, in pixels.
int scroll_thumb_width();
int scroll_bar_thickness();

// Acts as the user on a bar: posts the scroll message as a click or drag would.
void post_scroll_action(HWND window, scroll_bar_kind bar, unsigned code, int position = 0);
