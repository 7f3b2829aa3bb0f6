/*
 * Writes the letter of each compared peak, and its label when peak labels are on, at the peak's
 * ppm position in the 2D plot. The region, File A's full range or the zoom limits in layout 3, is
 * turned from point numbers into ppm limits through File A's header. Markers between the limits
 * are then scaled linearly to pixels.
 */
#include "display/compare_display.h"

#include "analysis/compare_2d.h"
#include "analysis/settings.h"
#include "data/dataset.h"
#include "data/units.h"
#include "data/view_range.h"
#include "display/display_2d.h"
#include "display/fonts.h"
#include "display/text_metrics.h"
#include "display/view_context.h"
#include "platform/dc.h"

namespace {

// ppm of a point of dimension d (0 or 1) of File A.
double point_ppm(double point, int d) {
    return point_to_ppm_d(headerA, d, point);
}

}  // namespace

int draw_compare_markers(const view_context& view, DC& dc) {
    if (get_compare_shown() != 1 || !is_2D_display()) return 0;
    if (!(headerA.frequency[0] > 0.0f) || !(headerA.frequency[1] > 0.0f)) return 0;
    const dc_rect* rect = &view.plot_2D;
    if (!rect) return 0;
    long x0 = 0, x1 = headerA.points[0] - 1, y0 = 0, y1 = headerA.points[1] - 1;
    if (show.display_layout == 3) {
        x0 = show.zoom_x0;
        x1 = show.zoom_x1;
        y0 = show.zoom_y0;
        y1 = show.zoom_y1;
    }
    // The lowest point has the highest ppm, so p1a and p2a are the upper limits; d1 and d2 are the
    // ppm step of one point.
    const double p1a = point_ppm(double(x0), 0), p1b = point_ppm(double(x1), 0);
    const double d1 = p1a - point_ppm(double(x0) + 1.0, 0);
    const double p2a = point_ppm(double(y0), 1), p2b = point_ppm(double(y1), 1);
    const double d2 = p2a - point_ppm(double(y0) + 1.0, 1);
    if (!(p1a > p1b) || !(p2a > p2b)) return 0;
    const int w = rect->right - rect->left, h = rect->bottom - rect->top;
    select_molecule_font(dc);
    dc.set_text_align(TA_CENTER);
    dc.set_bk_mode(TRANSPARENT);
    const bool labels = get_peak_labels_on() != 0;
    for (const compare_marker& m : get_compare_markers()) {
        if (!(p1b < m.ppm1 && m.ppm1 < p1a && p2b < m.ppm2 && m.ppm2 < p2a)) continue;
        // Half a point is added to the distance: with limits 10 and 0 ppm, d1 0.2 and w 1000, a
        // peak at 9 ppm lands at 110, not 100.
        const int x = rect->left + static_cast<int>(w * (p1a - m.ppm1 + d1 / 2) / (p1a - p1b));
        const int y =
            rect->bottom - static_cast<int>(h * (p2a - m.ppm2 + d2 / 2) / (p2a - p2b)) - line_height / 2;
        const char letter[2] = {m.letter, 0};
        // A label drawn for the marker before leaves its own font and alignment behind, so both
        // are set again.
        select_molecule_font(dc);
        dc.set_text_align(TA_CENTER);
        dc.text_out(x, y, letter);
        if (labels && m.label[0]) {
            select_peak_font_hor(dc);
            dc.set_text_align(TA_LEFT | TA_TOP);
            dc.text_out(x + 2 * char_width, y, m.label);
        }
    }
    return 1;
}
