// The 1D painter: the trace of the current slice in the display layout and zoom region, with the
// vertical scale and DC offset, and what belongs to the trace (line-fit curves, CL lines, the AS
// buffer, slice captions, peak labels, spin-simulation curves, the running integral).
//
// A spectrum with more points than the plot has columns is drawn through the quick display: per
// pixel column the largest, smallest, first and last value of the points that fall into it, so
// that one short stroke per column draws the whole spectrum without losing a peak.
#pragma once

#include <cstdint>

#include "data/memory.h"
#include "display/state.h"
#include "platform/dc.h"
#include "platform/window_handle.h"

struct view_context;

// quick_display (display/state.h): 1 at start; QD sets it, SD clears it; printing and metafiles
// turn it off while they draw.

struct quick_display_column {
    float largest;
    float smallest;
    float first;
    float last;
};

// Nothing without a data set; else the trace in RealPen (the previous pen selected again).
void draw_spectrum_1D(const view_context& view, DC& dc, int width, int height);
void draw_spectrum(const view_context& view, DC& dc, int width, int height);
// The vertical scale of the running integral for a plot `height` pixels high: 0.75 of it less
// five text lines per unit of |real_sum|, doubled every ten steps of the integral offset; 0 when
// the real parts sum to 0.
float integral_scale(int height);
// The two horizontal CL reference lines a little above the zero line (while CL is on).
void draw_CL_lines(DC& dc, int width, int height);

// The real parts of points first..last across the width (first at x 0, last at x width); through
// the quick display when there are more points than columns on the screen. 0 when nothing was
// drawn (first and last both 0, or no more than one point).
int draw_spectrum_polyline(const view_context& view, DC& dc, int width, int height, long first, long last,
                           int base, int offset, float scale, const fcomplex* points);
// base - offset - trunc(scaled value), held within 0..limit.
int value_to_ypixel(int base, int offset, int limit, float scaled);
// A small square at every point.
int draw_data_points(DC& dc, int width, int height, long first, long last, int base, int offset, float scale,
                     const fcomplex* points);

int16_t has_quick_display();
// A fresh buffer of `columns`; 0 (after a message, with quick_display cleared) when memory fails.
int alloc_quick_display(int columns);
int fill_quick_display(int columns, long first, long last, const fcomplex* points);
int draw_quick_display(DC& dc, int columns, int height, int base, int offset, float scale);
void free_quick_display();
const quick_display_column* get_quick_display();
// The most columns a buffer may have; beyond, the allocation fails as if memory were short.
void set_quick_display_column_limit(int columns);

// Show points: the real trace as small squares (Ctrl+D toggles it).
void set_show_points(int flag);
int get_show_points();
