// The relaxation fit (DR key O): a three-parameter inversion-recovery T1 fit of 16 delays beside
// its anchor, the same minimiser from the same start rows over a cost written out by hand (the
// recovery after the recycle time and the delays worked out once, one exponential a point). What
// the fit takes beyond the anchor is its own model's overhead.
#include <benchmark/benchmark.h>

#include <cmath>

#include "analysis/relaxation.h"
#include "analysis/simplex.h"
#include "data/dataset.h"
#include "support/must.h"

namespace {

constexpr int PAIRS = 16;
constexpr float T1 = 1.4f, A_INF = 1000.0f, W = 0.95f;

float bare_times[PAIRS];
float bare_values[PAIRS];
float bare_recycle = 0.0f;

// A series recorded with delays from 10 ms to 8 s, 5 % above the model every other delay.
void load_series() {
    headerA = cdff_header{};
    headerA.points[0] = 16384;
    headerA.points[1] = PAIRS;
    headerA.sweep_width[0] = 8000.0f;
    headerA.pulse_length = 5.0f;
    relaxation_data& dr = get_relaxation_data();
    dr = relaxation_data{};
    dr.fit_function = DR_T1_3IR;
    dr.count = PAIRS;
    bare_recycle = float(headerA.points[0] * headerA.get_dwell_time(1) + headerA.pulse_length);
    const float R = std::exp(-bare_recycle / T1);
    for (int i = 0; i < PAIRS; ++i) {
        const float t = 0.01f * std::pow(800.0f, float(i) / float(PAIRS - 1));
        headerA.d1_list[i] = t;
        const float v = A_INF * (1 - (W * (1 - R) + 1) * std::exp(-t / T1));
        dr.values[i] = v * (i % 2 ? 1.05f : 1.0f);
        bare_times[i] = t;
        bare_values[i] = dr.values[i];
    }
}

float bare_cost(float* x) {
    const float T = x[0], A = x[1], w = x[2];
    if (T == 0) return 0;
    const float R = std::exp(-bare_recycle / T);
    const float k = w * (1 - R) + 1;
    float sum = 0;
    for (int i = 0; i < PAIRS; ++i) {
        const float d = bare_values[i] - A * (1 - k * std::exp(-bare_times[i] / T));
        sum += d * d;
    }
    return sum;
}

void BM_FitT1ThreeParameters16Delays(benchmark::State& state) {
    load_series();
    relaxation_data& dr = get_relaxation_data();
    for (auto _ : state) {
        dr.T = -1;
        must(init_DR_fit());
        if (!fit_DR()) state.SkipWithError("the fit was refused");
        benchmark::DoNotOptimize(dr.T);
    }
}
BENCHMARK(BM_FitT1ThreeParameters16Delays)->Unit(benchmark::kMicrosecond);

// The anchor: the start rows fit_DR makes from the same start values, the same tolerance and limit.
void BM_SimplexOnBareModel16Delays(benchmark::State& state) {
    load_series();
    relaxation_data& dr = get_relaxation_data();
    dr.T = -1;
    must(init_DR_fit());
    const float start[3] = {dr.T, dr.A_inf, dr.W};
    int spent = 0;
    for (auto _ : state) {
        float rows[4][3];
        float* p[4];
        float y[4];
        for (int v = 0; v <= 3; ++v) {
            for (int j = 0; j < 3; ++j) rows[v][j] = start[j];
            p[v] = rows[v];
        }
        rows[1][0] *= 0.5f;
        rows[2][1] *= 1.25f;
        rows[3][2] *= 0.75f;
        for (int v = 0; v <= 3; ++v) y[v] = bare_cost(rows[v]);
        int evaluations = 10000;
        run_simplex(p, y, 3, 1e-12f, bare_cost, &evaluations);
        spent = evaluations;
        benchmark::DoNotOptimize(rows[0][0]);
    }
    state.counters["evaluations"] = spent;
}
BENCHMARK(BM_SimplexOnBareModel16Delays)->Unit(benchmark::kMicrosecond);

}  // namespace
