// The shimming simulator: one evaluation of the model at its defaults with a new Z1 setting each
// time (profile, FID synthesis, broadening, FFT, figures; target < 250 us), "As A Person" at level 4
// after a challenge (target < 5 s) and "Simplex" at level 4 (at most 10^4 evaluations; target < 3 s).
#include <benchmark/benchmark.h>

#include <cstdio>

#include "data/path_util.h"
#include "platform/system.h"
#include "simulation/auto_shim.h"
#include "simulation/shim_model.h"

namespace {

// A fresh model whose magnet a challenge at a fixed time has put off in orders 1 to 4.
void challenge() {
    reset_shim_model_state();
    QEL_first_build();
    std::snprintf(data_dir, sizeof data_dir, "%s/", private_temp_folder().c_str());  // the log
    pin_clock(1797083127, 381);
    randomize_shim();
    recompute_shim_model();
}

// Z1 walks through more settings than the model keeps syntheses of: each evaluation synthesises
// its FID anew.
void BM_ShimEvaluation(benchmark::State& state) {
    challenge();
    const int32_t z1 = shim_model.setting[1];
    int32_t walk = 0;
    for (auto _ : state) {
        shim_model.setting[1] = z1 + walk;
        walk = (walk + 1) % 1000;
        term_changed[1] = 1;
        recompute_shim_model();
        benchmark::DoNotOptimize(shim_model.lock_level);
    }
}
BENCHMARK(BM_ShimEvaluation)->Unit(benchmark::kMicrosecond);

void BM_ShimAsAPersonLevel4(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        challenge();
        state.ResumeTiming();
        benchmark::DoNotOptimize(do_people_type_shimming(nullptr));
    }
}
BENCHMARK(BM_ShimAsAPersonLevel4)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_ShimSimplexLevel4(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        challenge();
        state.ResumeTiming();
        benchmark::DoNotOptimize(do_CompUshim(nullptr));
    }
}
BENCHMARK(BM_ShimSimplexLevel4)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
