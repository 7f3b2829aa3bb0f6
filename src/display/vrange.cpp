#include "display/vrange.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "data/dataset.h"
#include "data/services.h"
#include "data/slice.h"
#include "data/subroutine_state.h"
#include "data/window_state.h"
#include "display/mapping.h"
#include "display/view_hooks.h"
#include "platform/messages.h"
#include "processing/noise.h"
#include "processing/phase.h"

namespace {

int fixed_scale_on = 0;
float fixed_scale_range = 0.0f;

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

void resize_display(HWND window) {
    get_client_size(window);
    send_message(window, MSG_SIZE, 0, make_point_param(draw_width, draw_height));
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

// ---- Range --------------------------------------------------------------------------------------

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
    if (!show.cvNMRdata || PE_active || is_PH_active()) return;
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

void set_scale_scrollbar() {
    if (!(show.vscale > 0.0f) || std::isinf(show.vscale)) return;
    const int doublings = static_cast<int>(std::log(show.vscale) / std::log(2.0f));
    show.vscale_scroll = static_cast<int16_t>(100 * doublings);
}

// ---- Scaling to a point ---------------------------------------------------------------------------

int find_tallest_point(HWND) {
    const long n = headerA.points[0];
    long first = 0, end = n - 1;
    if (show.display_layout == LAYOUT_ZOOM) {
        first = std::max<long>(show.zoom_x0, 0);
        end = std::min<long>(show.zoom_x1, n);
    }
    if (!show.cvNMRdata) return 0;
    float best = 0.0f;
    int index = 0;
    for (long i = first; i < end; ++i) {
        if (show.cvNMRdata[i].real() > best) {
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
    const float h = show.cvNMRdata[point].real() / range * 100.0f;
    if (h == 0.0f) return 0;
    show.vscale = percent / h;
    set_scale_scrollbar();
    return 1;
}

float reference_point_1D(HWND, long point, float hz) {
    const float at = get_interpolate_peaks() ? point_interpolation(point)
                                             : point_to_hz(static_cast<float>(point), headerA.sweep_width[0],
                                                           headerA.points[0], headerA.offset[0]);
    headerA.offset[0] = hz - at + headerA.offset[0];
    return headerA.offset[0];
}

float reference_slice_2D(HWND, long slice, float hz) {
    const float at =
        point_to_hz(static_cast<float>(slice), headerA.sweep_width[1], headerA.points[1], headerA.offset[1]);
    headerA.offset[1] = hz - at + headerA.offset[1];
    return headerA.offset[1];
}

// ---- Tallest slice ----------------------------------------------------------------------------------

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

// ---- Commands -----------------------------------------------------------------------------------------

int fs_command(HWND, const char*) {
    set_fixed_scale();
    return 1;
}

int cs_command(HWND, const char*) {
    clear_fixed_scale();
    return 1;
}

int mf_command(HWND window, const char*) {
    scale_to_point(window, find_tallest_point(window), 100.0f);
    resize_display(window);
    redraw_after_command(window);
    return 1;
}

int ch_command(HWND window, const char*) {
    const int point = find_tallest_point(window);
    reference_point_1D(window, point, 0.0f);
    scale_to_point(window, point, 8000.0f);
    resize_display(window);
    redraw_after_command(window);
    return 1;
}

int ss_command(HWND window, const char*) {
    find_tallest_slice(window);
    return 1;
}
