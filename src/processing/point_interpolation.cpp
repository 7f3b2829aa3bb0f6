#include "processing/point_interpolation.h"

#include <cmath>

#include "data/dataset.h"
#include "data/services.h"
#include "data/slice.h"
#include "data/units.h"

namespace {

constexpr const char* NO_DATA_1D = "1D point interpolation with invalidate data pointer";
constexpr const char* NO_DATA_2D = "2D point interpolation with invalidate data pointer";

struct peak {
    float position = 0;
    float height = 0;
};

// The three-point rule: the offset from the centre points towards the neighbour of larger
// magnitude, divided by the rise from the other neighbour to the centre. Where the centre equals
// that other neighbour the quotient has no value: the peak is then taken at the centre.
peak three_point(float centre, float l, float c, float r) {
    const bool towards_right = std::fabs(r) >= std::fabs(l);
    const float larger = towards_right ? r : l;
    const float smaller = towards_right ? l : r;
    float offset = c == smaller ? 0.0f : (larger - smaller) / (c - smaller);
    if (!std::isfinite(offset)) offset = 0.0f;
    return {towards_right ? centre + offset : centre - offset, c + (c - larger) * offset};
}

// Height in percent of a range; a flat range has no scale to measure against and gives 0.
float percent_of(float height, float range) {
    return range != 0.0f ? height / range * 100.0f : 0.0f;
}

float slices_range() {
    return show.slices_max - show.slices_min;
}
float data_range() {
    return show.data_max - show.data_min;
}

// Makes slice s current; a slice that is current already is left as it is, so that an unsaved
// change to it is not replaced by the file's copy.
bool make_current(long s) {
    if (s == slice_index && show.cvNMRdata) return true;
    return Set_sliceA(s) != 0 && show.cvNMRdata;
}

float finish(const peak& p, float hz, float range, float* out_hz, float* height, float* percent) {
    *out_hz = hz;
    *height = p.height;
    *percent = percent_of(p.height, range);
    return p.position;
}

}  // namespace

float point_interpolation(long a, float* hz, float* height, float* percent) {
    const long n = headerA.points[0];
    const fcomplex* v = show.cvNMRdata;
    if (!v || n < 1) return 0.0f;
    peak p;
    if (a < 1 || a > n - 2) {
        const long end = a < 1 ? 0 : n - 1;
        p = {static_cast<float>(end), v[end].real()};
    } else {
        p = three_point(static_cast<float>(a), v[a - 1].real(), v[a].real(), v[a + 1].real());
    }
    const float at = point_to_hz(p.position, headerA.sweep_width[0], headerA.points[0], headerA.offset[0]);
    return finish(p, at, data_range(), hz, height, percent);
}

float point_interpolation_1D(long a, long s, float* hz, float* height, float* percent) {
    const long n = headerA.points[0], n2 = headerA.points[1];
    if (s < 0 || s > n2 - 1 || a < 1 || a > n - 2) return 0.0f;
    const long before = slice_index;
    if (!show.cvNMRdata || !make_current(s)) {
        if (show.cvNMRdata) make_current(before);
        warning_box(NO_DATA_1D);
        return 0.0f;
    }
    const fcomplex* v = show.cvNMRdata;
    const peak p = three_point(static_cast<float>(a), v[a - 1].real(), v[a].real(), v[a + 1].real());
    const float at = point_to_hz(p.position, headerA.sweep_width[0], headerA.points[0], headerA.offset[0]);
    make_current(before);
    return finish(p, at, n2 > 1 ? slices_range() : data_range(), hz, height, percent);
}

float point_interpolation_2D(long a, long b, float* hz, float* height, float* percent) {
    const long n = headerA.points[0], n2 = headerA.points[1];
    if (b < 1 || b > n2 - 2 || a < 0 || a > n - 1) return 0.0f;
    if (!show.cvNMRdata) {
        warning_box(NO_DATA_1D);
        return 0.0f;
    }
    const long before = slice_index;
    float values[3];
    for (int k = 0; k < 3; ++k) {
        if (!make_current(b - 1 + k)) {
            if (show.cvNMRdata) make_current(before);
            warning_box(NO_DATA_2D);
            return 0.0f;
        }
        values[k] = show.cvNMRdata[a].real();
    }
    make_current(before);
    const peak p = three_point(static_cast<float>(b), values[0], values[1], values[2]);
    const float at = point_to_hz(p.position, headerA.sweep_width[1], headerA.points[1], headerA.offset[1]);
    return finish(p, at, slices_range(), hz, height, percent);
}
