// Contour lines of the 2D display: for every level and every sign the contour sign allows, the
// lines along which the data cross the level's threshold. Each cell of the grid is split by the
// diagonal from its lower-right to its upper-left corner into two triangles, and a level crosses
// a triangle as one straight segment (linear interpolation). Crossings on edges that neighbouring
// cells and triangles share are worked out once and handed on, so that the segments of a line
// meet at the same pixels.
#pragma once

#include "platform/dc.h"

// One node of the grid: its pixel position and the real part of its point.
struct contour_node {
    float x;
    float y;
    float value;
};

// The levels as the painter set them up for one paint: entry k of each table belongs to level k
// (1 .. count - 1; entry 0 is never drawn).
struct contour_levels {
    int count = 0;  // levels including level 0
    int sign = 0;   // 1 positive only, -1 negative only, 0 both
    const float* threshold = nullptr;
    const COLORREF* colour = nullptr;
    const COLORREF* colour_minus = nullptr;
    const HPEN* pen = nullptr;
    const HPEN* pen_minus = nullptr;
};

// Draws the lines of every level over `rows` rows of `points` nodes each (row 0 at the bottom,
// row j + 1 above row j). The abort key, polled before each level, ends the drawing. 0 when the
// working rows cannot be had (after saying so), else 1.
int draw_contours(DC& dc, const contour_node* grid, int points, int rows, const contour_levels& levels);

// The ink the lines of every level would lay over the grid, in pixels: each level that crosses a
// cell counted as a line across it (its width and height averaged). An estimate made in one sweep,
// before anything is drawn.
double contour_ink(const contour_node* grid, int points, int rows, const contour_levels& levels);

// One segment in the selected pen, its end pixel set to `colour` (lines leave it out). A segment
// whose two ends coincide is a single pixel, drawn unless it repeats the last such dot.
void draw_contour_segment(DC& dc, COLORREF colour, int x0, int y0, int x1, int y1);

// The last single-pixel dot is forgotten (a new run of the program).
void reset_contour_dot();
