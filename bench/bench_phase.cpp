#include <benchmark/benchmark.h>

#include "data/dataset.h"
#include "processing/phase.h"
#include "support/must.h"

namespace {

// A data set of 1024 slices of 4096 points at level 1, or one vector of n points at level 0.
struct phase_data {
    phase_data(long n, long slices) {
        headerA.points[0] = int(n);
        headerA.points[1] = int(slices);
        headerA.sweep_width[0] = 5000.0f;
        headerA.frequency[0] = 400.0f;
        cvmxSlices = alloc_cvmx(slices, n);
        for (long j = 0; j < slices; ++j)
            for (long i = 0; i < n; ++i) cvmxSlices[j][i] = fcomplex(1.0f / float(1 + i), float(j));
        show.cvNMRdata = cvmxSlices[0];
        set_arrayed_level(slices > 1 ? LEVEL_COMPLEX : LEVEL_NONE);
    }
    ~phase_data() {
        free_cvmx(cvmxSlices);
        cvmxSlices = nullptr;
        show.cvNMRdata = nullptr;
    }
};

void BM_PhaseCorrect4096x1024(benchmark::State& state) {
    phase_data data(4096, 1024);
    for (auto _ : state) must(phase_correct({12.0, -30.0, 5.0}, 0, 0));
    benchmark::DoNotOptimize(cvmxSlices[1023][4095]);
}
BENCHMARK(BM_PhaseCorrect4096x1024)->Unit(benchmark::kMillisecond);

// One mouse move in PH on a 16384-point spectrum: the preview of 4096 points turned once.
void BM_PhasePreviewMove16384(benchmark::State& state) {
    phase_data data(16384, 1);
    enter_PH(nullptr);
    PH_button_down(0, 0, 0);
    int x = 0;
    for (auto _ : state) {
        PH_mouse_move(nullptr, ++x, 0, 0);
        update_PH_preview();
    }
    benchmark::DoNotOptimize(get_phase_work()[4095]);
    PH_button_up();
    must(exit_PH(nullptr));
}
BENCHMARK(BM_PhasePreviewMove16384)->Unit(benchmark::kMicrosecond);

}  // namespace
