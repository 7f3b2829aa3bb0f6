/*
 * Draws the simulated water line shape over the 1D trace, with its parameters and standard
 * deviation as text, while water_state.show is set. A missing simulation is computed first; then
 * the display range and vscale give the scale that places the curve, and the text goes onto the
 * same drawing context. In LAYOUT_BOTH neither curve nor text is drawn.
 */
#include "display/water_display.h"

#include <algorithm>
#include <cstdio>

#include "data/dataset.h"
#include "data/services.h"
#include "data/view_range.h"
#include "display/fonts.h"
#include "display/geometry.h"
#include "display/mapping.h"
#include "display/pens.h"
#include "display/text_metrics.h"
#include "display/trace1d.h"
#include "simulation/water.h"

void draw_water_data(const view_context& view, DC& dc, int width, int height) {
    water_state_t& w = water_state;
    if (!w.show) return;
    // A data set of another length came in since the simulation was made: it is made again for
    // it, so nothing past its end is read.
    if (!current_water_data() && !recompute_water()) {
        // Clearing the flag keeps the warning from coming up again at the next repaint.
        w.show = 0;
        warning_box("No Water Data to be displayed.");
        return;
    }
    const fcomplex* sim = current_water_data();
    HPEN kept = ImagPen ? dc.select_object(ImagPen) : nullptr;
    const float range = get_display_range();
    const int y0 = get_plot_height(height);
    // A range of 0 gives scale 0 instead of a division by zero.
    const float scale = (range != 0.0f ? static_cast<float>(y0) / range : 0.0f) * show.vscale;
    const int offset = static_cast<int>(static_cast<float>(y0) * w.dc_offset);
    if (show.display_layout != LAYOUT_BOTH) {
        long first = 0, last = 0;
        if (water_region(&first, &last))
            draw_spectrum_polyline(view, dc, width, height, first, last, y0, offset, scale, sim);
        select_clip_font(dc);
        dc.set_text_align(TA_LEFT | TA_TOP);
        char text[120];
        int y = caps_width;
        auto line = [&](int step, const char* format, double value) {
            // `step` counts lines from the previous one, so 2 leaves a blank line; y is captured
            // by reference and carries over between calls.
            y += step * line_height;
            std::snprintf(text, sizeof text, format, value);
            dc.text_out(caps_width, y, text);
        };
        dc.text_out(caps_width, y, "O17 Water Data Display");
        line(2, "Freq      = %f Hz", w.freq);
        line(1, "Coupling  = %f Hz", w.coupling);
        line(1, "Amp       = %f", w.amp);
        line(1, "LineWidth = %f Hz", w.linewidth);
        line(2, "Lifetime      = %f seconds", w.lifetime);
        line(1, "Exchange Rate = %f Hz", 1.0f / w.lifetime);
        line(2, "Standard Deviation = %f", w.standard_deviation);
    }
    if (kept) dc.select_object(kept);
}
