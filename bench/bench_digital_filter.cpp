#include <benchmark/benchmark.h>

#include <cmath>

#include "data/dataset.h"
#include "data/services.h"
#include "processing/digital_filter.h"
#include "support/data_sets.h"
#include "support/must.h"

namespace {

// A level-1 data set of 1024 slices of 4096 points, each a decaying line.
struct filter_data {
    filter_data() {
        kavo_bench::make_set(4096, 1024, [](long i, long) {
            const float phase = 0.05f * float(i), decay = std::exp(-0.001f * float(i));
            return fcomplex(decay * std::cos(phase), decay * std::sin(phase));
        });
        headerA.sweep_width[0] = headerA.sweep_width[1] = 5000.0f;
        headerA.acquisition_mode[0] = headerA.acquisition_mode[1] = 1;
        set_DF_cutoff(2000.0f);  // keeps most of the window, so repeated runs leave data to filter
        macro_running = 1;       // the stored settings, no dialog
    }
    ~filter_data() {
        macro_running = 0;
        free_cvmx(cvmxSlices);
        cvmxSlices = nullptr;
        show.cvNMRdata = nullptr;
    }
};

// DL with the default order over 4096 x 1024 points.
void BM_LowPass4096x1024(benchmark::State& state) {
    filter_data data;
    for (auto _ : state) must(do_digital_filter(nullptr, 0));
    benchmark::DoNotOptimize(cvmxSlices[1023][4095]);
}
BENCHMARK(BM_LowPass4096x1024)->Unit(benchmark::kMillisecond);

}  // namespace
