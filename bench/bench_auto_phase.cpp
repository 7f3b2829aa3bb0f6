#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "data/command_args.h"
#include "data/dataset.h"
#include "data/outcome.h"
#include "processing/auto_phase.h"
#include "processing/phase.h"

namespace {

// One vector of n points: narrow Lorentzian lines in noise, turned by (40, -60) degrees.
struct dephased_spectrum {
    explicit dephased_spectrum(long n) : points(n) {
        const double at[] = {0.12, 0.25, 0.33, 0.47, 0.52, 0.64, 0.78, 0.9};
        std::mt19937 random(3);
        std::normal_distribution<double> noise(0.0, 200.0);
        for (long i = 0; i < n; ++i) {
            double re = 0, im = 0;
            for (double a : at) {
                const double d = double(i) - a * double(n), w = 2.0, q = w * w + d * d;
                re += 1e6 * w * w / q;
                im += 1e6 * w * d / q;
            }
            points[i] = fcomplex(float(re + noise(random)), float(im + noise(random)));
        }
        apply_phase({40, -60, 0}, 0, points.data(), n);
        headerA.points[0] = int(n);
        headerA.points[1] = 1;
        headerA.sweep_width[0] = 5000.0f;
        headerA.frequency[0] = 400.0f;
        cvmxSlices = alloc_cvmx(1, n);
        show.cvNMRdata = cvmxSlices[0];
        set_arrayed_level(LEVEL_NONE);
        restore();
    }
    ~dephased_spectrum() {
        free_cvmx(cvmxSlices);
        cvmxSlices = nullptr;
        show.cvNMRdata = nullptr;
    }
    void restore() { std::memcpy(cvmxSlices[0], points.data(), points.size() * sizeof(fcomplex)); }
    std::vector<fcomplex> points;
};

// The command word alone, as the interpreter leaves it.
outcome run_word(const char* word) {
    static char line[8];
    std::strncpy(line, word, sizeof line - 1);
    set_command_tokens(line);
    next_command_token(" ");
    return autophase_command(nullptr, word, nullptr);
}

void run_search(benchmark::State& state, const char* word) {
    dephased_spectrum data(65536);
    for (auto _ : state) {
        state.PauseTiming();
        data.restore();
        state.ResumeTiming();
        if (const outcome phased = run_word(word); !phased) {
            state.SkipWithError(("no phase found: " + phased.reason()).c_str());
            break;
        }
    }
    benchmark::DoNotOptimize(show.cvNMRdata[100]);
}

// AP on 64k points: the reduced copy of 13107 points, the plain step search and its two
// refinements with the enhanced measure.
void BM_AutoPhase64k(benchmark::State& state) {
    run_search(state, "AP");
}
BENCHMARK(BM_AutoPhase64k)->Unit(benchmark::kMillisecond);

// QP on 64k points: 4096 reduced points, the step search with the enhanced measure.
void BM_QuickPhase64k(benchmark::State& state) {
    run_search(state, "QP");
}
BENCHMARK(BM_QuickPhase64k)->Unit(benchmark::kMillisecond);

}  // namespace
