#include <benchmark/benchmark.h>

#include "data/dataset.h"
#include "data/slice.h"
#include "processing/reorder.h"
#include "support/must.h"

namespace {

// One vector of n points at level 0.
void make_vector(long n) {
    free_arrayed_data();
    headerA.points[0] = int(n);
    headerA.points[1] = headerA.points[2] = headerA.points[3] = 1;
    cvmxSlices = alloc_cvmx(1, n);
    for (long i = 0; i < n; ++i) cvmxSlices[0][i] = fcomplex(float(i), -float(i));
    show.cvNMRdata = cvmxSlices[0];
    set_arrayed_level(LEVEL_NONE);
}

// LS 30000 on 64k points: one move of 30000 points (target <= 5 ms).
void BM_LeftShift30000_64k(benchmark::State& state) {
    make_vector(65536);
    for (auto _ : state) {
        must(left_shift(30000));
        benchmark::DoNotOptimize(show.cvNMRdata[0]);
    }
    free_arrayed_data();
}
BENCHMARK(BM_LeftShift30000_64k)->Unit(benchmark::kMicrosecond);

}  // namespace
