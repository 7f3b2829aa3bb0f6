#include "data/view_range.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "data/dataset.h"
#include "data/noise.h"
#include "data/services.h"
#include "data/slice.h"
#include "data/subroutine_state.h"
#include "platform/vector_units.h"

int axis_warning_shown[2] = {0, 0};
int display_2D_on = 0;
int window_view_on = 0;

namespace {

int fixed_scale_on = 0;
float fixed_scale_range = 0.0f;
bool slices_extremes_stale = false;

// At least two indices: equal ends move the first one back, or to 0 and 1 at the start.
void widen(int& first, int& last) {
    if (last != first) return;
    --first;
    if (first < 0) {
        first = 0;
        last = 1;
    }
}

int below(int count) {
    return std::max(count - 1, 0);
}

// The extremes and sums of n points, in order: the sums add point after point as a reader of
// the data would, the extremes take any larger (smaller) value. The two sums are chains of float
// additions whose roundings depend on the order, so they keep it; the extremes do not, and are
// taken Width / 2 points at a time in the lanes of two vectors beside them. Every lane starts at the
// first point, as the one running extreme of a plain loop does: a NaN never replaces an extreme,
// and a NaN first point stays the extreme. Of equal extremes a plain loop keeps the first one met;
// only +0 and -0 tell equal values apart, so a zero extreme is that of the first zero of its part.
struct extremes_and_sums {
    float re_min, re_max, re_sum, im_min, im_max, im_sum;
};

float first_zero(const fcomplex* v, long n, int part) {
    const float* f = reinterpret_cast<const float*>(v) + part;
    for (long i = 0; i < n; ++i)
        if (f[2 * i] == 0.0f) return f[2 * i];
    return 0.0f;
}

template <int Width>
[[gnu::always_inline]] inline extremes_and_sums scan_points_in_lanes(const fcomplex* v, long n) {
    using floats = typename float_lanes<Width>::floats;
    constexpr long POINTS = Width / 2;  // the lanes alternate real and imaginary parts
    floats high, low;
    for (int lane = 0; lane < Width; lane += 2) {
        high[lane] = low[lane] = v[0].real();
        high[lane + 1] = low[lane + 1] = v[0].imag();
    }
    float re_sum = v[0].real(), im_sum = v[0].imag();
    float most[2] = {v[0].real(), v[0].imag()}, least[2] = {v[0].real(), v[0].imag()};
    const auto one_point = [&](long i) {
        const float part[2] = {v[i].real(), v[i].imag()};
        re_sum += part[0];
        im_sum += part[1];
        for (int p = 0; p < 2; ++p) {
            most[p] = part[p] > most[p] ? part[p] : most[p];
            least[p] = part[p] < least[p] ? part[p] : least[p];
        }
    };
    long i = 1;
    for (; i < POINTS && i < n; ++i) one_point(i);
    for (; i + POINTS <= n; i += POINTS) {
        floats u;
        std::memcpy(&u, v + i, sizeof u);
        high = u > high ? u : high;
        low = u < low ? u : low;
        for (long k = 0; k < POINTS; ++k) {
            re_sum += v[i + k].real();
            im_sum += v[i + k].imag();
        }
    }
    for (; i < n; ++i) one_point(i);
    for (int lane = 0; lane < Width; ++lane) {
        float& m = most[lane % 2];
        float& l = least[lane % 2];
        m = high[lane] > m ? high[lane] : m;
        l = low[lane] < l ? low[lane] : l;
    }
    for (int p = 0; p < 2; ++p) {
        if (most[p] == 0.0f) most[p] = first_zero(v, n, p);
        if (least[p] == 0.0f) least[p] = first_zero(v, n, p);
    }
    return {least[0], most[0], re_sum, least[1], most[1], im_sum};
}

[[gnu::target("avx2")]] extremes_and_sums scan_points_8_lanes(const fcomplex* v, long n) {
    return scan_points_in_lanes<8>(v, n);
}

extremes_and_sums scan_points_4_lanes(const fcomplex* v, long n) {
    return scan_points_in_lanes<4>(v, n);
}

void scan_points(const fcomplex* v, long n) {
    const extremes_and_sums e = eight_float_lanes() ? scan_points_8_lanes(v, n) : scan_points_4_lanes(v, n);
    show.data_min = e.re_min;
    show.data_max = e.re_max;
    show.real_sum = e.re_sum;
    show.imag_min = e.im_min;
    show.imag_max = e.im_max;
    show.imag_sum = e.im_sum;
}

// The slices extremes restart at slice 0 and follow every later slice. The scanned slice is the
// current one meanwhile, so that every extreme is noted with the slice it was met in.
void take_slice_extremes(int i) {
    slice_index = i;
    find_data_min_max();
    if (i == 0 || show.slices_min > show.data_min) {
        show.slices_min = show.data_min;
        show.slices_min_slice = i;
    }
    if (i == 0 || show.slices_max < show.data_max) {
        show.slices_max = show.data_max;
        show.slices_max_slice = i;
    }
}

void scan_slices_on_disk(HWND window, int slices) {
    if (data_modified != 0) return;
    const int current = slice_index;
    for (int i = 0; i < slices; ++i)
        if (get_slice(window, fileA_name, i)) take_slice_extremes(i);
    slice_index = current;
    get_slice(window, fileA_name, current);
}

// Each row of a table in turn as the current slice, then the current row again.
template <typename Row>
void scan_rows(int slices, Row row) {
    const int current = slice_index;
    for (int i = 0; i < slices && row(i); ++i) {
        show.cvNMRdata = row(i);
        take_slice_extremes(i);
    }
    slice_index = current;
    if (current >= 0 && current < slices && row(current)) show.cvNMRdata = row(current);
}

}  // namespace

// ---- The zoom region ----------------------------------------------------------------------------

void check_zoom_region() {
    if (show.zoom_x0 > show.zoom_x1) std::swap(show.zoom_x0, show.zoom_x1);
    if (show.zoom_y0 > show.zoom_y1) std::swap(show.zoom_y0, show.zoom_y1);
    const int last_slice = below(headerA.points[1]);
    if (show.display_layout == 1 || show.display_layout == 3) {
        // The zoom layout numbers the points as the both-parts layout does, so its region may lie
        // in the imaginary half; the real-part layout ends at the last point.
        const int points =
            show.display_layout == 3 ? std::max(headerA.points[0], show.layout_points) : headerA.points[0];
        const int last_point = below(points);
        show.zoom_x0 = std::clamp(show.zoom_x0, 0, last_point);
        show.zoom_x1 = std::clamp(show.zoom_x1, 0, last_point);
    } else {
        // Layouts spreading layout_points values keep the region's width while moving it inside.
        // A region read from a file may span more than an int holds.
        const long long width = static_cast<long long>(show.zoom_x1) - show.zoom_x0;
        const long long room = show.layout_points - width;
        show.zoom_x0 = std::max(show.zoom_x0, 0);
        if (show.zoom_x0 > room) show.zoom_x0 = static_cast<int>(std::max(room, 0LL));
        show.zoom_x1 = std::max(std::min(show.zoom_x1, show.layout_points - 1), 0);
    }
    show.zoom_y0 = std::clamp(show.zoom_y0, 0, last_slice);
    show.zoom_y1 = std::clamp(show.zoom_y1, 0, last_slice);
    widen(show.zoom_x0, show.zoom_x1);
    widen(show.zoom_y0, show.zoom_y1);
}

// ---- Axis warnings --------------------------------------------------------------------------------

void set_axis_warning_shown(int shown) {
    axis_warning_shown[0] = axis_warning_shown[1] = shown;
}

// ---- Display modes ----------------------------------------------------------------------------------

int is_2D_display() {
    return display_2D_on;
}
int16_t in_window_view() {
    return int16_t(window_view_on ? 1 : 0);
}

// ---- Range ----------------------------------------------------------------------------------------

float get_display_range() {
    return fixed_scale_on ? fixed_scale_range : show.data_max - show.data_min;
}
int is_fixed_scale() {
    return fixed_scale_on;
}
void set_fixed_scale() {
    fixed_scale_on = 1;
    find_data_min_max();
    fixed_scale_range = show.data_max - show.data_min;
}
void clear_fixed_scale() {
    fixed_scale_on = 0;
}

void find_data_min_max() {
    if (!show.cvNMRdata || PE_active || PH_active) return;
    const long n = headerA.points[0];
    if (n <= 0) {
        show.real_sum = show.data_min = show.data_max = 0.0f;
        return;
    }
    scan_points(show.cvNMRdata, n);
    if (show.data_max > show.slices_max) {
        show.slices_max = show.data_max;
        show.slices_max_slice = slice_index;
    }
    if (show.data_min < show.slices_min) {
        show.slices_min = show.data_min;
        show.slices_min_slice = slice_index;
    }
    show.noise_level = noise_rms(show.cvNMRdata, n);
}

// ---- Tallest slice ----------------------------------------------------------------------------------

void mark_slices_extremes_stale() {
    slices_extremes_stale = true;
}

bool slices_extremes_are_stale() {
    return slices_extremes_stale;
}

void reset_slices_extremes_mark() {
    slices_extremes_stale = false;
}

void find_tallest_slice(HWND window) {
    const int slices = headerA.points[1];
    if (slices < 2) return;
    begin_wait_cursor();
    switch (get_arrayed_level()) {
        case LEVEL_NONE:
            scan_slices_on_disk(window, slices);
            break;
        case LEVEL_COMPLEX:
            if (cvmxSlices) scan_rows(slices, [](int i) { return cvmxSlices[i]; });
            break;
        case LEVEL_PAIRWISE:
            if (cvmxPairs) scan_rows(slices, [](int i) { return cvmxPairs[i] ? cvmxPairs[i]->A : nullptr; });
            break;
        default:
            break;
    }
    find_data_min_max();
    end_wait_cursor();
}
