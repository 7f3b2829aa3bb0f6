/*
 * Converts between data points or slices and pixels of the plot, in both directions, and turns a
 * dragged rectangle into a zoom region. The conversions read the shared layout and zoom in show,
 * the point counts in headerA and the drawing size, so get_drawing_size or get_client_size has to
 * set that size before the functions that rely on it are used. Drawing goes through
 * set_drawing_mapping, which puts y = 0 just under the toolbar. The zoom box is drawn by inversion
 * and remembered, so that the same inversion can remove it.
 */
#include "display/mapping.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "data/numeric.h"
#include "data/view_range.h"
#include "data/window_state.h"
#include "display/geometry.h"
#include "display/pens.h"
#include "display/previous_zoom.h"
#include "display/printing.h"
#include "display/state.h"
#include "display/text_metrics.h"
#include "display/view_context.h"
#include "display/vrange.h"
#include "platform/dc_devices.h"
#include "platform/messages.h"
#include "platform/window.h"

namespace {

int points_1() {
    return headerA.points[0];
}
int slices() {
    return headerA.points[1];
}

bool in_2D_views() {
    return is_2D_display() || view().image_view;
}

const dc_rect& views_2D_rect() {
    return is_2D_display() ? view().plot_2D : view().plot_image;
}

// A zero divisor gives 0, so an empty plot, zoom or data range ends at the origin and no infinity
// or NaN reaches the conversion to int.
float ratio(float a, float b) {
    return b == 0.0f ? 0.0f : a / b;
}

// Where a point lies across the plot, 0..1, in the current layout (0 for a layout value that
// names none).
float layout_fraction(float point) {
    // With 1024 points, point 512 lies at 0.25 when both parts are shown, at 0.5 in the real
    // layout, and at 0.5 in a zoom of 256 to 768. The result is not held to 0..1: a point outside
    // the zoom falls outside the plot.
    const float n = static_cast<float>(points_1());
    switch (show.display_layout) {
        case LAYOUT_BOTH:
            return ratio(point, 2.0f * n);
        case LAYOUT_REAL:
            return ratio(point, n);
        case LAYOUT_IMAG:
            return ratio(point - n, n);
        case LAYOUT_ZOOM:
            return ratio(point - static_cast<float>(show.zoom_x0),
                         static_cast<float>(show.zoom_x1 - show.zoom_x0));
        default:
            return 0.0f;
    }
}

// The point at fraction g (0 at the left edge, 1 at the right) of the plot.
float point_at_fraction(float g) {
    // Not an exact inverse of layout_fraction: in the real layout g = 1 gives n - 1, the last
    // point, while layout_fraction divides by n. With both parts shown, g = 1 gives layout_points,
    // one past the end.
    const float n = static_cast<float>(points_1());
    switch (show.display_layout) {
        case LAYOUT_BOTH:
            return g * static_cast<float>(show.layout_points);
        case LAYOUT_REAL:
            return g * (n - 1.0f);
        case LAYOUT_IMAG:
            return n + g * (n - 1.0f);
        case LAYOUT_ZOOM:
            return static_cast<float>(show.zoom_x0) + g * static_cast<float>(show.zoom_x1 - show.zoom_x0);
        default:
            return 0.0f;
    }
}

int within_points(int point) {
    // The inner max keeps the upper bound from falling below 0 when there are no points, which
    // std::clamp does not allow; the result is then 0.
    return std::clamp(point, 0, std::max(points_1() - 1, 0));
}

bool is_point(long point) {
    return point >= 0 && point < points_1();
}

int toolbar_base() {
    return view().on_paper ? 0 : toolbar_height;
}

int offset_pixels() {
    // The offset is a percentage of the drawing height: 10 in a drawing 500 high is 50 pixels,
    // which value_pixel subtracts to move the trace up.
    return trunc_to_int(static_cast<float>(draw_height) * show.dc_offset / 100.0f);
}

// The y of a point's real value over the base line `base`.
int value_pixel(long point, int base) {
    // Indexes the data directly, so callers check the point first. Flat or absent data gives the
    // offset base line. With base 400, a display range of 200, vscale 1 and no offset, k is 2 and
    // a value of 50 lies at y = 300.
    const int d = offset_pixels();
    if (show.data_max - show.data_min == 0.0f || !show.cvNMRdata) return base - d;
    const float k = ratio(static_cast<float>(base), get_display_range()) * show.vscale;
    return base - d - trunc_to_int(k * show.cvNMRdata[point].real());
}

// The y of a slice between `top` and the base line.
int slice_pixel(long slice, int base, int top) {
    // Slice 0, or zoom_y0 in a zoom, lies on the base line and higher slices go up. Slice 32 of 64
    // between base 400 and top 0 lies at 200; in a zoom, zoom_y1 reaches the top.
    const float span = static_cast<float>(base - top);
    if (show.display_layout == LAYOUT_ZOOM)
        return base - trunc_to_int(span * ratio(static_cast<float>(slice - show.zoom_y0),
                                                static_cast<float>(show.zoom_y1 - show.zoom_y0)));
    return base - trunc_to_int(span * ratio(static_cast<float>(slice), static_cast<float>(slices())));
}

}  // namespace

int shown_parts(const cdff_header& header, const show_record& s) {
    const int n = header.points[0];
    switch (s.display_layout) {
        case LAYOUT_REAL:
            return SHOWN_REAL;
        case LAYOUT_IMAG:
            return SHOWN_IMAG;
        case LAYOUT_ZOOM:
            // Points from n on belong to the imaginary part. With n = 1024, a zoom of 100 to 900
            // is real, 1100 to 1200 imaginary, and 1000 to 1100 crosses the border and shows both.
            if (s.zoom_x0 >= n) return SHOWN_IMAG;
            return s.zoom_x1 >= n ? SHOWN_BOTH : SHOWN_REAL;
        default:
            return SHOWN_BOTH;
    }
}

// ---- Across the plot -------------------------------------------------------------------------------

int point_to_xpixel(long point, int width) {
    // -1 stands for a point outside the data, but a valid point left of the zoom can also give a
    // negative pixel, so the sign alone does not tell the two apart.
    if (!is_point(point)) return -1;
    return trunc_to_int(static_cast<float>(get_plot_width(width)) *
                        layout_fraction(static_cast<float>(point)));
}

int point_to_xpixel_rect(long point, const dc_rect& plot) {
    if (!is_point(point)) return -1;
    return plot.left +
           trunc_to_int(static_cast<float>(plot.width()) * layout_fraction(static_cast<float>(point)));
}

int point_to_xpixel_rect_f(float point, const dc_rect& plot) {
    // Written as a negated test so that a NaN, which fails both comparisons, also gives -1.
    if (!(point >= 0.0f && point < static_cast<float>(points_1()))) return -1;
    return plot.left + trunc_to_int(static_cast<float>(plot.width()) * layout_fraction(point));
}

float xpixel_to_point_f(int x) {
    // Divides by the width less one so that the last pixel, 799 of 800, reaches fraction 1. Here x
    // is not held to the plot, so a pixel outside it extrapolates; xpixel_to_point holds the
    // result to the data.
    const int plot_width = get_plot_width(draw_width);
    return point_at_fraction(ratio(static_cast<float>(x), static_cast<float>(plot_width - 1)));
}

int xpixel_to_point(int x) {
    return within_points(display_round(xpixel_to_point_f(x)));
}

float xpixel_to_point_rect_f(int x, const dc_rect& plot) {
    // Unlike xpixel_to_point_f, this holds x to the rectangle first, so a drag beyond the plot
    // counts as its edge. The max keeps the bounds in order for a rectangle whose right lies
    // before its left.
    const int held = std::clamp(x, plot.left, std::max(plot.left, plot.right));
    return point_at_fraction(ratio(static_cast<float>(held - plot.left), static_cast<float>(plot.width())));
}

int xpixel_to_point_rect(int x, const dc_rect& plot) {
    return within_points(display_round(xpixel_to_point_rect_f(x, plot)));
}

// ---- Up the plot -------------------------------------------------------------------------------------

int point_to_ypixel(long index, int height) {
    // The index means a slice in the 2D and image views and a data point in the 1D display, and is
    // checked against the matching count; -1 means it is out of range.
    const int base = get_plot_height(height);
    if (in_2D_views()) {
        if (index < 0 || index >= slices()) return -1;
        return slice_pixel(index, base, toolbar_base());
    }
    if (!is_point(index)) return -1;
    return value_pixel(index, base);
}

int point_to_ypixel_rect(long index, const dc_rect& plot) {
    if (in_2D_views()) {
        if (index < 0 || index >= slices()) return -1;
        return slice_pixel(index, plot.bottom, plot.top);
    }
    if (!is_point(index)) return -1;
    return value_pixel(index, plot.bottom);
}

// Layout 0 shows the slices 0..S-1 like layout 1, so both read the fraction over those slices.
float ypixel_to_slice_f(int y, const dc_rect& plot) {
    const int held = std::clamp(y, plot.top, std::max(plot.top, plot.bottom));
    // The fraction is measured up from the bottom edge, as y grows downwards. With 64 slices the
    // top edge gives 63 and the middle 31.5, which ypixel_to_slice cuts to 31.
    const float g = ratio(static_cast<float>(plot.bottom - held), static_cast<float>(plot.height()));
    const float s = static_cast<float>(slices());
    switch (show.display_layout) {
        case LAYOUT_BOTH:
        case LAYOUT_REAL:
            return (s - 1.0f) * g;
        case LAYOUT_IMAG:
            return s + (s - 1.0f) * g;
        case LAYOUT_ZOOM:
            return static_cast<float>(show.zoom_y0) + static_cast<float>(show.zoom_y1 - show.zoom_y0) * g;
        default:
            return 0.0f;
    }
}

int ypixel_to_slice(int y, const dc_rect& plot) {
    return trunc_to_int(ypixel_to_slice_f(y, plot));
}

int ypixel_to_slice_main(int y) {
    const int top = toolbar_base();
    const int base = get_plot_height(draw_height);
    // In a very low window the base line can lie above the toolbar's edge; ordering the two keeps
    // the bounds valid for std::clamp.
    const int held = std::clamp(y, std::min(top, base), std::max(top, base));
    const float g = ratio(static_cast<float>(base - held), static_cast<float>(base - top));
    const float s = static_cast<float>(slices());
    switch (show.display_layout) {
        case LAYOUT_ZOOM:
            // Adding 1 counts both end slices, which gives each an equal share of the height: in a
            // zoom of 10 to 19, a fraction of 0.55 gives 10 + 5 = 15.
            return show.zoom_y0 + trunc_to_int(static_cast<float>(show.zoom_y1 - show.zoom_y0 + 1) * g);
        case LAYOUT_IMAG:
            return slices() + trunc_to_int(s * g);
        case LAYOUT_REAL:
            return trunc_to_int(s * g);
        case LAYOUT_BOTH:
            return trunc_to_int(2.0f * s * g);
        default:
            return 0;
    }
}

// An empty range (max = min) or a scale of 0 has no height to measure against: 0.
float ypixel_to_percent(int y) {
    const float range = show.data_max - show.data_min;
    if (show.data_max == 0.0f || range == 0.0f) return 0.0f;
    const int base = get_plot_height(draw_height);
    // The inverse of value_pixel's scaling, e being pixels per data unit. With base 400, range
    // 200, vscale 1 and no offset, e is 2; a pixel 100 above the base line is a value of 50, or 25
    // percent of the range.
    const float e = static_cast<float>(base) / range * show.vscale;
    if (e == 0.0f) return 0.0f;
    // On the screen y counts from the window's top, while the base line counts from under the
    // toolbar, so the toolbar's height comes off first.
    const int from_top = view().on_paper ? y : y - toolbar_height;
    return static_cast<float>(base - offset_pixels() - from_top) / e / range * 100.0f;
}

// ---- Point and percent ------------------------------------------------------------------------------

int point_to_percent(long point) {
    const long n = points_1();
    const long all = show.layout_points;
    // Without data the answer is 1, not 0, and the divisions below are not reached.
    if (n == 0 || all == 0) return 1;
    switch (show.display_layout) {
        case LAYOUT_BOTH:
            return trunc_to_int(static_cast<float>(std::clamp(point, 0L, all)) / static_cast<float>(all) *
                                100.0f);
        case LAYOUT_REAL:
        // A zoom is measured against all n points, not against its own span: point 512 of 1024 is
        // 50 whatever the zoom shows.
        case LAYOUT_ZOOM:
            return trunc_to_int(static_cast<float>(std::clamp(point, 0L, n)) / static_cast<float>(n) *
                                100.0f);
        case LAYOUT_IMAG: {
            const long held = std::max(std::min(point, all), n);
            return trunc_to_int(static_cast<float>(held - n) / static_cast<float>(n) * 100.0f);
        }
        default:
            return 0;
    }
}

int percent_to_point(int percent) {
    // The percentage is held to 0..100, but 100 gives the count itself: 1024 for 1024 points in
    // the real layout. The result is therefore a bound and not always a valid index.
    const float x = static_cast<float>(std::clamp(percent, 0, 100)) / 100.0f;
    const float n = static_cast<float>(points_1());
    switch (show.display_layout) {
        case LAYOUT_BOTH:
            return trunc_to_int(x * static_cast<float>(show.layout_points));
        case LAYOUT_REAL:
        case LAYOUT_ZOOM:
            return trunc_to_int(x * n);
        case LAYOUT_IMAG:
            return points_1() + trunc_to_int(x * n);
        default:
            return 0;
    }
}

float point_to_percent_all(long point) {
    // Measured over layout_points in every layout and not truncated, unlike point_to_percent.
    const long all = show.layout_points;
    if (all <= 0) return 0.0f;
    return static_cast<float>(std::clamp(point, 0L, all)) / static_cast<float>(all) * 100.0f;
}

// ---- Drawing mapping and size ------------------------------------------------------------------------

void set_drawing_mapping(DC& dc, int width, int height) {
    dc.set_map_mode(MM_ANISOTROPIC);
    // Equal window and viewport extents make one logical unit one device pixel, so the mapping
    // only shifts the origin: to the page origin on paper, or under the toolbar on the screen.
    dc.set_window_ext(width, height);
    dc.set_viewport_ext(width, height);
    if (view().on_paper) {
        const dc_point origin = print_page_origin(dc);
        dc.set_viewport_org(origin.x, origin.y);
    } else {
        dc.set_viewport_org(0, toolbar_base());
    }
}

void get_drawing_size(HWND window, const DC& dc) {
    // On paper the size comes from the device context and the window is ignored. Off paper, a null
    // window leaves the last size in place.
    if (view().on_paper) {
        draw_height = print_area_height(dc);
        draw_width = print_area_width(dc);
    } else if (window) {
        get_client_area_size(window, &draw_width, &draw_height);
    }
}

int get_client_size(HWND window) {
    if (window) get_client_area_size(window, &draw_width, &draw_height);
    // Packs the height into the upper 16 bits and the width into the lower, the form send_size
    // passes with MSG_SIZE: 800 by 600 gives 600 * 65536 + 800. The mask keeps a wide or negative
    // width out of the height's bits.
    return static_cast<int>((static_cast<uint32_t>(draw_height) << 16) |
                            (static_cast<uint32_t>(draw_width) & 0xFFFF));
}

void send_size(HWND window) {
    if (window) send_message(window, MSG_SIZE, 0, static_cast<msg_lparam>(get_client_size(window)));
}

// ---- The zoom region -------------------------------------------------------------------------------------

namespace {

struct region {
    int first_point, last_point, first_slice, last_slice;
};

// The dragged rectangle over the plot of the 2D or image display.
region region_in_2D(int x1, int x2, int y1, int y2) {
    // Each edge becomes a fraction of the plot, then a place within what is shown now, so a zoom
    // inside a zoom narrows it: a quarter across 256 to 768 gives 256 + 128 = 384. The two corners
    // are not put in order here.
    const dc_rect& plot = views_2D_rect();
    const auto across = [&](int x) {
        return static_cast<float>(std::clamp(x, plot.left, std::max(plot.left, plot.right)) - plot.left) /
               static_cast<float>(plot.width());
    };
    const auto up = [&](int y) {
        const int held = std::clamp(y, plot.top, std::max(plot.top, plot.bottom));
        // Flipped because y grows downwards: y = 100 in a plot 400 high with its top at 0 is 0.75
        // of the way up, which is slice 48 of 64.
        return 1.0f - ratio(static_cast<float>(held - plot.top), static_cast<float>(plot.height()));
    };
    const float n = static_cast<float>(points_1());
    float u = n;
    int start = 0;
    if (show.display_layout == LAYOUT_BOTH) {
        u = 2.0f * n;
    } else if (show.display_layout == LAYOUT_ZOOM) {
        u = static_cast<float>(show.zoom_x1 - show.zoom_x0);
        start = show.zoom_x0;
    }
    float v = static_cast<float>(slices());
    int slice_start = 0;
    if (show.display_layout == LAYOUT_ZOOM) {
        v = static_cast<float>(show.zoom_y1 - show.zoom_y0);
        slice_start = show.zoom_y0;
    }
    // The width is tested here because across divides by it without the zero check that ratio
    // gives.
    const auto point = [&](int x) { return start + trunc_to_int(u * (plot.width() ? across(x) : 0.0f)); };
    const auto slice = [&](int y) { return slice_start + trunc_to_int(v * up(y)); };
    return {point(x1), point(x2), slice(y1), slice(y2)};
}

// The dragged rectangle over the 1D plot: only its x values count.
region region_in_1D(int x1, int x2) {
    region r{0, 0, show.zoom_y0, show.zoom_y1};
    // The slice zoom is otherwise kept as it is, but one of exactly 0 to 1 is widened to all
    // slices: with 64 slices it becomes 0 to 63.
    if (slices() > 1 && show.zoom_y0 == 0 && show.zoom_y1 == 1) r.last_slice = slices() - 1;
    const float w = static_cast<float>(get_plot_width(draw_width));
    const float a = ratio(static_cast<float>(x1), w);
    const float c = ratio(static_cast<float>(x2), w);
    const float n = static_cast<float>(points_1());
    switch (show.display_layout) {
        case LAYOUT_BOTH:
            r.first_point = trunc_to_int(a * static_cast<float>(show.layout_points));
            r.last_point = trunc_to_int(c * static_cast<float>(show.layout_points));
            break;
        case LAYOUT_REAL:
            r.first_point = trunc_to_int(a * n);
            r.last_point = trunc_to_int(c * n);
            break;
        case LAYOUT_IMAG:
            r.first_point = points_1() + trunc_to_int(a * n);
            r.last_point = points_1() + trunc_to_int(c * n);
            break;
        case LAYOUT_ZOOM: {
            const float span = static_cast<float>(show.zoom_x1 - show.zoom_x0);
            r.first_point = show.zoom_x0 + trunc_to_int(a * span);
            r.last_point = show.zoom_x0 + trunc_to_int(c * span);
            break;
        }
        default:
            break;
    }
    return r;
}

int last_rect[4] = {0, 0, 0, 0};

// The XOR box last drawn on the screen.
struct zoom_box_state {
    int left = 0, right = 0, top = 0, bottom = 0;
    int shown = 0;
};
zoom_box_state zoom_box;

// Inverting the same rectangle a second time restores the pixels, so this both draws and removes a
// box, provided the coordinates are the same. The coordinates are those of the drawing mapping,
// with y = 0 under the toolbar.
void invert_box(HWND window, int left, int top, int width, int height) {
    std::unique_ptr<DC> dc = get_window_dc(window);
    if (!dc) return;
    set_drawing_mapping(*dc, draw_width, draw_height);
    HBRUSH kept = ZoomBrush ? dc->select_object(ZoomBrush) : nullptr;
    dc->pat_blt(left, top, width, height, PATINVERT);
    if (kept) dc->select_object(kept);
}

// Overwrites the remembered box without removing it from the screen, so a box still shown has to
// be erased first or its coordinates are lost.
void show_box(HWND window, int left, int right, int top, int bottom) {
    invert_box(window, left, top, right - left, bottom - top);
    zoom_box = {left, right, top, bottom, 1};
}

int plot_box_bottom() {
    return get_plot_height(draw_height) + line_height;
}

}  // namespace

void zoom_to_rect(int x1, int x2, int y1, int y2) {
    const int rect[4] = {x1, x2, y1, y2};
    // In the zoom layout the rectangle is read relative to the current zoom, so handling the same
    // one twice would zoom in again. last_rect starts as zeros, and reset_mapping_state returns it
    // to them.
    if (std::equal(rect, rect + 4, last_rect)) return;
    std::copy(rect, rect + 4, last_rect);
    // The region functions read the current zoom, so it is checked before they run, and the new
    // one again once it is stored.
    check_zoom_region();
    const region r = in_2D_views() ? region_in_2D(x1, x2, y1, y2) : region_in_1D(x1, x2);
    set_zoom_start(r.first_point, r.first_slice);
    set_zoom_end(r.last_point, r.last_slice);
    check_zoom_region();
}

void draw_region_box(HWND window, int first_point, int last_point, int first_slice, int last_slice) {
    if (in_2D_views()) {
        const dc_rect& plot = views_2D_rect();
        show_box(window, point_to_xpixel_rect(first_point, plot), point_to_xpixel_rect(last_point, plot),
                 point_to_ypixel_rect(first_slice, plot), point_to_ypixel_rect(last_slice, plot));
    } else {
        show_box(window, point_to_xpixel(first_point, draw_width), point_to_xpixel(last_point, draw_width),
                 toolbar_height, plot_box_bottom());
    }
}

void draw_zoom_box(HWND window, int x1, int x2, int y1, int y2) {
    // The 1D display ignores the given y values: the box runs the full height, from toolbar_height
    // to one line below the base line.
    if (!in_2D_views()) {
        y1 = toolbar_height;
        y2 = plot_box_bottom();
    }
    if (x2 < x1) std::swap(x1, x2);
    show_box(window, x1, x2, y1, y2);
}

void erase_zoom_box(HWND window) {
    // Without this test a second call would invert the area again and bring the box back.
    if (!zoom_box.shown) return;
    invert_box(window, zoom_box.left, zoom_box.top, zoom_box.right - zoom_box.left,
               zoom_box.bottom - zoom_box.top);
    zoom_box.shown = 0;
}

int is_zoom_box_shown() {
    return zoom_box.shown;
}

void forget_zoom_box() {
    // Clears the mark without drawing. This suits a screen that has been repainted under the box,
    // where another inversion would draw the box instead of removing it.
    zoom_box.shown = 0;
}

// Erasing or forgetting the box clears only its shown mark, so both edges can still be read
// afterwards.
int get_zoom_box_left() {
    return zoom_box.left;
}

int get_zoom_box_right() {
    return zoom_box.right;
}

void reset_mapping_state() {
    std::fill(last_rect, last_rect + 4, 0);
    zoom_box = {};
}

// Null when the window gives no device context, so callers test the result. The context comes back
// already mapped, so plot coordinates can be used on it directly.
std::unique_ptr<DC> get_drawing_dc(HWND window) {
    std::unique_ptr<DC> dc = get_window_dc(window);
    if (dc) set_drawing_mapping(*dc, draw_width, draw_height);
    return dc;
}

double shown_points_per_pixel() {
    const long points =
        show.display_layout == LAYOUT_ZOOM ? long(show.zoom_x1) - show.zoom_x0 + 1 : long(headerA.points[0]);
    return draw_width > 0 ? double(points) / double(draw_width) : 0.0;
}
