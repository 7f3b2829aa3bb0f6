// The line fit's long work: the single-precision autofit (key A) of 10 lines over a 4096-point
// region (target < 1 s), the double-precision autofit (key E) of the same lines (target within 1.5x
// of a plain least-squares fit of the same model from the same start, below), and a line list of
// 255 rows read over a 256k-point spectrum (target < 0.5 s).
//
// The pair BM_KeyE/n beside BM_LeastSquaresReference/n: n Lorentzians (n = 1, 3, 10) over 4096
// points with uniform noise of +-20, fitted from positions 0.6 Hz, heights and widths 10 % off
// (position, height and width of each line vary; the fractions stay 1). The reference is a plain
// Levenberg-Marquardt fit of those 3n parameters with the analytic Jacobian, its normal equations
// by BLAS and its steps by LAPACK's Cholesky solver; it gives the optimum and its standard errors,
// and BM_KeyE fails when one of its parameters ends further than 0.1 standard error from it.
// bench/line_fit_curve_fit.py times curve_fit on the same data beside BM_KeyE.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "analysis/line_fit.h"
#include "analysis/line_fit_work.h"
#include "analysis/line_shapes.h"
#include "data/dataset.h"
#include "data/units.h"
#include "data/view_range.h"

extern "C" {
void dsyrk_(const char* uplo, const char* trans, const int* n, const int* k, const double* alpha,
            const double* a, const int* lda, const double* beta, double* c, const int* ldc);
void dgemv_(const char* trans, const int* m, const int* n, const double* alpha, const double* a,
            const int* lda, const double* x, const int* incx, const double* beta, double* y, const int* incy);
void dposv_(const char* uplo, const int* n, const int* nrhs, double* a, const int* lda, double* b,
            const int* ldb, int* info);
void dpotri_(const char* uplo, const int* n, double* a, const int* lda, int* info);
void dpotrf_(const char* uplo, const int* n, double* a, const int* lda, int* info);
}

namespace {

constexpr int LINES = 10;
constexpr int POINTS = 4096;

double line_centre(int k) {
    return -1800.0 + 360.0 * k;
}

// `lines` Lorentzians of height 1000 and width 6 Hz, 360 Hz apart from -1800 Hz, over n points and
// 4000 Hz; with `noisy`, uniform noise of +-20 from a linear congruential generator.
struct spectrum {
    std::vector<fcomplex> points;
    spectrum(int n, int lines = LINES, bool noisy = false) : points(size_t(n)) {
        headerA = cdff_header{};
        headerA.points[0] = n;
        headerA.points[1] = 1;
        headerA.sweep_width[0] = 4000.0f;
        headerA.frequency[0] = 400.0f;
        show = show_record{};
        show.display_layout = 1;
        uint32_t state = 12345;
        for (int i = 0; i < n; ++i) {
            const double hz = point_to_hz(float(i), 4000.0f, n, 0.0f);
            double v = 0.0;
            for (int k = 0; k < lines; ++k) {
                const double e = (hz - line_centre(k)) / 6.0;
                v += 1000.0 / (1.0 + 4.0 * e * e);
            }
            state = state * 1664525u + 1013904223u;
            if (noisy) v += (state / 4294967296.0 - 0.5) * 40.0;
            points[size_t(i)] = {float(v), 0.0f};
        }
        show.cvNMRdata = points.data();
        find_data_min_max();
    }
};

// The start of every fit: each line 0.6 Hz (10 % of its width), 10 % in height and in width off.
constexpr float START_SHIFT = 0.6f, START_HEIGHT = 1100.0f, START_WIDTH = 6.6f;

void start_lines(int lines = LINES) {
    clear_LF_lines();
    LF_default_line_width = START_WIDTH;
    for (int k = 0; k < lines; ++k) add_LF_line(0, float(line_centre(k)) + START_SHIFT, START_HEIGHT, 0.0f);
}

void BM_AutofitA10Lines4096(benchmark::State& state) {
    const spectrum s(POINTS);
    alloc_LF_calc_spectrum();
    for (auto _ : state) {
        state.PauseTiming();
        start_lines();
        state.ResumeTiming();
        if (!optimize_LF_lines(nullptr, 1)) state.SkipWithError("key A failed");
    }
    reset_line_fit_state();
}
BENCHMARK(BM_AutofitA10Lines4096)->Unit(benchmark::kMillisecond);

void BM_AutofitE10Lines4096(benchmark::State& state) {
    const spectrum s(POINTS);
    alloc_LF_calc_spectrum();
    for (auto _ : state) {
        state.PauseTiming();
        start_lines();
        state.ResumeTiming();
        if (!optimize_LF_lines_double()) state.SkipWithError("key E failed");
    }
    reset_line_fit_state();
}
BENCHMARK(BM_AutofitE10Lines4096)->Unit(benchmark::kMillisecond);

// ---- Key E beside a plain least-squares fit ---------------------------------------------------------

// The reference: Levenberg-Marquardt over x = (centre, height, width) per line.
struct reference_fit {
    std::vector<double> hz, y;  // the points' frequencies and the data
    int n = 0, m = 0;
    std::vector<double> jacobian, residual, jtj, jtr, a, step, trial;
    int steps = 0;

    explicit reference_fit(int lines) : n(3 * lines), m(POINTS) {
        for (int i = 0; i < m; ++i) {
            hz.push_back(LF_point_to_hz(float(i)));
            y.push_back(show.cvNMRdata[i].real());
        }
        jacobian.resize(size_t(m) * size_t(n));
        residual.resize(size_t(m));
        jtj.resize(size_t(n) * size_t(n));
        a.resize(jtj.size());
        jtr.resize(size_t(n));
        step.resize(size_t(n));
        trial.resize(size_t(n));
    }

    // The sum of squares at x; with `derivatives` the Jacobian (column by column) too.
    double evaluate(const std::vector<double>& x, bool derivatives) {
        for (int i = 0; i < m; ++i) residual[size_t(i)] = -y[size_t(i)];
        for (int j = 0; j < n / 3; ++j) {
            const double x0 = x[size_t(3 * j)], h = x[size_t(3 * j + 1)], w = x[size_t(3 * j + 2)];
            double* d0 = &jacobian[size_t(3 * j) * size_t(m)];
            double* d1 = d0 + m;
            double* d2 = d1 + m;
            for (int i = 0; i < m; ++i) {
                const double e = (x0 - hz[size_t(i)]) / w;
                const double q = 1.0 / (1.0 + 4.0 * e * e);
                residual[size_t(i)] += h * q;
                if (!derivatives) continue;
                const double dm_de = -8.0 * h * e * q * q;
                d0[i] = dm_de / w;
                d1[i] = q;
                d2[i] = -dm_de * e / w;
            }
        }
        double sum = 0.0;
        for (double r : residual) sum += r * r;
        return sum;
    }

    void normal_equations() {
        const double one = 1.0, zero = 0.0;
        const int inc = 1;
        dsyrk_("U", "T", &n, &m, &one, jacobian.data(), &m, &zero, jtj.data(), &n);
        dgemv_("T", &m, &n, &one, jacobian.data(), &m, residual.data(), &inc, &zero, jtr.data(), &inc);
    }

    // From x to the optimum; the sum of squares there.
    double fit(std::vector<double>& x) {
        double cost = evaluate(x, false), lambda = 1e-3;
        steps = 0;
        for (; steps < 200; ++steps) {
            evaluate(x, true);
            normal_equations();
            bool moved = false;
            for (; lambda < 1e12; lambda *= 10.0) {
                a = jtj;
                for (int r = 0; r < n; ++r) {
                    a[size_t(r * n + r)] *= 1.0 + lambda;
                    step[size_t(r)] = -jtr[size_t(r)];
                }
                const int one = 1;
                int info = 0;
                dposv_("U", &n, &one, a.data(), &n, step.data(), &n, &info);
                if (info != 0) continue;
                for (int r = 0; r < n; ++r) trial[size_t(r)] = x[size_t(r)] + step[size_t(r)];
                const double c = evaluate(trial, false);
                if (c < cost) {
                    for (int r = 0; r < n; ++r)
                        moved = moved ||
                                std::fabs(step[size_t(r)]) > 1e-13 * std::max(std::fabs(x[size_t(r)]), 1.0);
                    x = trial;
                    cost = c;
                    lambda = std::max(lambda / 10.0, 1e-12);
                    break;
                }
            }
            if (!moved) break;
        }
        return cost;
    }

    // The standard errors at x: the diagonal of s^2 (J^T J)^-1, s^2 = cost / (m - n).
    std::vector<double> standard_errors(const std::vector<double>& x) {
        const double cost = evaluate(x, true);
        normal_equations();
        int info = 0;
        dpotrf_("U", &n, jtj.data(), &n, &info);
        if (info == 0) dpotri_("U", &n, jtj.data(), &n, &info);
        std::vector<double> se(size_t(n), 0.0);
        if (info != 0) return se;
        for (int r = 0; r < n; ++r) se[size_t(r)] = std::sqrt(cost / double(m - n) * jtj[size_t(r * n + r)]);
        return se;
    }
};

std::vector<double> reference_start(int lines) {
    std::vector<double> x;
    for (int k = 0; k < lines; ++k) {
        x.push_back(double(float(line_centre(k)) + START_SHIFT));
        x.push_back(START_HEIGHT);
        x.push_back(START_WIDTH);
    }
    return x;
}

void BM_LeastSquaresReference(benchmark::State& state) {
    const int lines = int(state.range(0));
    const spectrum s(POINTS, lines, true);
    reference_fit f(lines);
    std::vector<double> x;
    for (auto _ : state) {
        x = reference_start(lines);
        benchmark::DoNotOptimize(f.fit(x));
    }
    state.counters["steps"] = f.steps;
    if (f.steps >= 200) state.SkipWithError("the reference did not settle");
}
BENCHMARK(BM_LeastSquaresReference)->Arg(1)->Arg(3)->Arg(10)->Unit(benchmark::kMillisecond);

void BM_KeyE(benchmark::State& state) {
    const int lines = int(state.range(0));
    const spectrum s(POINTS, lines, true);
    reference_fit f(lines);
    std::vector<double> optimum = reference_start(lines);
    f.fit(optimum);
    const std::vector<double> se = f.standard_errors(optimum);
    alloc_LF_calc_spectrum();
    for (auto _ : state) {
        state.PauseTiming();
        start_lines(lines);
        state.ResumeTiming();
        if (!optimize_LF_lines_double()) state.SkipWithError("key E failed");
    }
    // Key E's lines beside the reference's optimum, in standard errors.
    double worst = 0.0;
    int k = 0;
    for (const LF_line* line = LF_line_list.head; line; line = line->next, ++k) {
        const double got[3] = {line->hz, line->height, line->width_hz};
        for (int p = 0; p < 3; ++p)
            worst = std::max(worst, std::fabs(got[p] - optimum[size_t(3 * k + p)]) / se[size_t(3 * k + p)]);
    }
    state.counters["off_se"] = worst;
    if (k != lines || !(worst <= 0.1)) state.SkipWithError("key E did not end at the reference's optimum");
    reset_line_fit_state();
}
BENCHMARK(BM_KeyE)->Arg(1)->Arg(3)->Arg(10)->Unit(benchmark::kMillisecond);

void BM_ReadLineList255Rows256k(benchmark::State& state) {
    const spectrum s(262144);
    std::string text = "KAVO LF Peak List\r\nAreaScale 1.000000\r\nheader\r\n";
    for (int k = 0; k < 255; ++k) text += std::to_string(-1900 + 15 * k) + ".00 1000 6.00 0.700 0\r\n";
    for (auto _ : state) {
        std::FILE* f = std::tmpfile();
        if (!f) {
            state.SkipWithError("no temporary file");
            break;
        }
        std::fwrite(text.data(), 1, text.size(), f);
        std::rewind(f);
        if (!read_LF_lines(f, "bench")) state.SkipWithError("the line list was not read");
        std::fclose(f);
    }
    reset_line_fit_state();
}
BENCHMARK(BM_ReadLineList255Rows256k)->Unit(benchmark::kMillisecond);

}  // namespace
