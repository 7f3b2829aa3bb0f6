#include <benchmark/benchmark.h>

#include "data/dataset.h"
#include "processing/window.h"
#include "support/data_sets.h"
#include "support/must.h"

namespace {

// A level-1 data set of 1024 slices of 4096 points, filled with a decaying signal.
struct window_data {
    window_data() {
        kavo_bench::make_set(4096, 1024,
                             [](long i, long j) { return fcomplex(1.0f / float(1 + i), float(j)); });
        headerA.sweep_width[0] = headerA.sweep_width[1] = 5000.0f;
        headerA.acquisition_mode[0] = headerA.acquisition_mode[1] = 1;
    }
    ~window_data() {
        free_cvmx(cvmxSlices);
        cvmxSlices = nullptr;
        show.cvNMRdata = nullptr;
    }
};

// A line broadening that keeps the weights near 1, so repeated runs do not drive the data to 0.
constexpr float SMALL_LB = 1e-3f;

void BM_ExponentialWindow4096x1024(benchmark::State& state) {
    window_data data;
    for (auto _ : state) must(do_em_1D(0, SMALL_LB, 0));
    benchmark::DoNotOptimize(cvmxSlices[1023][4095]);
}
BENCHMARK(BM_ExponentialWindow4096x1024)->Unit(benchmark::kMillisecond);

void BM_GaussianWindow4096x1024(benchmark::State& state) {
    window_data data;
    for (auto _ : state) must(do_em_1D(0, SMALL_LB, 1));
    benchmark::DoNotOptimize(cvmxSlices[1023][4095]);
}
BENCHMARK(BM_GaussianWindow4096x1024)->Unit(benchmark::kMillisecond);

void BM_ExponentialWindowDimension2(benchmark::State& state) {
    window_data data;
    for (auto _ : state) must(do_em_2D(0, SMALL_LB, 0));
    benchmark::DoNotOptimize(cvmxSlices[1023][4095]);
}
BENCHMARK(BM_ExponentialWindowDimension2)->Unit(benchmark::kMillisecond);

}  // namespace
