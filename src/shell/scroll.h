// The main window's scroll bars, its size and its paint. The vertical bar sets the display's
// vertical scale (the 2D display's threshold, the image display's intensity); the horizontal bar
// moves the zoom region. The size handler keeps the drawing size and the bars' ranges; the paint
// handler draws the display and then the command box.
#pragma once

#include "platform/messages.h"
#include "platform/window_handle.h"
#include "shell/state.h"

// Child scroll bars whose messages the vertical-scroll handler hands on, by control id.
enum : int { DC_SCROLL_BAR_ID = 400, ID_SCROLL_BAR_ID = 401, ID_ZERO_SCROLL_BAR_ID = 402 };

// The bars' positions and ranges (vscroll_pos, vscroll_min, vscroll_max, hscroll_pos, hscroll_min,
// hscroll_max, last_hscroll_pos) are shell state (shell/state.h).
// Configuration HORIZONTAL_SCROLL_BARS: the horizontal bar's range is 0 to 100, else 0 to 0.
// horizontal_scroll_bars: shell state (shell/state.h).
void set_horizontal_scroll_bars(int flag);

void WM_VScroll(HWND window, msg_wparam wparam, msg_lparam lparam);
void WM_HScroll(HWND window, msg_wparam wparam, msg_lparam lparam);
// The wheel steps the vertical bar: a line a notch, a page with Shift.
void WM_MouseWheel(HWND window, msg_wparam wparam, msg_lparam lparam);
void WM_Size(HWND window, msg_wparam wparam, msg_lparam lparam);
// Draws the display on the window below the tool bar, then the command box unless a view painted
// the whole window. Returns 0.
int WM_Paint(HWND window, int width, int height);
