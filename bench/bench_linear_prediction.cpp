#include <benchmark/benchmark.h>

#include <cmath>
#include <complex>

#include "data/dataset.h"
#include "data/slice.h"
#include "processing/linear_prediction.h"

namespace {

// Three damped sinusoids and a little deterministic noise, different in every row.
fcomplex decay_point(long i, long row) {
    std::complex<double> v = 0;
    const double f[] = {0.061, -0.173, 0.287};
    for (int k = 0; k < 3; ++k)
        v += std::polar((1.0 - 0.1 * k) * std::exp(-double(i) / 2000.0),
                        2.0 * M_PI * f[k] * double(i) + 0.01 * row);
    const unsigned h = unsigned(i * 2654435761u + unsigned(row) * 40503u);
    v += std::complex<double>(double(h % 1000) * 1e-6, double((h / 1000) % 1000) * 1e-6);
    return {float(v.real()), float(v.imag())};
}

// A set of `slices` rows of n points (level 1, or level 0 for one row).
void make_set(long n, long slices) {
    free_arrayed_data();
    headerA.points[0] = int(n);
    headerA.points[1] = int(slices);
    headerA.points[2] = headerA.points[3] = 1;
    cvmxSlices = alloc_cvmx(slices, n);
    for (long j = 0; j < slices; ++j)
        for (long i = 0; i < n; ++i) cvmxSlices[j][i] = decay_point(i, j);
    show.cvNMRdata = cvmxSlices[0];
    set_arrayed_level(slices > 1 ? LEVEL_COMPLEX : LEVEL_NONE);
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
