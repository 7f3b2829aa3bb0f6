#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <complex>

#include "data/dataset.h"
#include "data/slice.h"
#include "processing/burg.h"
#include "support/data_sets.h"

namespace {

fcomplex decay_point(long i, long row) {
    return kavo_bench::decay_point(i, row, 1e-4);
}

// The bare ME: Complex spectrum with min(points, 2048) coefficients of every vector.
void run_bare_me(benchmark::State& state, long n, long slices) {
    kavo_bench::make_set(n, slices, decay_point);
    BurgSpectrum burg;
    burg.coefficients = int(std::min(n, 2048L));
    for (auto _ : state) {
        state.PauseTiming();
        kavo_bench::fill_set(n, slices, decay_point);
        state.ResumeTiming();
        benchmark::DoNotOptimize(burg.burg_all_vectors());
    }
    free_arrayed_data();
}

// One vector of 64k points (target <= 100 ms).
void BM_BareME_1D_64k(benchmark::State& state) {
    run_bare_me(state, 65536, 1);
}
BENCHMARK(BM_BareME_1D_64k)->Unit(benchmark::kMillisecond)->UseRealTime();

// 1024 slices of 4096 points, level 1 (target <= 3 s).
void BM_BareME_4096x1024(benchmark::State& state) {
    run_bare_me(state, 4096, 1024);
}
BENCHMARK(BM_BareME_4096x1024)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

}  // namespace
