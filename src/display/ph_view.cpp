// The PH view: while the phase is turned with the mouse, the preview copy's real parts, the
// axis, the pivot line and the phase found so far fill the window.
#include <vector>

#include "data/dataset.h"
#include "data/services.h"
#include "data/window_state.h"
#include "display/axes.h"
#include "display/display.h"
#include "display/fonts.h"
#include "display/geometry.h"
#include "display/pens.h"
#include "display/text_metrics.h"
#include "processing/phase.h"

namespace {

void draw_PH_trace(DC& dc, int width, int height) {
    // Runs before the point count is read, so the count and the trace belong to the same preview.
    update_PH_preview();
    const int points = get_phase_work_points();
    if (points <= 0) return;
    PH_frame frame;
    frame.draw_width = width;
    frame.draw_height = height;
    // The trace's zero line: the plot height, raised by the vertical offset taken as a share of
    // the whole window height.
    frame.base = get_plot_height(height) - scale_percent(height, show.dc_offset);
    frame.data_max = show.data_max;
    frame.data_min = show.data_min;
    frame.vscale = show.vscale;
    // Sized for the largest possible result; only the first count entries are drawn.
    std::vector<int> x(points), y(points);
    const int count = PH_trace_polyline(frame, x.data(), y.data(), points);
    draw_phasing_trace(dc, x.data(), y.data(), count);
}

void draw_PH_pivot(DC& dc, int width, int height) {
    int x = 0;
    // No line is drawn when there is no pivot to show.
    if (!PH_pivot_line_x(width, &x)) return;
    if (AxisPen) dc.select_object(AxisPen);
    dc.move_to(x, 0);
    dc.line_to(x, get_plot_height(height));
}

void draw_PH_texts(DC& dc, int height) {
    char lines[4][64];
    PH_text_lines(lines);
    select_clip_font(dc);
    dc.set_text_align(TA_LEFT | TA_TOP);
    // The block starts a third of the way down: with a height of 600 and a line height of 16, the
    // lines sit at 200, 216, 232 and 248.
    for (int j = 0; j < 4; ++j) dc.text_out(caps_width, height / 3 + j * line_height, lines[j]);
}

}  // namespace

// A polyline needs two points, so a shorter trace draws nothing.
void draw_phasing_trace(DC& dc, const int* x, const int* y, int count) {
    std::vector<dc_point> line(count);
    for (int i = 0; i < count; ++i) line[i] = {x[i], y[i]};
    if (RealPen) dc.select_object(RealPen);
    if (count > 1) dc.polyline(line.data(), count);
}

void paint_PH(const view_context& view, DC& dc, int width, int height) {
    if (!show.cvNMRdata) return;
    // Later steps paint over earlier ones, so the pivot line and the texts stay readable on top of
    // the trace and the axes.
    draw_PH_trace(dc, width, height);
    draw_axes(view, dc, get_main_window(), width, height, headerA, show, 1);
    draw_PH_pivot(dc, width, height);
    draw_PH_texts(dc, height);
}
