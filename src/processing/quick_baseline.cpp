/*
 * Parses the QB words and either drives the FB calls in sequence or builds a baseline array for
 * the current vector. In that second path the array starts at zero and takes a value at points
 * that pass the noise test, so zero marks a gap in the later steps. The run helpers smooth and
 * bridge the array, reading the gap ends from the still unchanged data. Only then are the real
 * parts rewritten, and the imaginary parts are kept.
 */
#include "processing/quick_baseline.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>

#include "data/command_args.h"
#include "data/dataset.h"
#include "data/noise.h"
#include "data/services.h"
#include "processing/data_walk.h"
#include "processing/fit_baseline.h"

namespace {

constexpr int ZOOM_REGION_LAYOUT = 3;
constexpr const char* QB_SEPARATORS = " \r\n";

// The worked range [s, e): the zoom region (kept inside the vector) or all but the last point.
void worked_range(long n, long* s, long* e) {
    if (show.display_layout != ZOOM_REGION_LAYOUT) {
        *s = 0;
        *e = n - 1;
        return;
    }
    *s = std::clamp(long(show.zoom_x0), 0L, n - 1);
    *e = std::clamp(long(show.zoom_x1), *s, n - 1);
}

long skip_nonzero(const float* b, long n, long k) {
    while (k < n && b[k] != 0.0f) ++k;
    return k;
}
long skip_zero(const float* b, long n, long k) {
    while (k < n && b[k] == 0.0f) ++k;
    return k;
}

// The leading stretch of B: a leading run is smoothed and the gap after it filled flat at the
// data value of its last point; without one, the data up to the first baseline point are bridged
// from point 0. Returns where the walk over later runs begins.
long leading_stretch(float* b, const fcomplex* v, long n) {
    if (b[0] != 0.0f) {
        const long c = skip_nonzero(b, n, 0) - 1;
        const long l = skip_zero(b, n, c + 1);
        // Starts at c itself, so the last point of the run holds its raw data value before the
        // smoothing below takes it in.
        for (long k = c; k < l; ++k) b[k] = v[c].real();
        smooth6_run(b, 0, c);
        return l;
    }
    const long j = skip_zero(b, n, 0);
    // The array stays zero here, so subtracting it leaves the data as they are.
    if (j >= n) return n;  // no baseline point at all
    fill_line(b, v[0].real(), v[j].real(), 0, j);
    return j;
}

// Smooths every later run and bridges the gaps between runs with straight lines between the
// data values at both ends.
void bridge_runs(float* b, const fcomplex* v, long n, long l) {
    long k = l;
    while (k < n) {
        k = skip_nonzero(b, n, k);
        if (k >= n) return;
        const long c = k - 1;
        smooth6_run(b, l, c);
        k = skip_zero(b, n, k);
        // The gap after the last run has no right-hand end to draw a line to, so it keeps its
        // zeros.
        if (k >= n) return;
        // Runs after the smoothing and overwrites b[c], so the line starts from the data value and
        // not from the smoothed one.
        fill_line(b, v[c].real(), v[k].real(), c, k);
        l = k;
    }
}

}  // namespace

int is_baseline_point(const fcomplex* v, long n, long i, long window, float noise, float factor) {
    // With n = 100 a window of 51 fails at every point, since 50 < 51.
    if (n / 2 < window || window < 1) return 0;
    // The window slides inwards near the ends to keep its full width: with n = 100 and a window of
    // 10, point 2 is tested over 0..9 and point 97 over 89..98.
    const long half = window / 2;
    long first = 0;
    if (i + half < n && i - half >= 0)
        first = i - half;
    else if (i - half < 0)
        first = 0;
    else
        first = n - window - 1;
    float low = v[first].real(), high = low;
    for (long k = first + 1; k < first + window; ++k) {
        low = std::min(low, v[k].real());
        high = std::max(high, v[k].real());
    }
    // Compares the full spread from lowest to highest, so a steep slope fails as a peak does; the
    // sign of the factor has no effect.
    return std::fabs(noise * factor) >= std::fabs(high - low) ? 1 : 0;
}

// Each window is centred on its own point, so the test also reads data outside the segment. A
// segment wider than half the vector gives 1.
int is_baseline_segment(const fcomplex* v, long n, long first, long last, float noise, float factor) {
    const long window = last - first + 1;
    for (long i = first; i <= last; ++i)
        if (!is_baseline_point(v, n, i, window, noise, factor)) return 1;
    return 0;
}

float window_mean(const fcomplex* v, long n, long first, long count) {
    const long start = std::max(first, 0L);
    const long end = std::min(first + count, n);
    if (end <= start) return 0.0f;
    double sum = 0.0;
    for (long i = start; i < end; ++i) sum += v[i].real();
    return float(sum / double(end - start));
}

// From 2 to 6 over [10, 14) this writes 2, 3, 4, 5 and leaves b[14] alone. An empty range never
// reaches the division.
void fill_line(float* b, float a, float end_value, long start, long end) {
    for (long i = start; i < end; ++i) b[i] = a - float(i - start) * (a - end_value) / float(end - start);
}

void smooth6_pass(float* b, long start, long end) {
    if (end - start < 6) return;
    auto mean6 = [b](long t) { return (b[t] + b[t + 1] + b[t + 2] + b[t + 3] + b[t + 4] + b[t + 5]) / 6.0f; };
    // Works in place because each mean reads only its own point and later ones, which are not yet
    // overwritten.
    for (long t = start; t <= end - 6; ++t) b[t] = mean6(t);
    const long t = end - 5;
    // The last five points have no six values ahead of them, so they share the final window,
    // averaged anew each time with the values just written.
    for (long q = 1; q <= 5; ++q) b[t + q] = mean6(t);
}

void smooth6_run(float* b, long start, long end) {
    for (int pass = 0; pass < 3; ++pass) smooth6_pass(b, start, end);
}

outcome quick_baseline_FB(HWND window) {
    if (link_running) {
        const int kept = get_FB_fit_method();
        // Method 0 holds only for this call; the kept one is restored whether or not enter_FB
        // succeeds.
        set_FB_fit_method(0);
        const outcome done = enter_FB(window, 0, 0.0f, nullptr);
        set_FB_fit_method(kept);
        return done;
    }
    if (const outcome entered = enter_FB(window, 0, 0.0f, nullptr); !entered) return entered;
    // The result is held back so that FB is left even when the fit fails.
    const outcome fitted = FB_least_squares(window);
    apply_FB_polynomial(window);
    exit_FB(window);
    return fitted;
}

int quick_baseline(long window, float factor, int show_flag) {
    fcomplex* v = show.cvNMRdata;
    const long n = headerA.points[0];
    // A window below 2 points has no half to average the levels beyond the range over.
    if (!v || n < 2 || window < 2) return 0;
    const float noise = noise_rms(v, n);
    long s = 0, e = 0;
    worked_range(n, &s, &e);
    const long half = window / 2;
    const float u = window_mean(v, n, s, half);
    const float w = window_mean(v, n, e - half, half);
    float* b = static_cast<float*>(alloc_mem(sizeof(float) * size_t(n)));
    if (!b) return 0;
    std::fill(b, b + n, 0.0f);
    for (long i = 0; i < s; ++i) b[i] = u;
    for (long i = s; i < e; ++i)
        if (is_baseline_point(v, n, i, window, noise, factor)) b[i] = v[i].real();
    if (e != n - 1)
        for (long i = e + 1; i < n; ++i) b[i] = w;
    bridge_runs(b, v, n, leading_stretch(b, v, n));
    // The data change only here, since the point tests and the bridging need the original values.
    for (long i = 0; i < n; ++i) v[i] = fcomplex(show_flag ? b[i] : v[i].real() - b[i], v[i].imag());
    free_mem(b);
    return 1;
}

outcome do_QB(HWND window, const char*) {
    const char* first = next_command_token(QB_SEPARATORS);
    if (!first) {
        if (const outcome finite = refuse_nonfinite_points("QB"); !finite) return finite;
        return keep_points_finite("QB", [&] { return quick_baseline_FB(window); });
    }
    long w = 0;
    if (const outcome read = integer_word("QB", first, LONG_MIN, LONG_MAX, &w); !read) return read;
    const long n = headerA.points[0];
    // Also guarantees n >= 2 from here on, which leaves missing data or memory as the only reasons
    // for quick_baseline to give 0.
    if (w < 2 || w > n)
        return refuse_reply("   QB %s: the window must be a number of points from 2 to %ld.", first, n);
    const char* second = next_command_token(QB_SEPARATORS);
    float f = RM;
    if (second) {
        if (const outcome read = number_word("QB", second, -FLT_MAX, FLT_MAX, &f); !read) return read;
    }
    const char* third = second ? next_command_token(QB_SEPARATORS) : nullptr;
    if (third && !is_word(third, "show")) return refuse_extra_word("QB", third);
    if (const outcome more = no_word_left("QB", QB_SEPARATORS); !more) return more;
    if (const outcome finite = refuse_nonfinite_points("QB"); !finite) return finite;
    return keep_points_finite("QB", [&] {
        if (quick_baseline(w, f, is_word(third, "show") ? 1 : 0)) return outcome::done();
        return outcome::failed(show.cvNMRdata ? "QB: there is no memory for the baseline."
                                              : "QB: there is no data set to correct.",
                               told_by::status);
    });
}
