// One evaluation of the water line shape's fit cost over 16k points: the model's FID, the forward
// transform and the sum of squares over the displayed region (target < 1 ms).
#include <benchmark/benchmark.h>

#include <vector>

#include "data/dataset.h"
#include "simulation/water.h"

namespace {

void BM_WaterCost16k(benchmark::State& state) {
    constexpr long n = 16384;
    std::vector<fcomplex> data(n, fcomplex(1.0f, 0.0f));
    headerA.points[0] = n;
    headerA.sweep_width[0] = 20000.0f;
    headerA.acquisition_mode[0] = 1;
    show.cvNMRdata = data.data();
    show.display_layout = 1;
    reset_water_state();
    recompute_water();
    float p[3] = {100.0f, 50.0f, 0.003f};
    for (auto _ : state) benchmark::DoNotOptimize(water_cost3(p));
    show.cvNMRdata = nullptr;
}
BENCHMARK(BM_WaterCost16k)->Unit(benchmark::kMicrosecond);

}  // namespace
