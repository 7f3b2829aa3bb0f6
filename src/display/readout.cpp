/*
 * Turns the pixel under the mouse into point, Hz and ppm, prints them in a strip at the bottom of
 * the window, and draws and removes the inverted cursor marks. show_cursor_readout prepares the DC
 * and clears the strip, then draw_cursor_readout picks the 2D or the 1D lines; both also hand the
 * ppm on to the shared cursor values. The crosshair and the reference cursor are remembered here,
 * because a mark goes away only when the same pixels are inverted again. A repaint therefore has
 * to be followed by forget_readout_marks.
 */
#include "display/readout.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "analysis/cursor_values.h"
#include "analysis/data_table.h"
#include "data/dataset.h"
#include "data/units.h"
#include "data/view_range.h"
#include "data/window_state.h"
#include "display/display_2d.h"
#include "display/fonts.h"
#include "display/geometry.h"
#include "display/ip_levels.h"
#include "display/mapping.h"
#include "display/pens.h"
#include "display/ppm_lines.h"
#include "display/text_metrics.h"
#include "display/view_context.h"
#include "platform/dc_devices.h"

namespace {

constexpr COLORREF REFERENCE_COLOR = 0x800080;  // purple

// Both coordinates at -1 mean that no crosshair is on the screen; erase_crosshair tests for this.
struct mark {
    int x = -1, y = -1;
};
mark crosshair;
// The reference is set until the button goes up; its column may have been wiped by a repaint.
struct reference_mark {
    // Kept apart from `drawn`: after a repaint the difference line is still printed though the
    // column is gone.
    int set = 0;
    int drawn = 0;
    int x = 0;
} reference;

// A window DC with the drawing mapping, or null.
std::unique_ptr<DC> window_dc(HWND window) {
    std::unique_ptr<DC> dc = get_window_dc(window);
    if (dc) set_drawing_mapping(*dc, draw_width, draw_height);
    return dc;
}

// The inversion undoes itself only with the same brush and the same x and y. The pixel where the
// lines cross is inverted twice, so it keeps its colour.
void invert_cross(DC& dc, int x, int y) {
    HBRUSH kept = ZoomBrush ? dc.select_object(ZoomBrush) : nullptr;
    dc.pat_blt(x, 0, 1, draw_height, PATINVERT);
    dc.pat_blt(0, y, draw_width, 1, PATINVERT);
    if (kept) dc.select_object(kept);
}

// The text is drawn transparent, so without this fill the old digits would show through the new
// ones.
void fill_strip(DC& dc) {
    HBRUSH brush = create_solid_brush(get_background_color());
    dc.fill_rect({3 * caps_width, readout_box_top(), draw_width, draw_height}, brush);
    delete_object(brush);
}

// ---- Positions in Hz and ppm ------------------------------------------------------------------------

double hz_of(double index, int d) {
    return point_to_hz_d(index, headerA.sweep_width[d], headerA.points[d], headerA.offset[d]);
}

// Hz at the left and right edges of what is shown: the zoom region in the zoom layout, else the data.
struct hz_edges {
    double left, right;
};
// Both edges are point indices, not counts: 1024 points run from index 0 to 1023.
hz_edges shown_edges() {
    if (show.display_layout == LAYOUT_ZOOM) return {hz_of(show.zoom_x0, 0), hz_of(show.zoom_x1, 0)};
    return {hz_of(0.0, 0), hz_of(headerA.points[0] - 1, 0)};
}

// Hz per pixel over `pixels` steps; 0 for a plot without width.
double slope_over(const hz_edges& e, int pixels) {
    // Positive when Hz falls from left to right: edges of 3000 and -3000 Hz over 600 steps give 10
    // Hz per pixel.
    return pixels > 0 ? (e.left - e.right) / pixels : 0.0;
}

struct cursor_position {
    long point = 0;
    double hz = 0, ppm = 0;
};

// draw_width is the right end of the text, which holds only while the DC is set to TA_RIGHT.
void put_line(DC& dc, int y, const char* text) {
    dc.text_out(draw_width, y, text);
}

// ---- 2D display ---------------------------------------------------------------------------------------

void draw_2D_readout(DC& dc, int x, int y) {
    const dc_rect* plot = &view().plot_2D;
    if (!plot) return;
    // The inner max keeps the upper bound from falling below the lower one, for which std::clamp
    // is undefined. A pixel beside the plot reads as its nearest edge.
    x = std::clamp(x, plot->left, std::max(plot->left, plot->right));
    cursor_position one;
    one.point = xpixel_to_point_rect(x, *plot);
    one.hz = readout_2D_hz(x, *plot);
    one.ppm = readout_hz_to_ppm(one.hz, 0, 0.0f);
    cursor_position two;
    two.point = ypixel_to_slice(y, *plot);
    // The Hz come from the fractional slice, while the SLICE number printed below is the whole
    // one.
    two.hz = hz_of(ypixel_to_slice_f(y, *plot), 1);
    two.ppm = readout_hz_to_ppm(two.hz, 1, 0.0f);
    set_PPM_line_cursor(one.ppm, two.ppm);
    set_cursor_ppm_value(1, one.ppm);
    set_cursor_ppm_value(2, two.ppm);
    format_cursor1_ppm(one.ppm);
    format_cursor2_ppm(two.ppm);
    const int top = readout_box_top();
    char text[160];
    // Points and slices count from 0 inside the program and from 1 on the screen, hence the + 1
    // here and below.
    std::snprintf(text, sizeof text, "POINT=% 6ld   % 6.1f Hz-1D   % 7.3f PPM-1D", one.point + 1,
                  static_cast<double>(one.hz), one.ppm);
    put_line(dc, top + line_height, text);
    std::snprintf(text, sizeof text, "SLICE=% 6ld   % 6.1f Hz-2D   % 7.3f PPM-2D", two.point + 1,
                  static_cast<double>(two.hz), two.ppm);
    put_line(dc, top, text);
}

// ---- 1D view ---------------------------------------------------------------------------------------

// The reference cursor's line: its average shift with the cursor and their difference.
// With interpolation on, the Hz run linearly across the plot between the shown edges, as the
// cursor's own.
void draw_reference_line(DC& dc, const cursor_position& one, double slope) {
    const int x2 = reference.x;
    const long point2 = xpixel_to_point(x2);
    const double hz2 =
        get_interpolate_peaks() ? shown_edges().left - x2 * slope : hz_of(xpixel_to_point_f(x2), 0);
    const double ppm2 = readout_hz_to_ppm(hz2, 0, -1.0);
    // Cursor less reference, so the sign tells on which side of the reference the cursor stands.
    set_cursor_J_value(one.hz - hz2);
    format_J_value(one.hz - hz2);
    char text[160];
    // The point difference needs no + 1, as it would cancel. A cursor at 2.0 ppm and a reference
    // at 4.0 print an average of 3.0 and a difference of -2.0.
    std::snprintf(text, sizeof text, "AvgShift % 7.3f PPM    Difference==> PT=% 6ld   % 6.1f Hz   % 7.3f PPM",
                  (one.ppm + ppm2) / 2.0, one.point - point2, static_cast<double>(one.hz - hz2),
                  one.ppm - ppm2);
    put_line(dc, readout_box_top() + line_height, text);
}

void draw_1D_readout(DC& dc, int x, int y) {
    cursor_position one;
    one.point = xpixel_to_point(x);
    // A plot of 601 columns has 600 steps between them; dividing by the steps makes the last
    // column read exactly the right edge.
    const int steps = get_plot_width(draw_width) - 1;
    const double slope = slope_over(shown_edges(), steps);
    one.hz = get_interpolate_peaks() ? shown_edges().left - x * slope : hz_of(xpixel_to_point_f(x), 0);
    one.ppm = readout_hz_to_ppm(one.hz, 0, 0.0f);
    set_cursor_ppm_value(1, one.ppm);
    format_cursor1_ppm(one.ppm);
    if (reference.set) draw_reference_line(dc, one, slope);
    char text[160];
    std::snprintf(text, sizeof text, "PT=% 6ld   % 6.1f Hz   % 7.3f PPM   HT=%6.2f", one.point + 1,
                  static_cast<double>(one.hz), one.ppm, static_cast<double>(ypixel_to_percent(y)));
    put_line(dc, readout_box_top(), text);
}

}  // namespace

// ---- The strip ------------------------------------------------------------------------------------

int readout_box_top() {
    return draw_height - 3 * line_height - line_height / 2;
}

void clear_readout_box(HWND window) {
    if (std::unique_ptr<DC> dc = window_dc(window)) fill_strip(*dc);
}

void show_cursor_readout(HWND window, int x, int y) {
    std::unique_ptr<DC> dc = window_dc(window);
    if (!dc) return;
    select_clip_font(*dc);
    dc->set_text_align(TA_RIGHT);
    dc->set_bk_mode(TRANSPARENT);
    fill_strip(*dc);
    draw_cursor_readout(*dc, x, y);
    // Releases this DC first, since draw_slice_trace_at is given only the window and not the DC in
    // use here.
    dc.reset();
    if (is_2D_display() && get_2D_cursor_state()) draw_slice_trace_at(window, y);
}

void draw_cursor_readout(DC& dc, int x, int y) {
    if (is_2D_display())
        draw_2D_readout(dc, x, y);
    else
        draw_1D_readout(dc, x, y);
}

// ---- Marks ------------------------------------------------------------------------------------------

void invert_marker_column(HWND window, int x) {
    std::unique_ptr<DC> dc = window_dc(window);
    if (!dc) return;
    HBRUSH brush = create_solid_brush(REFERENCE_COLOR);
    HBRUSH kept = dc->select_object(brush);
    dc->pat_blt(x, 0, 1, draw_height, PATINVERT);
    // The old brush goes back before the delete, because GDI must not delete a brush that is still
    // selected.
    dc->select_object(kept);
    delete_object(brush);
}

void draw_crosshair(HWND window, int x, int y) {
    if (std::unique_ptr<DC> dc = window_dc(window)) invert_cross(*dc, x, y);
    crosshair = {x, y};
}

void draw_crosshair(HWND, DC& dc, int x, int y) {
    invert_cross(dc, x, y);
    crosshair = {x, y};
}

void erase_crosshair(HWND window) {
    if (crosshair.x < 0 && crosshair.y < 0) return;
    if (std::unique_ptr<DC> dc = window_dc(window)) invert_cross(*dc, crosshair.x, crosshair.y);
    crosshair = {};
}

// The old column is inverted away before x is overwritten, as its position would be lost
// afterwards. If a repaint has already wiped it, `drawn` is 0 and the step is skipped; inverting
// then would paint a stray column.
void set_second_cursor(HWND window, int x) {
    if (reference.drawn) invert_marker_column(window, reference.x);
    reference = {1, 1, x};
    invert_marker_column(window, x);
}

void clear_second_cursor(HWND window) {
    if (reference.drawn) invert_marker_column(window, reference.x);
    reference.set = reference.drawn = 0;
}

int is_reference_marker_set() {
    return reference.set;
}

// Touches only the memory, not the screen. Called while the marks are still visible, it would
// leave them there, since the later erase would find nothing to do.
void forget_readout_marks() {
    crosshair = {};
    reference.drawn = 0;
}

void reset_readout_state() {
    forget_readout_marks();
    reference = {};
    reset_target_state();
}

double readout_2D_hz(int x, const dc_rect& plot) {
    x = std::clamp(x, plot.left, std::max(plot.left, plot.right));
    if (get_interpolate_peaks()) {
        const hz_edges e = shown_edges();
        // Measured from the plot's left edge: with a plot from 50 to 450 and edges of 2000 and
        // -2000 Hz, a pixel is 10 Hz and x = 150 reads 1000 Hz.
        return e.left - (x - plot.left) * slope_over(e, plot.right - plot.left);
    }
    return hz_of(xpixel_to_point_rect_f(x, plot), 0);
}

double readout_hz_to_ppm(double hz, int d, double none) {
    return headerA.frequency[d] > 0.0f ? hz_to_ppm(headerA, d, hz) : none;
}
