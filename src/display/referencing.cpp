/*
 * Searches the shown region for the point of largest magnitude and gives it a chosen shift. Both
 * commands go through reference_biggest_point, which searches first and then calls the referencing
 * routines for one or both dimensions. In the 2D display the search loads slice after slice, so it
 * changes the current slice.
 */
#include "display/referencing.h"

#include <algorithm>
#include <cmath>

#include "data/dataset.h"
#include "data/slice.h"
#include "data/units.h"
#include "data/view_range.h"
#include "display/mapping.h"
#include "display/vrange.h"

namespace {

double SZ_ppm = 0.0;
double SZ_ppm_2 = 0.0;

bool zoom_layout() {
    return show.display_layout == LAYOUT_ZOOM;
}

// The first point of [first, end) of v with the largest absolute real part above `best`. A point
// that is not a finite number is no line to reference: NaN and the infinities are passed over.
void scan_row(const fcomplex* v, long first, long end, float* best, long* point) {
    // `best` comes in from the caller, so a row counts only where it beats the earlier rows. With
    // best at 5, a row of 3, -9, 9 gives index 1: the sign is ignored and a tie keeps the first.
    for (long i = first; i < end; ++i) {
        const float a = std::fabs(v[i].real());
        if (std::isfinite(a) && a > *best) {
            *best = a;
            *point = i;
        }
    }
}

}  // namespace

void set_SZ_ppm(double ppm) {
    SZ_ppm = ppm;
}
double get_SZ_ppm() {
    return SZ_ppm;
}
void set_SZ_ppm_2(double ppm) {
    SZ_ppm_2 = ppm;
}

void find_biggest_point(HWND, long* point, long* slice) {
    *point = 0;
    *slice = 0;
    const long n = headerA.points[0];
    long first = 0, end = n - 1;
    if (zoom_layout()) {
        // The right zoom edge is exclusive: a zoom from 100 to 200 scans 100 to 199. The limits
        // keep the indices inside the data.
        first = std::max<long>(show.zoom_x0, 0);
        end = std::min<long>(show.zoom_x1, n);
    }
    float best = 0.0f;
    if (!is_2D_display()) {
        if (show.cvNMRdata) scan_row(show.cvNMRdata, first, end, &best, point);
        return;
    }
    const long slices = headerA.points[1];
    long s0 = 0, s1 = slices - 1;
    if (zoom_layout()) {
        s0 = std::max<long>(show.zoom_y0, 0);
        s1 = std::min<long>(show.zoom_y1, slices);
    }
    for (long s = s0; s < s1; ++s) {
        // Set_sliceA has to come before the scan, which reads show.cvNMRdata. On failure the
        // result so far is dropped, so that no half-searched maximum gets referenced.
        if (!Set_sliceA(s) || !show.cvNMRdata) {
            *point = 0;
            *slice = 0;
            return;
        }
        // Stays -1 when this slice has nothing above `best`; the earlier point and slice then
        // stand.
        long at = -1;
        scan_row(show.cvNMRdata, first, end, &best, &at);
        if (at >= 0) {
            *point = at;
            *slice = s;
        }
    }
}

void reference_biggest_point(HWND window, double hz1, double hz2, int mode) {
    long point = 0, slice = 0;
    find_biggest_point(window, &point, &slice);
    if (mode != 1 && mode != 3) return;
    if (point != 0) reference_point_1D(window, point, float(hz1));
    if (mode == 3 && slice != 0) reference_slice_2D(window, slice, float(hz2));
}

void restore_reference(HWND window) {
    const double hz = ppm_to_hz(headerA, 0, SZ_ppm);
    reference_biggest_point(window, hz, SZ_ppm_2, 1);
}

outcome sz_command(HWND window, const char*) {
    // In the 1D display the slice stays 0, so mode 3 then references dimension 1 only.
    reference_biggest_point(window, 0, 0, 3);
    return outcome::done();
}

outcome pr_command(HWND window, const char*) {
    restore_reference(window);
    return outcome::done();
}
