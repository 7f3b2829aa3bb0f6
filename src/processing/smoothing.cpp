/*
 * Smooths a complex vector by averaging neighbouring points. The two- and three-point forms work
 * in place, while do_smooth builds each pass in a scratch vector and copies it back. The command
 * handlers refuse non-finite points before any smoothing starts.
 */
#include "processing/smoothing.h"

#include <algorithm>
#include <climits>
#include <complex>
#include <cstdlib>

#include "data/command_args.h"
#include "data/dataset.h"
#include "data/services.h"

void smooth_2_point() {
    fcomplex* v = show.cvNMRdata;
    const long n = headerA.points[0];
    if (!v) return;
    // v[i + 1] is still unsmoothed when it is read: 2, 4, 8 becomes 3, 6, 8.
    for (long i = 0; i + 1 < n; ++i) v[i] = (v[i] + v[i + 1]) / 2.0f;
}

void smooth_3_point() {
    fcomplex* v = show.cvNMRdata;
    const long n = headerA.points[0];
    if (!v) return;
    // v[i - 1] already has its new value, so the order of the loop matters: 0, 6, 3, 0 becomes 0,
    // 3, 2, 0.
    for (long i = 1; i + 1 < n; ++i) v[i] = (v[i - 1] + v[i] + v[i + 1]) / 3.0f;
}

outcome do_smooth(fcomplex* v, long n, int points, int passes) {
    if (!v) return fail_with_box("No data set to smooth.");
    // The upper bound keeps h within n / 4, so the windows of 2h + 1 points and both end stretches
    // fit in the vector.
    if (points < 2 || points > n / 2)
        return fail_with_box("Points to smooth must be greater than 2 and less than pts1d/2");
    fcomplex* scratch = alloc_cvector(n);
    if (!scratch) return fail_with_box("Could not allocate memory in do_smooth function.");
    // Halving rounds down, so 4 and 5 points both give h = 2 and a window of five.
    const long h = points / 2;
    using dsum = std::complex<double>;
    for (int pass = 0; pass < passes; ++pass) {
        // The first h points average forward over h + 1 points, the last h backward.
        for (long s = 0; s < h; ++s) {
            dsum sum = 0;
            for (long k = s; k <= s + h; ++k) sum += dsum(v[k]);
            scratch[s] = fcomplex(sum / double(h + 1));
        }
        for (long s = n - h; s < n; ++s) {
            dsum sum = 0;
            for (long k = s - h; k <= s; ++k) sum += dsum(v[k]);
            scratch[s] = fcomplex(sum / double(h + 1));
        }
        // The middle points over 2h + 1 points, as a running sum.
        dsum sum = 0;
        for (long k = 0; k < 2 * h + 1; ++k) sum += dsum(v[k]);
        for (long s = h; s < n - h; ++s) {
            scratch[s] = fcomplex(sum / double(2 * h + 1));
            // The window moves on by adding the point that enters and dropping the one that
            // leaves; after the last middle point none enters.
            if (s + h + 1 < n) sum += dsum(v[s + h + 1]) - dsum(v[s - h]);
        }
        // v is overwritten only here, since every sum of the pass needs the values from before it.
        std::copy(scratch, scratch + n, v);
    }
    free_cvector(&scratch);
    data_modified = 1;
    return outcome::done();
}

outcome smooth_data(HWND) {
    int points = 3, passes = 1;
    if (const char* w = next_command_token(ARG_SEPARATORS)) {
        // Any int is let through here because do_smooth checks the count against the vector
        // length.
        if (const outcome read = integer_word("SMOOTH", w, INT_MIN, INT_MAX, &points); !read) return read;
        if (const char* p = next_command_token(ARG_SEPARATORS)) {
            if (const outcome read = integer_word("SMOOTH", p, 1, INT_MAX, &passes); !read) return read;
            if (const outcome more = no_word_left("SMOOTH"); !more) return more;
        }
    }
    return do_smooth(show.cvNMRdata, headerA.points[0], points, passes);
}

outcome smooth_2_command(HWND, const char*) {
    if (const outcome finite = refuse_nonfinite_points("Smoothing"); !finite) return finite;
    smooth_2_point();
    return outcome::done();
}

outcome smooth_3_command(HWND, const char*) {
    if (const outcome finite = refuse_nonfinite_points("Smoothing"); !finite) return finite;
    smooth_3_point();
    return outcome::done();
}

outcome smooth_command(HWND window, const char*) {
    if (const outcome finite = refuse_nonfinite_points("Smoothing"); !finite) return finite;
    if (const outcome smoothed = smooth_data(window); !smoothed) return smoothed;
    redraw_after_command(window);
    return outcome::done();
}
