// The integral curves and their value labels on the 1D plot (see integral_display.h). Curves are
// running sums of the real parts drawn upwards from the zero line; single precision throughout,
// pixels truncated towards zero. A curve that runs off the top wraps round to the bottom again.
#include <algorithm>
#include <cstdio>

#include "analysis/integrals.h"
#include "analysis/settings.h"
#include "data/dataset.h"
#include "data/numeric.h"
#include "data/subroutine_state.h"
#include "data/window_state.h"
#include "display/fonts.h"
#include "display/integral_display.h"
#include "display/mapping.h"
#include "display/text_metrics.h"

namespace {

// What every curve shares: the baseline less the zero lift, the start of every running sum, and
// the heights the curve wraps by.
struct curve_frame {
    int y0 = 0;      // baseline less the zero lift
    float base = 0;  // the running sum's start (one line above the zero line, more with the lift)
    int height = 0;
};

// A height lying above `top` moved down by whole `period`s until it no longer does.
int wrapped(int y, int top, int period) {
    if (y >= top || period <= 0) return y;
    const int periods = (top - y + period - 1) / period;
    return y + periods * period;
}

// Lines to the points of one curve; a point that does not move right of the last one drawn is
// passed over, so a curve of many points per pixel costs one line a pixel.
struct curve_pen {
    DC& dc;
    int last_x;
    void to(float x, int y) {
        const int ix = trunc_to_int(x);
        if (ix <= last_x) return;
        dc.line_to(ix, y);
        last_x = ix;
    }
};

void draw_full_curve(DC& dc, const curve_frame& f, float scale, float x_step, int first, int count) {
    const fcomplex* re = show.cvNMRdata;
    const float tilt_step = count > 0 ? ID_slope / static_cast<float>(count) : 0.0f;
    float s = f.base + (ID_bias + re[first].real()) * scale;
    dc.move_to(0, wrapped(f.y0 - trunc_to_int(s), 0, f.height));
    curve_pen pen{dc, 0};
    float x = x_step;
    for (int i = first + 1; i < first + count; ++i) {
        s += (ID_bias + static_cast<float>(i - first) * tilt_step + re[i].real()) * scale;
        pen.to(x, wrapped(f.y0 - trunc_to_int(s), 0, f.height));
        x += x_step;
    }
}

struct label_place {
    int x_start, x_end, last_y;
};

void draw_label(DC& dc, const integral& r, const label_place& p, int y0) {
    char text[64];
    std::snprintf(text, sizeof text, "%5.2f", static_cast<double>(REL_VALUE * r.value));
    const unsigned kept_align = dc.set_text_align(TA_TOP | TA_CENTER);
    const int kept_mode = dc.set_bk_mode(TRANSPARENT);
    const int middle = p.x_start + (p.x_end - p.x_start) / 2;
    switch (ID_label_position) {
        case 0:
            dc.text_out(middle, 2, text);
            break;
        case 2:
            dc.text_out(middle, y0 + line_height / 4, text);
            break;
        default:
            // The position is a count of lines as the saved list gave it: held to a pixel an int carries.
            dc.text_out(
                p.x_end,
                trunc_to_int(static_cast<double>(p.last_y) + (static_cast<double>(r.label_position) - 1.0) *
                                                                 static_cast<double>(line_height)),
                text);
            break;
    }
    dc.set_text_align(kept_align);
    dc.set_bk_mode(kept_mode);
}

// One integral's curve from its start to its end, with its label; the integral lies inside the data.
void draw_broken_curve(DC& dc, const curve_frame& f, const integral& r, float scale, float x_step, int width,
                       int y0) {
    const fcomplex* re = show.cvNMRdata;
    float x = static_cast<float>(point_to_xpixel(r.start, width));
    const int x_start = trunc_to_int(x);
    float s = f.base + scale * re[r.start].real();
    // The first point comes down by whole drawing heights below the tool bar, the others by plot
    // heights below the top.
    int y = wrapped(f.y0 - trunc_to_int(s), toolbar_height, draw_height);
    dc.move_to(x_start, y);
    x += x_step;
    curve_pen pen{dc, x_start};
    for (int i = r.start + 1; i <= r.end; ++i) {
        s += scale * re[i].real();
        y = wrapped(f.y0 - trunc_to_int(s), 0, f.height);
        pen.to(x, y);
        x += x_step;
    }
    if (REL_VALUE > 0.0f) draw_label(dc, r, {x_start, trunc_to_int(x), y}, y0);
}

void draw_broken_curves(DC& dc, const curve_frame& f, float scale, float x_step, int width, int y0) {
    const int n = headerA.points[0];
    int lo = 0, hi = n;
    if (show.display_layout == LAYOUT_ZOOM) {
        lo = show.zoom_x0;
        hi = std::min(show.zoom_x1, n);
    }
    const int saved = dc.save_dc();
    if (get_ID_horizontal_font())
        select_integral_font_hor(dc);
    else
        select_integral_font_ver(dc);
    dc.set_text_align(TA_RIGHT);
    // Strict bounds: an integral touching the edge of what is shown is not drawn.
    for (const integral* r = get_integral_list(); r; r = r->next)
        if (r->start > lo && r->end < hi && r->start <= r->end)
            draw_broken_curve(dc, f, *r, scale, x_step, width, y0);
    dc.restore_dc(saved);
}

}  // namespace

void draw_integrals(DC& dc, int y0, float scale, float x_step, int first, int count, int width, int height) {
    const int n = headerA.points[0];
    if (!show.cvNMRdata || height <= 0 || first < 0 || first >= n) return;
    count = std::min(count, n - first);
    curve_frame f;
    const int zero = show.integral_zero;
    f.y0 = y0 - height * zero / 100;
    f.base = static_cast<float>(line_height) +
             static_cast<float>(zero) * static_cast<float>(line_height) / static_cast<float>(height);
    f.height = height;
    if (!get_integral_list() || full_integrals)
        draw_full_curve(dc, f, scale, x_step, first, count);
    else
        draw_broken_curves(dc, f, scale, x_step, width, y0);
}
