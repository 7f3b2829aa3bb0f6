#include <benchmark/benchmark.h>

#include <cmath>
#include <complex>
#include <vector>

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

// The root step of forward prediction alone, on a polynomial of order 64 whose roots lie half
// inside and half outside the unit circle: the test that finds roots outside, zgeev on the
// companion matrix, the outer roots reflected and the coefficients rebuilt (the most the step adds
// to a vector; target: at most 20 % of the LN time before the step).
void BM_RootStepM64(benchmark::State& state) {
    constexpr int M = 64;
    std::vector<dcomplex> roots(M), a(M, dcomplex(0)), kept(M), companion(size_t(M) * M),
        work((M + 1) * (M + 1));
    std::vector<double> rwork(2 * M);
    for (int k = 0; k < M; ++k)
        roots[size_t(k)] = std::polar(k % 2 ? 1.05 : 0.95, 6.283185307179586 * k / M + 0.1);
    // a from the roots: z^M - a[0] z^(M-1) - ... = prod (z - r).
    std::vector<dcomplex> q(M + 1, dcomplex(0));
    q[0] = 1;
    for (int i = 0; i < M; ++i)
        for (int j = i + 1; j >= 1; --j) q[size_t(j)] -= roots[size_t(i)] * q[size_t(j) - 1];
    for (int j = 0; j < M; ++j) a[size_t(j)] = -q[size_t(j) + 1];
    for (auto _ : state) {
        kept = a;
        if (roots_inside_unit_circle(M, kept.data(), work.data())) continue;
        polynomial_roots(M, kept.data(), companion.data(), roots.data(), work.data(), int(work.size()),
                         rwork.data());
        benchmark::DoNotOptimize(keep_roots_inside(M, kept.data(), roots.data()));
    }
}
BENCHMARK(BM_RootStepM64)->Unit(benchmark::kMillisecond);

// The test alone, on a polynomial of order 64 whose roots all lie inside the unit circle: what the
// root step costs a vector whose prediction cannot grow (the usual case of a decay).
void BM_RootTestM64Inside(benchmark::State& state) {
    constexpr int M = 64;
    std::vector<dcomplex> q(M + 1, dcomplex(0)), a(M), scratch(M + 1);
    q[0] = 1;
    for (int i = 0; i < M; ++i) {
        const dcomplex r = std::polar(0.97, 6.283185307179586 * i / M + 0.1);
        for (int j = i + 1; j >= 1; --j) q[size_t(j)] -= r * q[size_t(j) - 1];
    }
    for (int j = 0; j < M; ++j) a[size_t(j)] = -q[size_t(j) + 1];
    for (auto _ : state) benchmark::DoNotOptimize(roots_inside_unit_circle(M, a.data(), scratch.data()));
}
BENCHMARK(BM_RootTestM64Inside)->Unit(benchmark::kMicrosecond);

}  // namespace
