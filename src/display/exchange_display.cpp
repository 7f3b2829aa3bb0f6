/*
 * Draws the exchange curve and a list of its parameters into the 1D display while the show flag is
 * set. The curve is scaled with the display's own range and vertical scale. With display layout 0
 * neither the curve nor the list appears.
 */
#include "display/exchange_display.h"

#include <algorithm>
#include <cstdio>

#include "analysis/exchange.h"
#include "data/dataset.h"
#include "data/services.h"
#include "data/view_range.h"
#include "display/geometry.h"
#include "display/pens.h"
#include "display/text_metrics.h"
#include "display/trace1d.h"
#include "platform/dc.h"

void draw_exchange_data(const view_context& view, DC& dc, int width, int height) {
    if (!get_exchange_show()) return;
    const fcomplex* data = get_exchange_data();
    if (!data) {
        warning_box("No Exchange Data to be displayed.");
        return;
    }
    HPEN kept = ImagPen ? dc.select_object(ImagPen) : nullptr;
    const int plot_y = get_plot_height(height);
    const float range = get_display_range();
    // A zero range gives scale 0 instead of a division by zero.
    const float scale = range != 0.0f ? static_cast<float>(plot_y) / range * show.vscale : 0.0f;
    const int lift = static_cast<int>(static_cast<float>(plot_y) * 0.1f);
    if (show.display_layout != 0) {
        const long n = get_exchange_points();
        long first = 0, last = n - 1;
        if (show.display_layout == 3) {
            first = show.zoom_x0;
            last = show.zoom_x1;
        }
        // The zoom ends may lie outside the simulated points: with n = 1024, a zoom from 900 to
        // 2000 is cut to 900 to 1023.
        first = std::clamp(first, 0L, n - 1);
        last = std::clamp(last, 0L, n - 1);
        // A range that shrinks to one point has no line to draw, but the parameters are still
        // listed.
        if (first < last)
            draw_spectrum_polyline(view, dc, width, height, first, last, plot_y, lift, scale, data);
        const exchange_parameters& p = get_exchange_parameters();
        char text[120];
        const int x = caps_width;
        int y = caps_width;
        dc.set_text_align(TA_LEFT | TA_TOP);
        dc.text_out(x, y, "Exchange Data Display");
        const struct {
            const char* format;
            float value;
        } lines[] = {{"Freq1 = %f", p.freq1},
                     {"Freq2 = %f", p.freq2},
                     {"LineWidth = %f", p.linewidth},
                     {"Lifetime = %f", p.lifetime},
                     {"Amp = %f", p.amp}};
        for (const auto& l : lines) {
            y += line_height;
            std::snprintf(text, sizeof text, l.format, static_cast<double>(l.value));
            dc.text_out(x, y, text);
        }
    }
    if (kept) dc.select_object(kept);
}
