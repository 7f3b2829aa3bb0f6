#include "data/view_range.h"

#include <algorithm>
#include <utility>

#include "data/dataset.h"
#include "data/noise.h"
#include "data/services.h"
#include "data/slice.h"
#include "data/subroutine_state.h"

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
// the data would, the extremes take any larger (smaller) value.
void scan_points(const fcomplex* v, long n) {
    float re_min = v[0].real(), re_max = re_min, re_sum = re_min;
    float im_min = v[0].imag(), im_max = im_min, im_sum = im_min;
    for (long i = 1; i < n; ++i) {
        const float re = v[i].real();
        const float im = v[i].imag();
        re_sum += re;
        im_sum += im;
        re_max = re > re_max ? re : re_max;
        re_min = re < re_min ? re : re_min;
        im_max = im > im_max ? im : im_max;
        im_min = im < im_min ? im : im_min;
    }
    show.data_min = re_min;
    show.data_max = re_max;
    show.real_sum = re_sum;
    show.imag_min = im_min;
    show.imag_max = im_max;
    show.imag_sum = im_sum;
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
