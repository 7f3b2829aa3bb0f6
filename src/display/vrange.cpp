/*
 * Sets the vertical scale and the frequency reference from a chosen point or slice, and holds the
 * commands built on that. The MF and CH commands find the tallest point, scale to it, then resize
 * and redraw the display; CH also references that point to 0 Hz. Results go into the shared show
 * and headerA state, which is why the redraw comes last.
 */
#include "display/vrange.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "data/dataset.h"
#include "data/services.h"
#include "data/slice.h"
#include "data/subroutine_state.h"
#include "data/units.h"
#include "data/view_range.h"
#include "data/window_state.h"
#include "display/mapping.h"
#include "platform/messages.h"
#include "processing/phase.h"
#include "processing/point_interpolation.h"

namespace {

void resize_display(HWND window) {
    get_client_size(window);
    send_message(window, MSG_SIZE, 0, make_point_param(draw_width, draw_height));
}

}  // namespace

// ---- Range --------------------------------------------------------------------------------------

void set_scale_scrollbar() {
    // The negated test also turns away NaN, so the logarithm sees only positive finite scales.
    if (!(show.vscale > 0.0f) || std::isinf(show.vscale)) return;
    // The cast drops the fraction towards zero: a scale of 10 is 3.32 doublings and gives 300,
    // while 0.3 is -1.74 and gives -100.
    const int doublings = static_cast<int>(std::log(show.vscale) / std::log(2.0f));
    show.vscale_scroll = static_cast<int16_t>(100 * doublings);
}

// ---- Scaling to a point ---------------------------------------------------------------------------

int find_tallest_point(HWND) {
    const long n = headerA.points[0];
    long first = 0, end = n - 1;
    if (show.display_layout == LAYOUT_ZOOM) {
        // The zoom limits are clamped to the data, so the loop cannot read outside the points.
        first = std::max<long>(show.zoom_x0, 0);
        end = std::min<long>(show.zoom_x1, n);
    }
    if (!show.cvNMRdata) return 0;
    // Starting from 0 means only positive values count; if there are none, the result is index 0,
    // the same as when the first point is tallest.
    float best = 0.0f;
    int index = 0;
    // A point that is not a finite number is no line: MF and CH would scale and reference to it.
    for (long i = first; i < end; ++i) {
        if (std::isfinite(show.cvNMRdata[i].real()) && show.cvNMRdata[i].real() > best) {
            best = show.cvNMRdata[i].real();
            index = static_cast<int>(i);
        }
    }
    return index;
}

int scale_to_point(HWND, long point, float percent) {
    find_data_min_max();
    const float range = show.data_max - show.data_min;
    if (range == 0.0f || !show.cvNMRdata || point < 0 || point >= headerA.points[0]) return 0;
    // h is the point's height as a percentage of the data range. With data from -50 to 150 and a
    // point of 100, h is 50, so asking for 100 percent sets vscale to 2. A range or height of 0
    // returns 0 before the division and leaves the scale as it was.
    const float h = show.cvNMRdata[point].real() / range * 100.0f;
    if (h == 0.0f) return 0;
    show.vscale = percent / h;
    set_scale_scrollbar();
    return 1;
}

float reference_point_1D(HWND, long point, float hz) {
    double at = point_to_hz_d(static_cast<double>(point), headerA.sweep_width[0], headerA.points[0],
                              headerA.offset[0]);
    if (get_interpolate_peaks()) {
        float between = static_cast<float>(at), height = 0.0f, percent = 0.0f;
        point_interpolation(point, &between, &height, &percent);
        at = between;
    }
    // Shifts the offset by the gap between the wanted and present frequency: a point at 120 Hz
    // referenced to 0 with an offset of 500 asks for 380.
    move_carrier(headerA, 0, double{hz} - at + headerA.offset[0]);
    return headerA.offset[0];
}

float reference_slice_2D(HWND, long slice, float hz) {
    // Same shift as in reference_point_1D, but on the second axis and without interpolating
    // between slices.
    const double at = point_to_hz_d(static_cast<double>(slice), headerA.sweep_width[1], headerA.points[1],
                                    headerA.offset[1]);
    move_carrier(headerA, 1, double{hz} - at + headerA.offset[1]);
    return headerA.offset[1];
}

// ---- Commands -----------------------------------------------------------------------------------------

outcome fs_command(HWND, const char*) {
    set_fixed_scale();
    return outcome::done();
}

outcome cs_command(HWND, const char*) {
    clear_fixed_scale();
    return outcome::done();
}

outcome mf_command(HWND window, const char*) {
    scale_to_point(window, find_tallest_point(window), 100.0f);
    resize_display(window);
    redraw_after_command(window);
    return outcome::done();
}

outcome ch_command(HWND window, const char*) {
    const int point = find_tallest_point(window);
    reference_point_1D(window, point, 0.0f);
    // The same point serves both steps, and 8000 percent makes the scale 80 times what MF sets.
    scale_to_point(window, point, 8000.0f);
    resize_display(window);
    redraw_after_command(window);
    return outcome::done();
}

outcome ss_command(HWND window, const char*) {
    find_tallest_slice(window);
    return outcome::done();
}
