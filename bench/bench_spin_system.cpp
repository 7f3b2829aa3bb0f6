// The spin simulation's transition calculation on strongly coupled systems of 8, 10 and 12 spins
// with each eigen-solver (targets: 8 spins < 50 ms, 10 spins < 0.3 s, 12 spins < 3 s with QL and
// < 20 s with Jacobi, one core).
#include <benchmark/benchmark.h>

#include <cstring>
#include <random>

#include "data/dataset.h"
#include "simulation/spin_system.h"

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

BENCHMARK(BM_NS_calculate)->Args({8, 1})->Args({10, 1})->Args({12, 1})->Args({8, 0})->Args({10, 0})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NS_calculate)->Args({12, 0})->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
