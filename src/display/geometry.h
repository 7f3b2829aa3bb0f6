// Plot geometry (the plot inside the drawing area, leaving room for the tool bar, the axis and
// the command box), the XOR rubber band with corner handles that places inserts, notes, Meta
// Objects and molecules, the DC-offset scroll bar that lifts the 1D trace, the clipboard-text
// overlay, and the AD command.
#pragma once

#include <cstdint>

#include "data/outcome.h"
#include "display/state.h"
#include "platform/dc.h"
#include "platform/window_handle.h"

struct view_context;

// ---- Plot geometry ------------------------------------------------------------------------------
// The y of the 1D zero line: about the middle for time-domain data, else above the axis.
int get_plot_height(int height);
int get_frequency_plot_height(int height);
// The width of the plot; in the 2D display less room for the vertical axis labels.
int get_plot_width(int width);
// trunc(a x b / 100).
int scale_percent(double a, double b);

// ---- Rubber band ----------------------------------------------------------------------------------
struct mouse_point {
    int16_t x = 0;
    int16_t y = 0;
};
enum drag_types : int {
    DRAG_NONE = 0,
    DRAG_MOVE = 1,
    DRAG_TOP_LEFT = 2,
    DRAG_TOP_RIGHT = 3,
    DRAG_BOTTOM_LEFT = 4,
    DRAG_BOTTOM_RIGHT = 5
};
struct drag_rect_record {
    int handle = 0;  // side of the corner squares
    int active = 0;
    mouse_point previous;
    mouse_point current;  // y below the tool bar
    int left = 0, right = 0, top = 0, bottom = 0;
    int type = DRAG_NONE;
};
void set_drag_rect(int left, int right, int top, int bottom, int handle);
// Copies the rectangle and the handle size.
void get_drag_rect(drag_rect_record* record);
void clear_drag_rect();
int is_drag_active();
void set_drag_active();
void clear_drag_active();
int get_drag_type();
void set_drag_anchor(mouse_point point);
// 0 outside the rectangle, else 1 body, 2 top-left, 3 bottom-left, 4 top-right, 5 bottom-right;
// sets the window's cursor to match. While a drag is active, the kept drag type.
int16_t drag_rect_hit_test(HWND window, mouse_point point);
void draw_drag_rect(DC& dc, HBRUSH brush);
void drag_rect_update(HWND window, mouse_point point, HBRUSH brush, int force);
void drag_rect_stretch(HWND window, mouse_point point, HBRUSH brush);
void set_drag_flag(int flag);

// ---- DC-offset scroll bar ----------------------------------------------------------------------------
constexpr int DC_SCROLL_ID = 400;
// dc_scroll_on (display/state.h) is 1 while the bar is shown.
int enter_dc_scroll(HWND window);
int leave_dc_scroll(HWND window);
int size_dc_scroll(HWND window);
// A scroll message of the bar: code (SCROLL_*) and thumb position.
int dc_scroll(HWND window, unsigned code, int position, HWND control);
void set_dc_scroll_pos(HWND window, int position);
// The move of a child bar (DC offset, integral scale and zero) by a scroll code from `current`:
// a line is 1, a page 10, the thumb goes to `position`, the top to `max` and the bottom to 0;
// any other code does not move it.
int child_bar_step(unsigned code, int position, int current, int max);
int is_dc_scroll_on();
// A typed key while the bar is shown outside the 2D display: a digit lifts the trace by ten times
// that percent and redraws; any other key beeps.
void dc_scroll_key(HWND window, int key);

// ---- Clipboard text ------------------------------------------------------------------------------------
int16_t is_clipboard_text_on();
void clipboard_text_on(HWND window);
// Clipboard text hidden and placed at the top left, as at start-up.
void reset_clipboard_text_state();
void clipboard_text_off(HWND window);
void set_clipboard_text_pos(int y, int x);
int draw_clipboard_text(const view_context& view, HWND window, DC& dc, int width, int height);

// Commands DC and AD; they leave the redraw (and AD the modified mark) to the command table.
outcome dc_command(HWND window, const char* word);
outcome ad_command(HWND window, const char* word);
