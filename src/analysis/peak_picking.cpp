/*
 * Finds peaks by walking rows of points with a height threshold T and a separation S. The 1D and
 * 2D pickers share scan_row and differ in the callback it runs at each candidate; the 2D one first
 * compares the point with the neighbouring slices. A callback fills the global current_peak and
 * then calls add_peak, so the order within it matters. MH links the steps: the pickers clamp it in
 * place, and peak_area reads it again to bound each peak.
 */
#include "analysis/peak_picking.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "analysis/peak_list.h"
#include "analysis/settings.h"
#include "data/dataset.h"
#include "data/noise.h"
#include "data/services.h"
#include "data/units.h"
#include "data/view_range.h"
#include "processing/point_interpolation.h"

namespace {

constexpr int ZOOM_LAYOUT = 3;

// The points and slices of an n x m set the 2D display shows: all, or the zoom region held inside.
struct region_2D {
    long x0, x1, y0, y1;
};
// n and m must be at least 1, since std::clamp needs an upper bound no lower than its lower one.
// With n = 100, a zoom of -5 to 240 becomes 0 to 99.
region_2D shown_region_2D(long n, long m) {
    if (show.display_layout != ZOOM_LAYOUT) return {0, n - 1, 0, m - 1};
    return {std::clamp<long>(show.zoom_x0, 0, n - 1), std::clamp<long>(show.zoom_x1, 0, n - 1),
            std::clamp<long>(show.zoom_y0, 0, m - 1), std::clamp<long>(show.zoom_y1, 0, m - 1)};
}

// Only the real part counts, so a negative peak is found as readily as a positive one.
float magnitude(const fcomplex* row, long i) {
    return std::fabs(row[i].real());
}

void set_label(const char* label) {
    std::snprintf(current_peak.label, PEAK_LABEL_SIZE, "%s", label ? label : "");
}

// The scan of one row from `first` while below `end`: calls found(p) at each peak and returns the
// count. `ties_move`: a value equal to the running maximum moves the peak (2D).
template <class Found>
int scan_row(const fcomplex* d, long first, long end, float T, float S, bool ties_move, Found found) {
    int count = 0;
    long i = first;
    while (i < end) {
        // Written as a negation so that a NaN point is skipped as well.
        if (!(magnitude(d, i) > T)) {
            ++i;
            continue;
        }
        const long start = i;
        float v = magnitude(d, i);
        long p = i;
        // With T = 2, S = 3 and magnitudes 1 5 9 7 4 8, the run starts at the 5, moves its maximum
        // to the 9 and stops at the 4, which is not above 9 - 3. A dip shallower than S does not
        // split a peak.
        while (i < end && magnitude(d, i) > v - S) {
            if (magnitude(d, i) > v || (ties_move && magnitude(d, i) == v)) {
                v = magnitude(d, i);
                p = i;
            }
            ++i;
        }
        // Back to the last point of the run, from which the descent is followed.
        --i;
        count += found(p);
        v = magnitude(d, i);
        // Tracks the lowest value since the peak and stops at T or once the data climb S above
        // that low. In the example the low is 4 and the 8 is past 4 + 3, so the next run starts at
        // the 8.
        while (i < end && magnitude(d, i) > T && magnitude(d, i) < v + S) {
            if (magnitude(d, i) < v) v = magnitude(d, i);
            ++i;
        }
        --i;
        // Without a positive separation neither walk advances: move on by one point.
        i = std::max(i + 1, start + 1);
    }
    return count;
}

}  // namespace

const fcomplex* peak_row_2D(long j) {
    if (j < 0 || j >= headerA.points[1]) return nullptr;
    if (get_arrayed_level() == LEVEL_COMPLEX) return cvmxSlices ? cvmxSlices[j] : nullptr;
    if (get_arrayed_level() == LEVEL_PAIRWISE) return cvmxPairs && cvmxPairs[j] ? cvmxPairs[j]->A : nullptr;
    return nullptr;
}

float peak_point_hz(long point, int d) {
    return point_to_hz(static_cast<float>(point), headerA.sweep_width[d], headerA.points[d],
                       headerA.offset[d]);
}

void place_current_peak_2D(HWND window, long point, long slice) {
    const fcomplex* row = peak_row_2D(slice);
    const float range = show.slices_max - show.slices_min;
    current_peak.kind = PEAK_2D;
    current_peak.x_point = static_cast<int32_t>(point);
    current_peak.y_slice = static_cast<int32_t>(slice);
    current_peak.intensity = row ? row[point].real() : 0.0f;
    // A range of 0 gives 0 percent instead of a division by zero.
    current_peak.rel_intensity = range != 0 ? current_peak.intensity / range * 100.0f : 0.0f;
    current_peak.x_point_hz = peak_point_hz(point, 0);
    current_peak.y_slice_hz = peak_point_hz(slice, 1);
    // The grid frequencies stand as the result unless interpolation is on and replaces them.
    current_peak.x_hz = current_peak.x_point_hz;
    current_peak.y_hz = current_peak.y_slice_hz;
    if (get_interpolate_peaks()) {
        point_interpolation_1D(point, slice, &current_peak.x_hz, &current_peak.intensity,
                               &current_peak.rel_intensity);
        point_interpolation_2D(point, slice, &current_peak.y_hz, &current_peak.intensity,
                               &current_peak.rel_intensity);
    }
    current_peak.area = peak_area(window, point, slice);
}

outcome can_pick_peaks_2D() {
    const long m = headerA.points[1];
    const int level = get_arrayed_level();
    if (m < 2)
        return refuse_with_box(
            formatted_text("Points 2D is %ld,  Wanted to do 2D pick peaking ???", m).c_str());
    if (level == LEVEL_NONE) return refuse_with_box("Arrayed Mode option required for this operation");
    if (level != LEVEL_COMPLEX && level != LEVEL_PAIRWISE)
        return refuse_with_box(formatted_text("Not supported in Arrayed Mode Level %d", level).c_str());
    // Checking every row here lets pick_peaks_2D and its callback use them without null tests of
    // their own.
    for (long j = 0; j < m; ++j)
        if (!peak_row_2D(j))
            return outcome::failed("The rows of the 2D set are not in memory.", told_by::status);
    return outcome::done();
}

outcome pick_1D_peaks(HWND window, const char* label) {
    if (is_2D_display())
        return outcome::refused("Peaks are picked with a label in the 1D display only.", told_by::status);
    if (!show.cvNMRdata || headerA.points[0] < 1)
        return outcome::refused("There is no spectrum to pick peaks in.", told_by::status);
    pick_peaks_1D(window, label);
    return outcome::done();
}

outcome pick_2D_peaks(HWND window, const char* label) {
    if (const outcome can = can_pick_peaks_2D(); !can) return can;
    pick_peaks_2D(window, label);
    return outcome::done();
}

int pick_peaks_1D(HWND window, const char* label) {
    if (is_2D_display()) return 0;
    const long n = headerA.points[0];
    const fcomplex* d = show.cvNMRdata;
    if (!d || n < 1) return 0;
    // Must come before show.data_max and show.data_min are read for the range.
    find_data_min_max();
    const float noise = noise_rms(d, n);
    // Stored back rather than kept local, so that peak_area cuts at the same height as the scan.
    MH = clamp_threshold_percent(MH);
    const float range = show.data_max - show.data_min;
    // A range of 2000 with MH at 5 gives a threshold of 100.
    const float T = range * MH / 100.0f;
    const float S = RM * noise;
    long first = 0, end = n - 1;
    if (show.display_layout == ZOOM_LAYOUT) {
        first = std::clamp<long>(show.zoom_x0, 0, n - 1);
        end = std::clamp<long>(show.zoom_x1, 0, n - 1);
    }
    // Ties stay put here: of two equal points on a flat top the first is the peak, while in 2D it
    // is the second.
    const int count = scan_row(d, first, end, T, S, false, [&](long p) {
        current_peak.kind = PEAK_1D;
        current_peak.x_point = static_cast<int32_t>(p);
        current_peak.intensity = d[p].real();
        current_peak.rel_intensity = range != 0 ? current_peak.intensity / range * 100.0f : 0.0f;
        current_peak.x_point_hz = peak_point_hz(p, 0);
        current_peak.x_hz = current_peak.x_point_hz;
        if (get_interpolate_peaks())
            point_interpolation(p, &current_peak.x_hz, &current_peak.intensity, &current_peak.rel_intensity);
        current_peak.area = peak_area(window, p, 0);
        set_label(label);
        // add_peak is passed only the orientation, so current_peak has to be complete by now.
        return add_peak(PEAK_DEFAULT_ORIENTATION);
    });
    set_peak_labels_on(1);
    return count;
}

int pick_peaks_2D(HWND window, const char* label) {
    if (!can_pick_peaks_2D()) return 0;
    const long n = headerA.points[0];
    const long m = headerA.points[1];
    find_tallest_slice(window);
    float noise = 0;
    for (long j = 0; j < m; ++j) {
        const float r = noise_rms(peak_row_2D(j), n);
        // The quietest slice sets the noise, so slices crowded with signal do not inflate S.
        if (j == 0 || r < noise) noise = r;
    }
    MH = clamp_threshold_percent(MH);
    const float range = show.slices_max - show.slices_min;
    const float T = range * MH / 100.0f;
    const float S = RM * noise;
    const auto [x0, x1, y0, y1] = shown_region_2D(n, m);
    int count = 0;
    for (long j = y0; j < y1; ++j) {
        const fcomplex* d = peak_row_2D(j);
        count += scan_row(d, x0, x1, T, S, true, [&](long p) {
            const float a = magnitude(d, p);
            // A maximum along its row is kept only if the six points beside it in the adjacent
            // slices, diagonals included, are strictly smaller; an equal one rejects it.
            // Neighbours outside the set are skipped, but those merely outside the zoom region
            // still count.
            for (long jj : {j - 1, j + 1}) {
                if (jj < 0 || jj >= m) continue;
                const fcomplex* r = peak_row_2D(jj);
                for (long pp = p - 1; pp <= p + 1; ++pp)
                    if (pp >= 0 && pp < n && !(magnitude(r, pp) < a)) return 0;
            }
            place_current_peak_2D(window, p, j);
            set_label(label);
            return add_peak(PEAK_DEFAULT_ORIENTATION);
        });
    }
    // The next paint marks the peaks.
    if (peak_list) set_PP_draw_flag(1);
    return count;
}

float peak_area(HWND, long x, long y) {
    const long n = headerA.points[0];
    if (!is_2D_display()) {
        const fcomplex* d = show.cvNMRdata;
        if (!d || x < 0 || x >= n) return 0.0f;
        const float T = (show.data_max - show.data_min) * MH / 100.0f;
        // The run includes x whatever its size and grows while the next point is above T. With T =
        // 2 and values 1 3 8 5 2, starting at the 8, it covers 3, 8 and 5, so the area is 16.
        long a = x, b = x;
        while (a > 0 && magnitude(d, a - 1) > T) --a;
        while (b < n - 1 && magnitude(d, b + 1) > T) ++b;
        float sum = 0;
        for (long i = a; i <= b; ++i) sum += d[i].real();
        return sum;
    }
    const long m = headerA.points[1];
    if (x < 0 || x >= n || y < 0 || y >= m || !peak_row_2D(y)) return 0.0f;
    const auto [x0, x1, y0, y1] = shown_region_2D(n, m);
    const float T = (show.slices_max - show.slices_min) * MH / 100.0f;
    const fcomplex* d = peak_row_2D(y);
    // The width is measured along slice y only, and the height below along column x only.
    long a = x, b = x;
    while (a > x0 && magnitude(d, a - 1) > T) --a;
    while (b < x1 && magnitude(d, b + 1) > T) ++b;
    long c = y, e = y;
    while (c > y0 && peak_row_2D(c - 1) && magnitude(peak_row_2D(c - 1), x) > T) --c;
    while (e < y1 && peak_row_2D(e + 1) && magnitude(peak_row_2D(e + 1), x) > T) ++e;
    float sum = 0;
    // The volume covers the full rectangle, so points in its corners count even when they are
    // below T.
    for (long j = c; j <= e; ++j) {
        const fcomplex* r = peak_row_2D(j);
        for (long i = a; i <= b; ++i) sum += r[i].real();
    }
    return sum;
}
