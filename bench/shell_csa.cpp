// The CSA powder pattern of 16,384 points: 315 x 63 orientations, each a Lorentzian line added to
// every point (about 325 million terms).
#include <benchmark/benchmark.h>

#include <vector>

#include "data/dataset.h"
#include "shell/csa.h"

namespace {

void BM_CSAPattern16k(benchmark::State& state) {
    headerA = cdff_header{};
    headerA.points[0] = 16384;
    headerA.frequency[0] = 100.0f;
    headerA.sweep_width[0] = 20000.0f;
    std::vector<fcomplex> pattern(16384);
    for (auto _ : state) {
        std::fill(pattern.begin(), pattern.end(), fcomplex(0, 0));
        calc_CSA(3.0f, 0.0f, -55.0f, 1000.0f, 40.0f, pattern.data(), 16384);
        benchmark::DoNotOptimize(pattern.data());
    }
}
BENCHMARK(BM_CSAPattern16k)->Unit(benchmark::kMillisecond);

}  // namespace
