// The downhill simplex's own cost beside its cost function: one run of 80 parameters with a limit
// of 30000 evaluations, and the same number of evaluations of the cost function alone. The
// difference is the minimiser's overhead (target < 20 ms).
#include <benchmark/benchmark.h>

#include <vector>

#include "analysis/simplex.h"
#include "data/memory.h"

namespace {

constexpr int ndim = 80;
constexpr int limit = 30000;

// A bowl with a different curvature along every axis, minimum at 1: about ndim multiply-adds.
template <typename T>
T bowl(T* x) {
    T s = 0;
    for (int j = 0; j < ndim; ++j) {
        const T d = x[j] - T(1);
        s += T(j + 1) * d * d;
    }
    return s;
}

template <typename T>
struct start_simplex {
    std::vector<std::vector<T>> rows;
    start_simplex() : rows(ndim + 1, std::vector<T>(ndim, T(0))) {
        for (int i = 1; i <= ndim; ++i) rows[size_t(i)][size_t(i - 1)] = T(0.5);
    }
};

float** alloc_rows(float) {
    return alloc_fmatrix(ndim + 1, ndim);
}
double** alloc_rows(double) {
    return alloc_dmatrix(ndim + 1, ndim);
}
void free_rows(float** p) {
    free_fmatrix(p);
}
void free_rows(double** p) {
    free_dmatrix(p);
}
int run(float** p, float* y, int* evaluations) {
    return run_simplex(p, y, ndim, 1e-24f, bowl<float>, evaluations);
}
int run(double** p, double* y, int* evaluations) {
    return run_simplex_double(p, y, ndim, 1e-24, bowl<double>, evaluations);
}

template <typename T>
void BM_RunSimplex80x30000(benchmark::State& state) {
    const start_simplex<T> start;
    T** p = alloc_rows(T());
    std::vector<T> y(ndim + 1);
    long spent = 0;
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i <= ndim; ++i) {
            for (int j = 0; j < ndim; ++j) p[i][j] = start.rows[size_t(i)][size_t(j)];
            y[size_t(i)] = bowl<T>(p[i]);
        }
        state.ResumeTiming();
        int evaluations = limit;
        run(p, y.data(), &evaluations);
        spent += evaluations;
        benchmark::DoNotOptimize(y.data());
    }
    state.counters["evaluations"] = benchmark::Counter(double(spent) / double(state.iterations()));
    free_rows(p);
}
BENCHMARK(BM_RunSimplex80x30000<float>)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RunSimplex80x30000<double>)->Unit(benchmark::kMillisecond);

// The cost function alone, evaluated as often at points that change between calls.
template <typename T>
void BM_Cost80x30000(benchmark::State& state) {
    std::vector<T> x(ndim, T(0.5));
    for (auto _ : state) {
        T sum = 0;
        for (int k = 0; k < limit; ++k) {
            x[size_t(k % ndim)] += T(1e-3);
            sum += bowl<T>(x.data());
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_Cost80x30000<float>)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Cost80x30000<double>)->Unit(benchmark::kMillisecond);

}  // namespace
