/*
 * Estimates a baseline from the quiet stretches of a vector and takes it out of the real parts.
 * Either window_noises feeds select_quiet_segments, which lays out equal segments and flags the
 * quiet ones, or measure_segments fills in noise and mean for ranges already set. The flagged
 * segments then drive one of three removals: fit_segment_polynomial followed by
 * subtract_baseline_polynomial, fudge_baseline, or linear_spline_baseline. The polynomial is
 * fitted to the stored means, so these must be current, while the other two take their levels from
 * the vector itself.
 */
#include "processing/baseline_segments.h"

#include <algorithm>
#include <cmath>

#include "data/dataset.h"
#include "data/noise.h"
#include "data/services.h"
#include "processing/baseline.h"
#include "processing/least_squares.h"
#include "processing/quick_baseline.h"

float RM = 3.0f;

namespace {

// Points averaged at a segment's ends by the fudge.
constexpr long FUDGE_POINTS = 8;

// Where the polynomial is fitted for a segment: its centre plus half a point.
double fit_position(const baseline_segment& s) {
    // For first 0 and last 9 this gives 0 + 10 / 2 = 5.0, where the middle of the points is 4.5.
    // The fit and its misfit share this position and must go on doing so.
    return double(s.first) + double(s.last - s.first + 1) / 2.0;
}

float segment_noise(const fcomplex* v, long first, long last) {
    return float(std::fabs(std_dev(v, first, last)));
}

// real -= level + t * (right - level) / span for t = 0 .. (last - first), points inside the vector.
void subtract_ramp(fcomplex* v, long n, long first, long last, float level, float right, long span) {
    if (span <= 0) return;
    // When span is the number of points, the last one stops a step short of `right`: level 0,
    // right 8 and span 8 take 0 to 7 off eight points.
    const float step = (right - level) / float(span);
    // The ramp counts from the uncut first, so cutting the start to 0 does not shift it.
    // Subtracting a float from a complex value changes the real part only.
    for (long i = std::max(first, 0L); i <= last && i < n; ++i) v[i] -= level + float(i - first) * step;
}

void subtract_level(fcomplex* v, long n, long first, long last, float level) {
    for (long i = std::max(first, 0L); i <= last && i < n; ++i) v[i] -= level;
}

// The next selected segment after i, or -1.
int next_selected(const baseline_segment* s, int count, int i) {
    for (int j = i + 1; j < count; ++j)
        if (s[j].selected) return j;
    return -1;
}

}  // namespace

int automatic_segment_width(long count) {
    long parts = 64;
    long width = count / parts;
    if (width == 0) return 0;
    // 100 points give widths 1, 3, 6 and 12 as the parts go 64, 32, 16, 8, so the result is 12;
    // eight such segments leave the last 4 points uncovered.
    while (width < 9 && parts > 1) {
        parts /= 2;
        width = count / parts;
    }
    return int(width);
}

float real_mean(const fcomplex* v, long n, long first, long last) {
    first = std::max(first, 0L);
    last = std::min(last, n - 1);
    if (!v || last < first) return 0.0f;
    double sum = 0.0;
    for (long i = first; i <= last; ++i) sum += v[i].real();
    return float(sum / double(last - first + 1));
}

float window_noises(const fcomplex* v, long count, int width, int windows, float* noises) {
    float smallest = 0.0f;
    for (int j = 0; j < windows; ++j) {
        const long first = long(j) * width;
        const long last = first + width - 1;
        // A window running past the end gets 0, not a noise from fewer points that would not
        // compare with the others.
        noises[j] = last < count ? segment_noise(v, first, last) : 0.0f;
        // Zeros are passed over because a smallest of 0 keeps factor x smallest at 0, and no
        // segment could then pass the noise test however often the factor doubles.
        if (noises[j] > 0.0f && (smallest == 0.0f || noises[j] < smallest)) smallest = noises[j];
    }
    return smallest;
}

void measure_segments(const fcomplex* v, long count, baseline_segment* segments, int segment_count) {
    for (int j = 0; j < segment_count; ++j) {
        baseline_segment& s = segments[j];
        // The noise range is handed on as stored and only the mean is cut to count, so the
        // segments are expected to lie inside the vector.
        s.noise = segment_noise(v, s.first, s.last);
        s.mean = real_mean(v, count, s.first, s.last);
    }
}

int select_quiet_segments(const fcomplex* v, long count, baseline_segment* segments, int segment_count,
                          int width, const float* noises, float smallest, float factor, float* kept_factor,
                          segment_test test) {
    for (int j = 0; j < segment_count; ++j) {
        baseline_segment& s = segments[j];
        s.first = j * width;
        s.last = s.first + width - 1;
        s.noise = noises[j];
        s.mean = real_mean(v, count, s.first, s.last);
    }
    const float level = test == BY_FLAT_POINTS ? noise_rms(v, count) : 0.0f;
    // Each round sets every flag afresh. A factor of 3 that selects too few is followed by 6, then
    // 12; with fewer than 5 segments no round can succeed.
    for (int doubling = 0; doubling < MAX_FACTOR_DOUBLINGS; ++doubling) {
        int selected = 0;
        for (int j = 0; j < segment_count; ++j) {
            baseline_segment& s = segments[j];
            if (test == BY_FLAT_POINTS)
                s.selected = is_baseline_segment(v, count, s.first, s.last, level, 10.0f * factor) ? 0 : 1;
            else
                s.selected = factor * smallest > s.noise ? 1 : 0;
            selected += s.selected;
        }
        if (selected >= 5) {
            *kept_factor = factor;
            return selected;
        }
        factor *= 2.0f;
    }
    // *kept_factor is not written here, and the flags are those of the last round.
    return 0;
}

float baseline_polynomial_at(const float* c, long i) {
    const float x = float(i);
    float power = 1.0f;
    float sum = 0.0f;
    for (int k = 0; k < BASELINE_COEFFICIENTS; ++k) {
        sum += c[k] * power;
        power *= x;
    }
    return sum;
}

outcome fit_segment_polynomial(const baseline_segment* segments, int segment_count, float* c) {
    // Cleared before the checks, so a failed fit leaves a polynomial that subtracts nothing.
    std::fill(c, c + BASELINE_COEFFICIENTS, 0.0f);
    int selected = 0;
    for (int j = 0; j < segment_count; ++j) selected += segments[j].selected ? 1 : 0;
    // 4 selected segments give 3 coefficients and 6 or more give 6; one segment gives 0 and none
    // gives -1, both refused below.
    const int terms = selected < BASELINE_COEFFICIENTS ? selected - 1 : BASELINE_COEFFICIENTS;
    if (terms <= 0) return fail_with_box("Least Squares failure - Not enough points");
    double* x = static_cast<double*>(alloc_mem(sizeof(double) * size_t(selected)));
    double* y = static_cast<double*>(alloc_mem(sizeof(double) * size_t(selected)));
    double* found = nullptr;
    if (x && y) {
        int k = 0;
        for (int j = 0; j < segment_count; ++j) {
            if (!segments[j].selected) continue;
            x[k] = fit_position(segments[j]);
            y[k] = segments[j].mean;
            ++k;
        }
        double residual = 0.0;
        found = least_squares(x, y, selected, terms, &residual);
    }
    free_mem(x);
    free_mem(y);
    if (!found) return fail_with_box("Least Squares routine returned NULL");
    for (int k = 0; k < terms; ++k) c[k] = float(found[k]);
    free_mem(found);
    return outcome::done();
}

float segment_polynomial_misfit(const baseline_segment* segments, int segment_count, const float* c) {
    float sum = 0.0f;
    for (int j = 0; j < segment_count; ++j) {
        const baseline_segment& s = segments[j];
        if (!s.selected) continue;
        const float x = float(fit_position(s));
        float power = 1.0f, value = 0.0f;
        for (int k = 0; k < BASELINE_COEFFICIENTS; ++k) {
            value += c[k] * power;
            power *= x;
        }
        // This is a sum, not an average, so it grows with the number of selected segments.
        sum += std::fabs(s.mean - value);
    }
    return sum;
}

float largest_selected_mean(const baseline_segment* segments, int segment_count) {
    float largest = 0.0f;
    for (int j = 0; j < segment_count; ++j)
        if (segments[j].selected && std::fabs(segments[j].mean) > std::fabs(largest))
            largest = segments[j].mean;
    return largest;
}

void subtract_baseline_polynomial(fcomplex* v, long n, const float* c) {
    for (long i = 0; i < n; ++i) v[i] -= baseline_polynomial_at(c, i);
    data_modified = 1;
}

// With flags 0 1 0 0 1 0, segment 0 loses nothing, 1 and 4 lose their own ramps, 2 and 3 lose one
// shared ramp, and 5 loses the right level of 4. The walk must go left to right, because windows
// reaching ahead have to read points not yet corrected.
void fudge_baseline(fcomplex* v, long n, const baseline_segment* segments, int segment_count) {
    float right = 0.0f;
    int before = -1;  // the last selected segment met
    for (int i = 0; i < segment_count; ++i) {
        const baseline_segment& s = segments[i];
        if (s.selected) {
            const float left = real_mean(v, n, s.first, s.first + FUDGE_POINTS - 1);
            // The right level averages 16 points, 8 on each side of the segment's end, except at
            // the last segment, where the window stops at its end.
            const long right_end = i == segment_count - 1 ? s.last : s.last + FUDGE_POINTS;
            right = real_mean(v, n, s.last - FUDGE_POINTS + 1, right_end);
            subtract_ramp(v, n, s.first, s.last, left, right, long(s.last) - s.first + 1);
            before = i;
            continue;
        }
        const int after = next_selected(segments, segment_count, i);
        if (after >= 0 && before >= 0) {
            const float a = real_mean(v, n, s.first, s.first + FUDGE_POINTS - 1);
            const long gap_last = segments[after - 1].last;
            const float b = real_mean(v, n, gap_last - FUDGE_POINTS + 1, gap_last);
            const long start = long(segments[before].last) + 1;
            subtract_ramp(v, n, start, long(segments[after].first) - 1, a, b,
                          long(segments[after].first) - start);
            // The loop's ++i then lands on `after`, so the gap's other segments are not corrected
            // twice.
            i = after - 1;  // goes on with the selected segment
            continue;
        }
        // Before the first selected segment `right` is still 0, so leading segments keep their
        // values.
        subtract_level(v, n, s.first, s.last, right);
    }
}

// With segments of 10 points, 2 and 4 selected and n = 64, the calls cover [0, 29), [21, 49) and
// [41, 63). The first stretch starts at segment 0 whether or not that is selected.
void linear_spline_baseline(fcomplex* v, long n, const baseline_segment* segments, int segment_count) {
    if (segment_count <= 0 || n < 1) return;
    long start = segments[0].first;
    for (int r = 1; r < segment_count; ++r) {
        if (!segments[r].selected) continue;
        bc_line_ends(v, n, start, segments[r].last);
        // Going back to the segment's start lets its points serve as the end of one stretch and
        // the beginning of the next.
        start = long(segments[r].first) + 1;
        if (start >= n) {
            start = n - 1;
            break;
        }
    }
    if (start < n - 1) bc_line_ends(v, n, start, n - 1);
}
