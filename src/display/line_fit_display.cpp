/*
 * Draws the fitted lines, their sum, the calculated spectrum and its difference from the data, and
 * turns mouse positions into line parameters. Each overlay first asks frame_of for the shared
 * baseline, vertical scale and frequency limits, and draws nothing when there is no region. Lines
 * and sum are evaluated once per pixel column, whereas the calculated curves step from data point
 * to data point. The mouse functions go the other way, from pixel to Hz and height, and compute a
 * line's area from its other values.
 */
#include "display/line_fit_display.h"

#include <algorithm>
#include <cmath>

#include "analysis/line_fit.h"
#include "analysis/line_fit_work.h"
#include "analysis/line_shapes.h"
#include "data/dataset.h"
#include "data/services.h"
#include "data/view_range.h"
#include "data/window_state.h"
#include "display/geometry.h"
#include "display/mapping.h"
#include "display/pens.h"
#include "platform/clipboard.h"

namespace {

// The zero line, the vertical scale and the region's first and last frequencies of one overlay.
struct overlay_frame {
    int y0 = 0;
    float scale = 0;
    // Point indices, both included in the region; f0 and f1 are the same limits in Hz.
    int first = 0, last = 0;
    float f0 = 0, f1 = 0;
};

bool frame_of(int height, overlay_frame* f) {
    if (!LF_region(&f->first, &f->last)) return false;
    f->y0 = get_plot_height(height);
    const float range = get_display_range();
    // Pixels per data unit: a plot height of 400, a range of 200 and a vscale of 1 give 2. Flat
    // data or a zero range gives 0, so curves lie on the baseline instead of causing a division by
    // 0.
    f->scale = show.data_max != show.data_min && range != 0.0f ? float(f->y0) / range * show.vscale : 0.0f;
    f->f0 = LF_point_to_hz(float(f->first));
    f->f1 = LF_point_to_hz(float(f->last));
    return true;
}

float column_hz(const overlay_frame& f, int i, int width) {
    // Frequency falls from left to right: with f0 500, f1 100 and a width of 400, column 100 is at
    // 400 Hz. The width must not be 0, which callers check first.
    return f.f0 - float(i) * std::fabs(f.f0 - f.f1) / float(width);
}

// The calculated spectrum, or the data minus it, over the displayed region.
void draw_calculated(DC& dc, int width, int height, bool difference) {
    overlay_frame f;
    // The calculated values are filled before their pointer is fetched below, and a failure draws
    // nothing.
    if (!frame_of(height, &f) || !fill_LF_calc_region()) return;
    if (difference && !show.cvNMRdata) return;
    const fcomplex* calc = get_LF_calc_spectrum();
    auto value = [&](int p) {
        return difference ? show.cvNMRdata[p].real() - calc[p].real() : calc[p].real();
    };
    const HPEN old = dc.select_object(IntPen);
    // A region of one point gets a step of 0, and the loop below then does not run.
    const float step = f.last > f.first ? float(width) / float(f.last - f.first) : 0.0f;
    dc.move_to(0, int(float(f.y0) - f.scale * value(f.first)));
    float x = 0.0f;
    for (int p = f.first + 1; p <= f.last; ++p) {
        // The position is summed as a float and cut to a pixel only for drawing; a step of 2.5
        // would otherwise lose half a pixel at each point.
        x += step;
        dc.line_to(int(x), int(float(f.y0) - f.scale * value(p)));
    }
    dc.select_object(old);
}

}  // namespace

// ---- Overlays ----------------------------------------------------------------------------------------

void draw_LF_lines(DC& dc, int width, int height) {
    overlay_frame f;
    if (width <= 0 || !frame_of(height, &f)) return;
    // Selected mainly to obtain the previous pen, which must go back into the dc at the end; the
    // loop picks a pen for each line.
    const HPEN old = dc.select_object(AxisPen);
    const bool dotted = get_LF_pen_toggle() == 1;
    for (LF_line* line = LF_line_list.head; line; line = line->next) {
        if (line == LF_line_list.current)
            dc.select_object(dotted ? DottedRedPen : AxisPen);
        else
            dc.select_object(dotted ? DottedGreenPen : ImagPen);
        // Restarts at the baseline for each line, so one curve is not joined to the end of the one
        // before.
        dc.move_to(0, f.y0);
        for (int i = 0; i < width; ++i)
            dc.line_to(i, int(float(f.y0) - LF_line_value(*line, column_hz(f, i, width), f.scale, true)));
    }
    dc.select_object(old);
}

void draw_LF_sum(DC& dc, int width, int height) {
    overlay_frame f;
    if (width <= 0 || !frame_of(height, &f)) return;
    const HPEN old = dc.select_object(AxisPen);
    dc.move_to(0, f.y0);
    for (int i = 0; i < width; ++i) {
        const float hz = column_hz(f, i, width);
        // Added up in data units, with a scale of 1 passed to LF_line_value, and turned into
        // pixels once after the loop.
        float sum = 0.0f;
        for (LF_line* line = LF_line_list.head; line; line = line->next)
            sum += LF_line_value(*line, hz, 1.0f, true);
        dc.line_to(i, int(float(f.y0) - sum * f.scale));
    }
    dc.select_object(old);
}

void draw_LF_calc_spectrum(DC& dc, int width, int height) {
    draw_calculated(dc, width, height, false);
}

void draw_LF_difference(DC& dc, int width, int height) {
    draw_calculated(dc, width, height, true);
}

// ---- Mouse ----------------------------------------------------------------------------------------------

void add_LF_line_at_cursor(HWND window, int x, int y) {
    const int n = headerA.points[0];
    const fcomplex* d = show.cvNMRdata;
    if (!d || n <= 0) return;
    int p = xpixel_to_point(x);
    // The pointer's height as a share of the data range: 25 percent of a range of 200 gives 50.
    float h = (show.data_max - show.data_min) * ypixel_to_percent(y) / 100.0f;
    if (h < 0.0f) {
        // Below the zero line: the last point within two of the pointer that rises above its left
        // neighbour, with the data's height there; without one, the pointer's point and its data.
        int snapped = p;
        // Starts no lower than 1 because each point is compared with its left neighbour, and stops
        // at the last data point. A later match replaces an earlier one.
        for (int i = std::max(p - 2, 1); i <= std::min(p + 2, n - 1); ++i)
            if (d[i].real() > d[i - 1].real()) snapped = i;
        p = snapped;
        h = d[p].real();
    }
    // Taken from the point after any snapping, so frequency, height and area describe the same
    // place.
    const float hz = LF_point_to_hz(float(p));
    const float area = LF_line_area(LF_hz_to_point_f(hz), h, LF_default_line_width, fraction_lorentzian);
    // On failure the user is told and the function leaves without recalculating or redrawing.
    if (!add_LF_line(p, hz, h, area)) {
        warning_box("Failed to get memory for\nnew LF line parameters.");
        return;
    }
    // Refreshes the calculated spectrum with the new line before the redraw that may show it.
    fill_LF_calc_region();
    redraw_after_command(window);
}

void set_LF_width_at_cursor(HWND, int x, int) {
    LF_line* line = LF_line_list.current;
    int first = 0, last = 0;
    // Needs a current line, a region and a positive drawing width, which is the divisor below;
    // otherwise nothing changes.
    if (!line || draw_width <= 0 || !LF_region(&first, &last)) return;
    const float f0 = LF_point_to_hz(float(first)), f1 = LF_point_to_hz(float(last));
    const float pointer = f0 - float(x) * (f0 - f1) / float(draw_width);
    // A line at 100 Hz with the pointer at 97 Hz gets a width of 6 Hz; the side of the line does
    // not matter. The area is computed afterwards because it is taken from the updated line.
    line->width_hz = 2.0f * std::fabs(line->hz - pointer);
    line->area = LF_area_of(*line);
}

// ---- Clipboard -----------------------------------------------------------------------------------------

int LF_lines_to_clipboard(HWND) {
    const std::string table = LF_lines_table();
    // An empty table returns before the clipboard is touched, so its previous contents survive.
    if (table.empty()) return 0;
    return clipboard_set_text(table) ? 1 : 0;
}
