// The line fit's long work: the single-precision autofit (key A) of 10 lines over a 4096-point
// region (target < 1 s), the double-precision autofit (key E) of the same lines (typically < 10 s),
// and a line list of 255 rows read over a 256k-point spectrum (target < 0.5 s).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "analysis/line_fit.h"
#include "analysis/line_fit_work.h"
#include "analysis/line_shapes.h"
#include "data/dataset.h"
#include "data/units.h"
#include "data/view_range.h"

namespace {

constexpr int LINES = 10;

struct spectrum {
    std::vector<fcomplex> points;
    explicit spectrum(int n) : points(size_t(n)) {
        headerA = cdff_header{};
        headerA.points[0] = n;
        headerA.points[1] = 1;
        headerA.sweep_width[0] = 4000.0f;
        headerA.frequency[0] = 400.0f;
        show = show_record{};
        show.display_layout = 1;
        for (int i = 0; i < n; ++i) {
            const float hz = point_to_hz(float(i), 4000.0f, n, 0.0f);
            float v = 0.0f;
            for (int k = 0; k < LINES; ++k) v += lorentzian(hz, -1800.0f + 360.0f * float(k), 1000.0f, 6.0f);
            points[size_t(i)] = {v, 0.0f};
        }
        show.cvNMRdata = points.data();
        find_data_min_max();
    }
};

// The lines 10 % off in position (of their width), height and width.
void start_lines() {
    clear_LF_lines();
    LF_default_line_width = 6.6f;
    for (int k = 0; k < LINES; ++k) add_LF_line(0, -1800.0f + 360.0f * float(k) + 0.6f, 1100.0f, 0.0f);
}

void BM_AutofitA10Lines4096(benchmark::State& state) {
    const spectrum s(4096);
    alloc_LF_calc_spectrum();
    for (auto _ : state) {
        state.PauseTiming();
        start_lines();
        state.ResumeTiming();
        static_cast<void>(optimize_LF_lines(nullptr, 1));
    }
    reset_line_fit_state();
}
BENCHMARK(BM_AutofitA10Lines4096)->Unit(benchmark::kMillisecond);

void BM_AutofitE10Lines4096(benchmark::State& state) {
    const spectrum s(4096);
    alloc_LF_calc_spectrum();
    for (auto _ : state) {
        state.PauseTiming();
        start_lines();
        state.ResumeTiming();
        static_cast<void>(optimize_LF_lines_double());
    }
    reset_line_fit_state();
}
BENCHMARK(BM_AutofitE10Lines4096)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_ReadLineList255Rows256k(benchmark::State& state) {
    const spectrum s(262144);
    std::string text = "KAVO LF Peak List\r\nAreaScale 1.000000\r\nheader\r\n";
    for (int k = 0; k < 255; ++k) text += std::to_string(-1900 + 15 * k) + ".00 1000 6.00 0.700 0\r\n";
    for (auto _ : state) {
        std::FILE* f = std::tmpfile();
        std::fwrite(text.data(), 1, text.size(), f);
        std::rewind(f);
        static_cast<void>(read_LF_lines(f, "bench"));
        std::fclose(f);
    }
    reset_line_fit_state();
}
BENCHMARK(BM_ReadLineList255Rows256k)->Unit(benchmark::kMillisecond);

}  // namespace
