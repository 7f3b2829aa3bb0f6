// The peak labels' work on every paint: both layout passes, the ordering and the spreading of
// 1024 peaks over a 64k-point spectrum (labels off, so nothing is drawn).
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "analysis/peak_list.h"
#include "data/dataset.h"
#include "data/view_range.h"
#include "data/window_state.h"
#include "display/fonts.h"
#include "display/peak_labels.h"
#include "platform/dc_recording.h"

namespace {

constexpr long POINTS = 1L << 16;
constexpr int PEAKS = 1024;

void BM_LayoutAndOrder1024Peaks(benchmark::State& state) {
    std::vector<fcomplex> data(POINTS);
    for (long i = 0; i < POINTS; ++i) data[i] = {static_cast<float>(100.0 * std::sin(0.01 * i)), 0.0f};
    headerA.points[0] = POINTS;
    headerA.points[1] = 1;
    headerA.sweep_width[0] = 8000.0f;
    headerA.frequency[0] = 400.0f;
    show.cvNMRdata = data.data();
    show.display_layout = 1;
    find_data_min_max();
    draw_width = 1920;
    draw_height = 1080;
    init_fonts();
    // Added in rising frequency, so that the first ordering has the whole list to turn round.
    for (int i = 0; i < PEAKS; ++i) {
        current_peak.x_point = static_cast<int>(POINTS - 1 - i * (POINTS / PEAKS));
        current_peak.x_hz = static_cast<float>(i);
        add_peak(PEAK_DEFAULT_ORIENTATION);
    }
    recording_dc dc;
    for (auto _ : state) {
        draw_peak_labels(dc, draw_width, draw_height);
        benchmark::DoNotOptimize(peak_list->label_left);
    }
    clear_peak_list();
    show.cvNMRdata = nullptr;
}
BENCHMARK(BM_LayoutAndOrder1024Peaks)->Unit(benchmark::kMillisecond);

}  // namespace
