#include "analysis/lorentzian_fit.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "analysis/line_fit.h"
#include "data/dataset.h"
#include "data/services.h"
#include "data/wait_cursor.h"

lfit_record lfit_result;

namespace {

constexpr double OVERFLOW = 1e300;

struct sums {
    double s1 = 0, s2 = 0, s3 = 0, s4 = 0, s5 = 0, s6 = 0, s7 = 0;
    bool beyond() const {
        for (double s : {s1, s2, s3, s4, s5, s6, s7})
            if (s > OVERFLOW) return true;
        return false;
    }
};

// The seven sums over the scaled values; scale shrinks by 1000 and the sums start again whenever
// one of them passes 1e300.
sums accumulate(const double* y, int n, double* scale) {
    sums s;
    for (int t = 0; t < n; ++t) {
        const double v = y[t] * *scale, tt = t;
        s.s1 += v;
        s.s2 += v * v;
        s.s3 += tt * v;
        s.s4 += tt * tt * v;
        s.s5 += tt * v * v;
        s.s6 += tt * tt * v * v;
        s.s7 += tt * tt * tt * v * v;
        if (s.beyond() && *scale > 0.0) {
            *scale /= 1000.0;
            s = sums{};
            t = -1;
        }
    }
    return s;
}

}  // namespace

int lfit(const double* y, int n, double* c, double* A, double* w, double* scale) {
    if (n < 3) return 1;
    *scale = 1.0;
    const sums s = accumulate(y, n, scale);
    const double N = n, S1 = s.s1, S2 = s.s2, S3 = s.s3, S4 = s.s4, S5 = s.s5, S6 = s.s6, S7 = s.s7;
    const double centre =
        (S7 * S1 * S1 - S1 * S3 * S6 - S1 * S4 * S5 - N * S2 * S7 + N * S5 * S6 + S2 * S3 * S4) /
        (2.0 * (S1 * S1 * S6 - 2.0 * S1 * S3 * S5 + N * S5 * S5 - N * S2 * S6 + S2 * S3 * S3));
    const double amplitude = (2.0 * centre * S1 * S5 + S2 * S4 - S1 * S6 - 2.0 * centre * S2 * S3) /
                             (S1 * S4 + centre * centre * S1 * S1 + 2.0 * centre * N * S5 - N * S6 -
                              centre * centre * N * S2 - 2.0 * centre * S1 * S3);
    const double width =
        2.0 * std::sqrt((S4 + centre * centre * S1 - 2.0 * centre * S3) / (N * amplitude - S1));
    // Flat or noisy data leave a zero denominator or a negative square: no fit.
    if (!std::isfinite(centre) || !std::isfinite(amplitude) || !std::isfinite(width) || width <= 0.0)
        return 1;
    *c = centre;
    *A = amplitude;
    *w = width;
    return 0;
}

outcome do_lfit(HWND, const char*) {
    const wait_cursor_guard wait;
    int first = 0, last = 0;
    if (!show.cvNMRdata) return refuse_reply("   LFIT: there is no data set to fit.");
    if (!LF_region(&first, &last))
        return outcome::failed("LFIT: the region to fit holds too few points.", told_by::status);
    const int n = last - first + 1;
    const int N = headerA.points[0];
    std::vector<double> y(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) y[size_t(i)] = show.cvNMRdata[first + i].real();
    double c = 0, A = 0, w = 0, scale = 1;
    if (lfit(y.data(), n, &c, &A, &w, &scale) != 0) {
        return outcome::failed("LFIT routine returned an error");
    }
    const double d = N > 0 ? double(headerA.sweep_width[0]) / double(N) : 0.0;
    lfit_result = {LF_point_to_hz(float(double(first) + c)), A, w * d, scale};
    if (scale < 1.0) warning_box("lfit routine overflow");
    return outcome::done();
}

void reset_lfit_state() {
    lfit_result = {};
}
