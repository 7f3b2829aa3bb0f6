#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <complex>

#include "data/dataset.h"
#include "data/slice.h"
#include "processing/burg.h"

namespace {

// Three damped sinusoids and a little deterministic noise, different in every row.
fcomplex decay_point(long i, long row) {
    std::complex<double> v = 0;
    const double f[] = {0.061, -0.173, 0.287};
    for (int k = 0; k < 3; ++k)
        v += std::polar((1.0 - 0.1 * k) * std::exp(-double(i) / 2000.0),
                        2.0 * M_PI * f[k] * double(i) + 0.01 * row);
    const unsigned h = unsigned(i * 2654435761u + unsigned(row) * 40503u);
    v += std::complex<double>(double(h % 1000) * 1e-4, double((h / 1000) % 1000) * 1e-4);
    return {float(v.real()), float(v.imag())};
}

void fill_set(long n, long slices) {
    for (long j = 0; j < slices; ++j)
        for (long i = 0; i < n; ++i) cvmxSlices[j][i] = decay_point(i, j);
}

// A set of `slices` rows of n points (level 1, or level 0 for one row).
void make_set(long n, long slices) {
    free_arrayed_data();
    headerA.points[0] = int(n);
    headerA.points[1] = int(slices);
    headerA.points[2] = headerA.points[3] = 1;
    cvmxSlices = alloc_cvmx(slices, n);
    fill_set(n, slices);
    show.cvNMRdata = cvmxSlices[0];
    set_arrayed_level(slices > 1 ? LEVEL_COMPLEX : LEVEL_NONE);
}

// The bare ME: Complex spectrum with min(points, 2048) coefficients of every vector.
void run_bare_me(benchmark::State& state, long n, long slices) {
    make_set(n, slices);
    BurgSpectrum burg;
    burg.coefficients = int(std::min(n, 2048L));
    for (auto _ : state) {
        state.PauseTiming();
        fill_set(n, slices);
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
