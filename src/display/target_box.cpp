// TargetBox: referencing by the point under the read-out cursor, and how that point is picked.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "data/dataset.h"
#include "data/filec.h"
#include "data/services.h"
#include "data/units.h"
#include "display/dialog_fields.h"
#include "display/display_2d.h"
#include "display/mapping.h"
#include "display/readout.h"
#include "display/view_context.h"
#include "platform/dialog.h"
#include "platform/dialog_buttons.h"
#include "processing/point_interpolation.h"
#include "resources/target_dialog.h"

namespace {

HWND owner = nullptr;  // the window TargetBox was opened over
float target_point = 0.0f;
float target_slice = 0.0f;
int focus_request = 0;  // the field TargetBox focuses next, 0 for its own choice
// Hz and ppm of dimensions 1 and 2 as the dialog shows and takes them.
float hz[2] = {};
float ppm[2] = {};

float hz_at(float index, int d) {
    return point_to_hz(index, headerA.sweep_width[d], headerA.points[d], headerA.offset[d]);
}
float to_ppm(float value, int d) {
    return static_cast<float>(hz_to_ppm(headerA, d, value));
}

float field(HWND dialog, int id) {
    return static_cast<float>(get_field_real(dialog, id));
}

void fill(HWND dialog) {
    hz[0] = hz_at(target_point, 0);
    hz[1] = hz_at(target_slice, 1);
    for (int d = 0; d < 2; ++d) ppm[d] = to_ppm(hz[d], d);
    set_field_long(dialog, TARGET_POINT, static_cast<long>(target_point) + 1);
    set_field_long(dialog, TARGET_SLICE, static_cast<long>(target_slice) + 1);
    set_field_real(dialog, TARGET_HZ_1, "% 6.1f", hz[0]);
    set_field_real(dialog, TARGET_HZ_2, "% 6.1f", hz[1]);
    set_field_real(dialog, TARGET_PPM_1, "% 8.4f", ppm[0]);
    set_field_real(dialog, TARGET_PPM_2, "% 8.4f", ppm[1]);
    check_dialog_button(dialog, TARGET_INTERPOLATE, get_interpolate_peaks() != 0);
    check_dialog_button(dialog, TARGET_SNAP, get_snap_to_peak() != 0);
    set_dialog_focus(dialog, focus_request ? focus_request : TARGET_HZ_1, true);
    focus_request = 0;
}

// The value last typed wins: Hz sets the ppm of its dimension and ppm the Hz.
void take_field(HWND dialog, int id) {
    switch (id) {
        case TARGET_HZ_1:
        case TARGET_HZ_2: {
            const int d = id == TARGET_HZ_1 ? 0 : 1;
            hz[d] = field(dialog, id);
            ppm[d] = to_ppm(hz[d], d);
            break;
        }
        case TARGET_PPM_1:
        case TARGET_PPM_2: {
            const int d = id == TARGET_PPM_1 ? 0 : 1;
            ppm[d] = field(dialog, id);
            hz[d] = static_cast<float>(ppm_to_hz(headerA, d, ppm[d]));
            break;
        }
        default:
            break;
    }
}

void keep_check_boxes(HWND dialog) {
    set_interpolate_peaks(is_dialog_button_checked(dialog, TARGET_INTERPOLATE) ? 1 : 0);
    set_snap_to_peak(is_dialog_button_checked(dialog, TARGET_SNAP) ? 1 : 0);
}

// The Hz now at the target in each dimension: of the interpolated peak position when asked for,
// else of the point itself. An interpolation that finds nothing leaves the point's own Hz.
void target_hz_now(float now[2]) {
    const long point = static_cast<long>(target_point);
    const long slice = static_cast<long>(target_slice);
    now[0] = hz_at(target_point, 0);
    now[1] = hz_at(target_slice, 1);
    if (!get_interpolate_peaks()) return;
    float height = 0, percent = 0;
    if (headerA.points[1] < 2) {
        point_interpolation(point, &now[0], &height, &percent);
    } else {
        point_interpolation_1D(point, slice, &now[0], &height, &percent);
        point_interpolation_2D(point, slice, &now[1], &height, &percent);
    }
}

// Moves the offsets so that the target reads the typed Hz. A 2D set viewed from its file has its
// header rewritten at once; when that fails the change is kept as a modification instead.
void apply_offsets(HWND window) {
    float now[2];
    target_hz_now(now);
    const bool two_d = headerA.points[1] >= 2;
    move_carrier(headerA, 0, double{headerA.offset[0]} + hz[0] - now[0]);
    if (two_d || !get_interpolate_peaks())
        move_carrier(headerA, 1, double{headerA.offset[1]} + hz[1] - now[1]);
    if (two_d && get_arrayed_level() == LEVEL_NONE && UpdateHeaderA(window)) return;
    data_modified = 1;
}

bool take_offsets(HWND dialog, int) {
    keep_check_boxes(dialog);
    apply_offsets(owner);
    return true;
}

bool keep_boxes(HWND dialog, int) {
    keep_check_boxes(dialog);
    return true;
}

bool beep(HWND, int) {
    message_beep(0);
    return true;
}

const dialog_button TARGET_BUTTONS[] = {
    {DIALOG_ID_OK, 1, take_offsets},
    {TARGET_EXIT, 1, keep_boxes},
    {DIALOG_ID_CANCEL, 0, beep},
};

constexpr auto target_proc = fields_and_buttons_proc<fill, take_field, TARGET_BUTTONS>;

int snap(int i) {
    if (get_snap_to_peak() && show.cvNMRdata) {
        const long n = headerA.points[0];
        auto size = [](long k) { return std::abs(show.cvNMRdata[k].real()); };
        if (i >= 0 && i < n) {
            const float here = size(i);
            if (i > 0 && size(i - 1) > here)
                i -= 1;
            else if (i + 1 < n && size(i + 1) > here)
                i += 1;
        }
    }
    target_point = static_cast<float>(i);
    return i;
}

}  // namespace

int snap_to_maximum(int x) {
    return snap(xpixel_to_point(x));
}

int snap_to_maximum_rect(int x, const dc_rect& rect) {
    return snap(xpixel_to_point_rect(x, rect));
}

void set_target_point(int x, int y) {
    const dc_rect* plot = &view().plot_2D;
    if (!plot) return;
    target_point = xpixel_to_point_rect_f(x, *plot);
    target_slice = ypixel_to_slice_f(y, *plot);
}

void set_target_point_value(float point) {
    target_point = point;
}
void set_target_slice_value(float slice) {
    target_slice = slice;
}
void set_target_slice_from_y(int y) {
    target_slice = static_cast<float>(ypixel_to_slice_main(y));
}
float get_target_point() {
    return target_point;
}
float get_target_slice() {
    return target_slice;
}

void set_target_focus() {
    focus_request = TARGET_PPM_1;
}

int open_TargetBox(HWND window) {
    owner = window;
    return run_dialog(window, TARGET_DIALOG, target_proc) == 1 ? 1 : 0;
}

void reset_target_state() {
    target_point = target_slice = 0.0f;
    focus_request = 0;
    hz[0] = hz[1] = ppm[0] = ppm[1] = 0.0f;
}
