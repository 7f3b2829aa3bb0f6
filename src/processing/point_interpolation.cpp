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

// The peak of the parabola through a point and its two neighbours (one point apart): its vertex
// lies 0.5 (l - r) / (l - 2c + r) points from the centre, at the height c - (l - r) x offset / 4.
// The vertex is taken only where it is the centre's own peak: a maximum for a positive centre, a
// minimum for a negative one, within half a point of it. Otherwise (three points on a line, a
// centre that is no peak) the centre itself is the peak.
peak three_point(float centre, float l, float c, float r) {
    const double curvature = double(l) - 2.0 * double(c) + double(r);
    const double offset = curvature != 0.0 ? 0.5 * (double(l) - double(r)) / curvature : 0.0;
    const bool own_peak = (c > 0.0f && curvature < 0.0) || (c < 0.0f && curvature > 0.0);
    if (!own_peak || !std::isfinite(offset) || std::fabs(offset) > 0.5) return {centre, c};
    const double height = double(c) - 0.25 * (double(l) - double(r)) * offset;
    if (!std::isfinite(float(height))) return {centre, c};
    return {float(double(centre) + offset), float(height)};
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
