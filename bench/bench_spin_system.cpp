// The spin simulation's transition calculation on strongly coupled systems of 8, 10 and 12 spins
// with each eigen-solver (targets: 8 spins < 50 ms, 10 spins < 0.3 s, 12 spins < 3 s with QL and
// < 20 s with Jacobi, one core), and one pass of the simplex fit of a 6-spin system to a spectrum
// of 16k points (512 evaluations; target < 5 s).
#include <benchmark/benchmark.h>

#include <cstring>
#include <random>

#include "data/dataset.h"
#include "data/empty_data_set.h"
#include "simulation/ns_mode.h"
#include "simulation/spin_system.h"
#include "support/must.h"

namespace {

void set_up_system(int spins) {
    spin_system& s = *init_spin_system(headerA, show);
    std::mt19937 generator(static_cast<unsigned>(spins));
    std::uniform_real_distribution<float> ppm(0.0f, 10.0f), hz(0.0f, 15.0f);
    s.spins = spins;
    std::memset(s.nuclei, 'H', static_cast<size_t>(spins));
    s.nuclei[spins] = 0;
    for (int k = 0; k < spins; ++k) {
        s.shift_ppm[k] = ppm(generator);
        for (int l = k + 1; l < spins; ++l) s.coupling_hz[k][l] = s.coupling_hz[l][k] = hz(generator);
    }
}

void BM_NS_calculate(benchmark::State& state) {
    const int spins = static_cast<int>(state.range(0));
    set_NS_solver(static_cast<int>(state.range(1)));
    set_up_system(spins);
    for (auto _ : state) benchmark::DoNotOptimize(NS_calculate(nullptr));
    state.SetLabel(state.range(1) ? "QL" : "Jacobi");
}

// The measured spectrum is the simulation of the system with one shift moved by 0.02 ppm.
void BM_NS_fit_pass(benchmark::State& state) {
    headerA.points[0] = 16384;
    headerA.sweep_width[0] = 5000.0f;
    headerA.offset[0] = 2500.0f;
    headerA.frequency[0] = 500.0f;
    make_empty_data_set();
    set_NS_solver(1);
    for (auto _ : state) {
        state.PauseTiming();
        set_up_system(6);
        spin_system& s = *get_spin_system();
        s.spectrometer_mhz = 500.0f;
        s.line_width = 1.0f;
        allocate_NS_digitized(16384);
        must(NS_calculate(nullptr));
        for (int i = 0; i < 16384; ++i) show.cvNMRdata[i] = get_NS_digitized()[i];
        s.shift_ppm[2] += 0.02f;
        state.ResumeTiming();
        benchmark::DoNotOptimize(NS_optimize(nullptr, 1));
    }
}

BENCHMARK(BM_NS_fit_pass)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NS_calculate)
    ->Args({8, 1})
    ->Args({10, 1})
    ->Args({12, 1})
    ->Args({8, 0})
    ->Args({10, 0})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NS_calculate)->Args({12, 0})->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
