#include <benchmark/benchmark.h>

#include "data/dataset.h"
#include "data/slice.h"
#include "processing/su.h"
#include "support/data_sets.h"

// SUM of a level-1 set of 1024 slices of 4096 complex points (32 MB) into one slice: the sum
// vector, the walk over every row and the one-row table that replaces the set. The set is built
// again outside the timing before each sum.

namespace {

void BM_SumSlices4096x1024(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        headerA = cdff_header{};
        kavo_bench::make_set(4096, 1024, kavo_bench::ramp_point);
        data_modified = 0;
        state.ResumeTiming();
        if (!sum_slices(nullptr, 1, 1024, nullptr)) state.SkipWithError("SUM failed");
    }
    state.SetBytesProcessed(state.iterations() * int64_t{4096} * 1024 * 8);
    free_arrayed_data();
    set_arrayed_level(LEVEL_NONE);
}
BENCHMARK(BM_SumSlices4096x1024)->Unit(benchmark::kMillisecond);

}  // namespace
