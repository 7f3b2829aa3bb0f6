// The previous zoom region: what the zoom region (show.zoom_x0, zoom_x1 in points, zoom_y0,
// zoom_y1 in slices) held before its last change through the setters below, so that LZ can swap
// back to it. Each setter first keeps the current value of every member it changes.
#pragma once

#include "data/outcome.h"
#include "platform/window_handle.h"

void set_zoom_x(int x0, int x1);
void set_zoom_x0(int x0);
void set_zoom_x1(int x1);
void set_zoom_y(int y0, int y1);
void set_zoom_start(int x0, int y0);
void set_zoom_end(int x1, int y1);

int get_prev_zoom_x0();
int get_prev_zoom_x1();
int get_prev_zoom_y0();
int get_prev_zoom_y1();

// LZ: each member of the zoom region changes place with its previous value, so LZ twice gives the
// region back.
void swap_previous_zoom();
outcome swap_previous_zoom_action(HWND window, const char* word, int argument);
