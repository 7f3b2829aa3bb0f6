#include <benchmark/benchmark.h>

#include <cmath>
#include <complex>

#include "data/dataset.h"
#include "data/slice.h"
#include "processing/linear_prediction.h"
#include "support/data_sets.h"

namespace {

// A set of `slices` rows of n decaying points (level 1, or level 0 for one row).
void make_set(long n, long slices) {
    kavo_bench::make_set(n, slices, [](long i, long row) { return kavo_bench::decay_point(i, row, 1e-6); });
}

// Backward prediction of points 0 and 1 with M = 64 on every slice of a 1024 x 1024 set (one
// diagonalisation of a 64 x 64 matrix per slice; target <= 1.5 s).
void BM_BackwardM64_1024Slices(benchmark::State& state) {
    make_set(1024, 1024);
    for (auto _ : state) benchmark::DoNotOptimize(backward_LP(2, 64, -1));
    free_arrayed_data();
}
BENCHMARK(BM_BackwardM64_1024Slices)->Unit(benchmark::kMillisecond);

// Forward prediction with M = 64 of a 64k-point vector to 128k points (target about 20 ms).
void BM_ForwardM64_64k(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        make_set(65536, 1);
        state.ResumeTiming();
        benchmark::DoNotOptimize(forward_LP(64, -1));
    }
    free_arrayed_data();
}
BENCHMARK(BM_ForwardM64_64k)->Unit(benchmark::kMillisecond);

}  // namespace
