// The simplex run of bench_simplex inside the program, where each pass polls the abort key
// through the shell's services (the platform takes in pending input to find a press).
#include <benchmark/benchmark.h>

#include <vector>

#include "analysis/simplex.h"
#include "data/memory.h"
#include "support/program_folder.h"

namespace {

constexpr int ndim = 80;

float bowl(float* x) {
    float s = 0;
    for (int j = 0; j < ndim; ++j) {
        const float d = x[j] - 1.0f;
        s += float(j + 1) * d * d;
    }
    return s;
}

void BM_RunSimplexInProgram80x30000(benchmark::State& state) {
    kavo_bench::program_folder folder;
    kavo_bench::start_program();
    float** p = alloc_fmatrix(ndim + 1, ndim);
    std::vector<float> y(ndim + 1);
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i <= ndim; ++i) {
            for (int j = 0; j < ndim; ++j) p[i][j] = (i == j + 1) ? 0.5f : 0.0f;
            y[size_t(i)] = bowl(p[i]);
        }
        state.ResumeTiming();
        int evaluations = 30000;
        run_simplex(p, y.data(), ndim, 1e-24f, bowl, &evaluations);
        benchmark::DoNotOptimize(y.data());
    }
    free_fmatrix(p);
    kavo_bench::stop_program();
}
BENCHMARK(BM_RunSimplexInProgram80x30000)->Unit(benchmark::kMillisecond);

// One poll of the abort key in the program with no input pending.
void BM_AbortKeyPoll(benchmark::State& state) {
    kavo_bench::program_folder folder;
    kavo_bench::start_program();
    for (auto _ : state) benchmark::DoNotOptimize(is_Q_key_down());
    kavo_bench::stop_program();
}
BENCHMARK(BM_AbortKeyPoll)->Unit(benchmark::kMicrosecond);

}  // namespace
