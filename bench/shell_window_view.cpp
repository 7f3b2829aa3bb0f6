// WindowView's computation before every paint: the DC-corrected FID weighted by the window,
// transformed and levelled, for 65,536 points.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "data/dataset.h"
#include "data/memory.h"
#include "shell/window_view.h"

namespace {

// Fills the global data set with one decaying complex sinusoid, opens the view on it without a
// window, and times nothing but the repeated calculation.
void BM_WindowViewCalc64k(benchmark::State& state) {
    constexpr int n = 65536;
    headerA = cdff_header{};
    headerA.points[0] = n;
    headerA.points[1] = headerA.points[2] = headerA.points[3] = 1;
    headerA.sweep_width[0] = 5000.0f;
    std::vector<fcomplex> fid(n);
    for (int i = 0; i < n; ++i)
        fid[size_t(i)] = fcomplex(std::exp(-i / 3000.0f) * std::cos(0.1f * i),
                                  std::exp(-i / 3000.0f) * std::sin(0.1f * i));
    show.cvNMRdata = fid.data();
    // The header and the data pointer are set beforehand, so the view starts on the finished FID.
    if (!enter_window_view(nullptr, "WV")) {
        state.SkipWithError("WindowView did not start");
        return;
    }
    for (auto _ : state) window_view_calc();
    exit_window_view(nullptr, 0);
    // fid is freed on return, so the global must not keep pointing into it.
    show.cvNMRdata = nullptr;
}
BENCHMARK(BM_WindowViewCalc64k)->Unit(benchmark::kMicrosecond);

}  // namespace
