// What the Fit Baseline sub-routine shows: the selected segments as inverted bands with the
// polynomial coefficients (drawn by the paint dispatcher while FB is active), the mouse toggle of
// a segment and the fitted polynomial drawn straight onto the window (key P).
#pragma once

#include "platform/dc.h"
#include "platform/window_handle.h"

struct view_context;

void draw_FB_overlay(const view_context& view, DC& dc, int width, int height);
// Toggles the segment under pixel x and inverts its band at once.
void toggle_FB_segment(HWND window, int x);
// The fitted polynomial over the worked region as a dotted black line, on the window.
void draw_FB_polynomial(HWND window);
