// Resonance extraction's fit (key F of RE) on a 16k-point FID of one damped resonance, from the
// start values (typically < 5 s).
#include <benchmark/benchmark.h>

#include <vector>

#include "analysis/resonance.h"
#include "data/dataset.h"
#include "support/must.h"

namespace {

// A line 40 Hz from the carrier (the costs use the points up to five times its first zero
// crossing), or 0.2 Hz from it with a slow decay (they use every point).
void fit_16k(benchmark::State& state, float hz, float width) {
    constexpr int n = 16384;
    headerA = cdff_header{};
    headerA.points[0] = n;
    headerA.points[1] = 1;
    headerA.sweep_width[0] = 5000.0f;
    std::vector<fcomplex> fid(n);
    const float x[] = {1000.0f, 2.0f * 3.1415927f * hz, 0.4f, width, 1.0f};
    for (int i = 0; i < n; ++i) fid[size_t(i)] = RE_model(x, i);
    show.cvNMRdata = fid.data();
    for (auto _ : state) {
        reset_RE_guesses();
        must(fit_RE(nullptr));
    }
    state.counters["points_used"] = RE_point_count;
    reset_resonance_state();
    show.cvNMRdata = nullptr;
}
void BM_FitRE16k(benchmark::State& state) {
    fit_16k(state, 40.0f, 3.0f);
}
void BM_FitRE16kEveryPoint(benchmark::State& state) {
    fit_16k(state, 0.2f, 0.3f);
}
BENCHMARK(BM_FitRE16k)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FitRE16kEveryPoint)->Unit(benchmark::kMillisecond);

}  // namespace
