/*
 * Works on the shared table of baseline segments and the fitted coefficients. The overlay is
 * painted into a device context handed in, while the toggle and the polynomial fetch the window's
 * own and must set its mapping before they draw. Segment bounds are held relative to
 * FB_region_start, which is added before they are turned into pixels or compared with a point.
 */
#include "display/fb_view.h"

#include <cstdio>
#include <memory>
#include <vector>

#include "data/dataset.h"
#include "data/services.h"
#include "data/view_range.h"
#include "data/window_state.h"
#include "display/fonts.h"
#include "display/geometry.h"
#include "display/mapping.h"
#include "display/pens.h"
#include "display/text_metrics.h"
#include "platform/dc_devices.h"
#include "processing/fit_baseline.h"

namespace {

// Inverts the band of one segment from the top of the drawing to `bottom`.
void invert_segment_band(DC& dc, const baseline_segment& s, int width, int bottom) {
    const int x0 = point_to_xpixel(long(s.first) + FB_region_start, width);
    const int x1 = point_to_xpixel(long(s.last) + FB_region_start, width);
    HBRUSH kept = ZoomBrush ? dc.select_object(ZoomBrush) : nullptr;
    // PATINVERT combines brush and pixels by exclusive or, so painting the same rectangle a second
    // time brings the old pixels back.
    dc.pat_blt(x0, 0, x1 - x0 - 1, bottom, PATINVERT);
    if (kept) dc.select_object(kept);
}

void draw_coefficients(DC& dc) {
    select_cmdline_font(dc);
    dc.set_bk_mode(OPAQUE);
    dc.set_text_align(TA_LEFT | TA_TOP);
    dc.text_out(char_width, line_height, "Polynomial Coefficients         ");
    char text[64];
    for (int i = 0; i < BASELINE_COEFFICIENTS; ++i) {
        std::snprintf(text, sizeof text, "%d = %f", i, double(FB_coefficients[i]));
        dc.text_out(char_width, (i + 2) * line_height, text);
    }
}

}  // namespace

void draw_FB_overlay(const view_context& view, DC& dc, int width, int height) {
    for (int j = 0; j < FB_segment_count; ++j)
        if (FB_segments[j].selected) invert_segment_band(dc, FB_segments[j], width, height - 4 * line_height);
    draw_coefficients(dc);
}

void toggle_FB_segment(HWND window, int x) {
    const long point = xpixel_to_point(x);
    for (int j = 0; j < FB_segment_count; ++j) {
        baseline_segment& s = FB_segments[j];
        // Both ends belong to the segment, and the first match in table order wins.
        if (point < long(s.first) + FB_region_start || point > long(s.last) + FB_region_start) continue;
        s.selected = s.selected ? 0 : 1;
        std::unique_ptr<DC> dc = get_window_dc(window);
        // Without a device context the selection has still changed; only the immediate inversion
        // is left out.
        if (!dc) return;
        set_drawing_mapping(*dc, draw_width, draw_height);
        invert_segment_band(*dc, s, draw_width, draw_height - 3 * line_height);
        return;
    }
}

void draw_FB_polynomial(HWND window) {
    const int count = FB_work_count;
    if (count < 2) return;  // no line to draw across a single point
    std::unique_ptr<DC> dc = get_window_dc(window);
    if (!dc) return;
    begin_wait_cursor();
    const int width = draw_width, height = draw_height;
    set_drawing_mapping(*dc, width, height);
    const float h = float(get_plot_height(height));
    const float o = float(scale_percent(height, show.dc_offset));
    const float range = get_display_range();
    // Flat data has no vertical scale: the line lies on the zero line.
    const float s = show.data_max - show.data_min != 0.0f && range != 0.0f ? h / range : 0.0f;
    // Pixel y grows downwards, so the value is subtracted. With h 400, o 40, s 4, vscale 1 and a
    // toolbar of 30, value 0 lands at 390 and value 50 at 190.
    auto y = [&](float value) { return int(h - o - (value * s * show.vscale - float(toolbar_height))); };
    std::vector<dc_point> line(static_cast<size_t>(count));
    line[0] = {0, y(FB_polynomial_at(0))};
    const float step = float(width) / float(count - 1);
    float x = 0.0f;
    for (int i = 1; i < count; ++i) {
        // x keeps its fraction from point to point and is cut to whole pixels only when stored.
        // Width 800 with 5 points gives a step of 200 and a last x of 800.
        x += step;
        line[size_t(i)] = {int(x), y(FB_polynomial_at(i))};
    }
    HPEN kept = DottedBlackPen ? dc->select_object(DottedBlackPen) : nullptr;
    dc->polyline(line.data(), count);
    if (kept) dc->select_object(kept);
    end_wait_cursor();
}
