// The 2D display: one plane of a multi-slice data set (all slices of a 2D set, the current plane
// of a 3D or 4D set) inside a plot rectangle, as an intensity map (each point in the colour of
// the highest level its value reaches) or as a contour plot, with positive and negative levels in
// their own colours. It is a sub-routine with its own menu and title; while it is on, the paint
// dispatcher draws it in place of the 1D trace. The settings it draws with (levels, colours,
// margins, the contour sign) are in display/ip_levels.h.
//
// The slice-trace cursor belongs to it: while the mouse buttons ask for it, the slice under the
// mouse is drawn across the plot as a 1D trace in an inverting pen, so that drawing it twice at
// one place removes it.
#pragma once

#include <algorithm>
#include <cstdio>
#include <vector>

#include "data/dataset.h"
#include "data/outcome.h"
#include "data/services.h"
#include "platform/dc.h"
#include "platform/window_handle.h"

struct view_context;

// Turns the display on: beep and "Not a 2D file" (refused) for a data set with fewer than 2 slices.
// Otherwise the other sub-routines are left, the integrals hidden, the tool bar hidden, the 2D
// menu and the title "2D Display" shown, the window laid out again and a redraw asked for.
// The contour mode stays as it is.
outcome enter_2D_display(HWND window);
// Turns it off: the intensity map is the mode again, the base title, tool bar and main menu come
// back, the window is laid out again, the current slice is the 1D data again and a redraw is
// asked for.
void leave_2D_display(HWND window);

// The whole 2D view: the map, the peak labels, the edge projections and the two axes. The plot
// rectangle it lays out (layout_2D_plot_rect of the view context) is kept there for every pixel
// conversion of the display (get_2D_plot_rect).
void paint_2D(view_context& view, HWND window, DC& dc, int width, int height);
const dc_rect* get_2D_plot_rect();

// A range of points or slices as the painters use it: in order, inside 0..n-1 and at least two
// wide (a stored zoom region may be reversed or reach beyond the data; it is left as it is).
struct index_range {
    long first = 0;
    long last = 0;
};
// The points (dimension 1) and slices (dimension 2) the 2D display shows: the zoom region in
// layout 3, else all of them; held inside the data.
index_range shown_2D_points();
index_range shown_2D_slices();

// After a change of the data (mark_slices_extremes_stale), the extremes over every slice of a
// level 0, 1 or 2 set as SS finds them, without moving the current slice: at level 0 the other
// slices are read from File A into a buffer of their own, the current one (which may hold unsaved
// work) is taken as it is in memory. Nothing when the extremes are up to date.
void update_slices_extremes();

// The slices of the plane, one at a time. At level 0 they are read from File A (the open stream)
// into a buffer of their own, so that the current slice in memory (which may hold unsaved work)
// is never touched; at levels 1 to 4 they are the rows of the level's table.
class plane_rows {
   public:
    explicit plane_rows(std::FILE* stream);
    // Slice s, or null when it cannot be had (a read failure has been reported).
    const fcomplex* row(long s);

   private:
    std::FILE* stream_;
    std::vector<fcomplex> buffer_;
    long loaded_ = -1;
};

// The plane in `plot` when there are at least as many points or slices as pixels: every pixel
// takes the point under it, from the foot up (the first slice), in the colour pixel_of(value) gives
// (CLR_INVALID leaves the pixel). The rows of pixels that show one slice go to the device as one
// band, so a printed page or a recorded picture holds no more rows than the plot shows slices. The
// abort key or a slice that cannot be had ends it.
template <class PixelOf>
void draw_plane_pixels(DC& dc, const index_range& points, const index_range& slices, const dc_rect& plot,
                       plane_rows& rows, PixelOf pixel_of) {
    const float points_per_pixel =
        static_cast<float>(points.last - points.first + 1) / static_cast<float>(plot.width());
    const float slices_per_pixel =
        static_cast<float>(slices.last - slices.first + 1) / static_cast<float>(plot.height());
    const float last_point = static_cast<float>(points.last);
    const float last_slice = static_cast<float>(slices.last);
    std::vector<COLORREF> pixels(static_cast<size_t>(std::max(plot.width(), 0)));
    float slice = static_cast<float>(slices.first);
    for (int y = plot.bottom; y > plot.top;) {
        if (abort_key_pressed()) return;
        const long s = static_cast<long>(slice);
        const fcomplex* row = rows.row(s);
        if (!row) return;
        float point = static_cast<float>(points.first);
        for (COLORREF& pixel : pixels) {
            pixel = pixel_of(row[static_cast<long>(point)].real());
            point = std::min(point + points_per_pixel, last_point);
        }
        // The pixel rows above that show the same slice are one band, painted at once.
        int band = 1;
        slice = std::min(slice + slices_per_pixel, last_slice);
        while (y - band > plot.top && static_cast<long>(slice) == s) {
            ++band;
            slice = std::min(slice + slices_per_pixel, last_slice);
        }
        dc.set_pixel_rows(plot.left, y - band + 1, pixels.data(), static_cast<int>(pixels.size()), band);
        y -= band;
    }
}

// The intensity level of a value: the highest level whose threshold the value reaches on a sign
// the contour sign allows (negative for the negative levels), 0 when none.
int intensity_level(float value, const float* threshold, int count, int sign);

// The caption of a plane: "Plane n ppm" at level 3, the cube and plane numbers at level 4.
void draw_plane_caption(DC& dc, int level);
// The horizontal axis of dimension 1 along the foot of `plot` and the vertical axis of dimension 2
// along its right edge, both labelled.
void draw_plane_axes(const view_context& view, DC& dc, HWND window, const dc_rect& plot);

// The slice trace of slice n across the plot while the trace cursor is on (nothing otherwise);
// slice n becomes the current slice.
void draw_slice_trace(DC& dc, int slice, const dc_rect& plot);
// The same on the window at the slice under pixel row y.
void draw_slice_trace_at(HWND window, int y);

// With RedPen: the closed triangle through points 1, 2 and 3 and the lines from point 1 to point 4
// and from point 4 to point 3.
void draw_2D_marker(DC& dc, int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);

// The plot rectangle and the last contour dot forgotten (the display state's reset calls it).
void reset_2D_display_scratch();
