#include <benchmark/benchmark.h>

#include "data/memory.h"

// A level-1 slice table of 1024 rows of 4096 points (32 MB), allocated zeroed and freed.
static void BM_AllocCvmx(benchmark::State& state) {
    for (auto _ : state) {
        fcomplex** m = alloc_cvmx(1024, 4096);
        benchmark::DoNotOptimize(m);
        free_cvmx(m);
    }
}
BENCHMARK(BM_AllocCvmx)->Unit(benchmark::kMillisecond);
