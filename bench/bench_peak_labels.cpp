// The peak labels' work on every paint: both layout passes, the ordering and the spreading of
// 1024 peaks over a 64k-point spectrum (labels off, so nothing is drawn).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "analysis/peak_list.h"
#include "analysis/peak_list_text.h"
#include "analysis/peak_picking.h"
#include "analysis/settings.h"
#include "data/dataset.h"
#include "data/view_range.h"
#include "data/window_state.h"
#include "display/fonts.h"
#include "display/peak_labels.h"
#include "display/view_context.h"
#include "platform/dc_recording.h"
#include "support/data_sets.h"

namespace {

constexpr long POINTS = 1L << 16;
constexpr int PEAKS = 1024;

// `data` as the current 1D spectrum: 8000 Hz wide at 400 MHz.
void show_1d(std::vector<fcomplex>& data) {
    headerA.points[0] = POINTS;
    headerA.points[1] = 1;
    headerA.sweep_width[0] = 8000.0f;
    headerA.frequency[0] = 400.0f;
    show.cvNMRdata = data.data();
}

// 1024 peaks added from the left edge; `falling` gives them falling frequency, as the pickers
// add them, else rising frequency (a reversed axis: the ordered list runs from the right edge, and
// every label is laid out after those right of it).
void lay_out_1024_peaks(benchmark::State& state, bool falling) {
    std::vector<fcomplex> data(POINTS);
    for (long i = 0; i < POINTS; ++i) data[i] = {static_cast<float>(100.0 * std::sin(0.01 * i)), 0.0f};
    show_1d(data);
    show.display_layout = 1;
    find_data_min_max();
    draw_width = 1920;
    draw_height = 1080;
    init_fonts();
    for (int i = 0; i < PEAKS; ++i) {
        current_peak.x_point = static_cast<int>(i * (POINTS / PEAKS));
        current_peak.x_hz = static_cast<float>(falling ? PEAKS - i : i);
        add_peak(PEAK_DEFAULT_ORIENTATION);
    }
    // Ordered once, as the first paint leaves it: the rising list costs its first ordering alone.
    order_peak_list();
    recording_dc dc;
    for (auto _ : state) {
        dc.clear();
        draw_peak_labels(view(), dc, draw_width, draw_height);
        benchmark::DoNotOptimize(peak_list->label_left);
    }
    clear_peak_list();
    show.cvNMRdata = nullptr;
}

void BM_LayoutAndOrder1024Peaks(benchmark::State& state) {
    lay_out_1024_peaks(state, true);
}
BENCHMARK(BM_LayoutAndOrder1024Peaks)->Unit(benchmark::kMillisecond);

void BM_LayoutAndOrder1024PeaksReversedAxis(benchmark::State& state) {
    lay_out_1024_peaks(state, false);
}
BENCHMARK(BM_LayoutAndOrder1024PeaksReversedAxis)->Unit(benchmark::kMillisecond);

// A 64k-point spectrum of 64 Lorentzian lines over noise, picked at MH 5, RM 3.
void BM_Pick1D64k(benchmark::State& state) {
    std::vector<fcomplex> data(POINTS);
    unsigned seed = 3;
    for (long i = 0; i < POINTS; ++i) {
        seed = seed * 1103515245u + 12345u;
        float y = (static_cast<float>((seed >> 16) & 0x7fff) / 32768.0f - 0.5f) * 0.01f;
        const long line = (i / 1024) * 1024 + 512;
        const float d = static_cast<float>(i - line) / 3.0f;
        y += 100.0f / (1.0f + d * d);
        data[i] = {y, 0.0f};
    }
    show_1d(data);
    show.display_layout = 1;
    MH = 5;
    for (auto _ : state) {
        clear_peak_list();
        benchmark::DoNotOptimize(pick_peaks_1D(nullptr, nullptr));
    }
    clear_peak_list();
    show.cvNMRdata = nullptr;
}
BENCHMARK(BM_Pick1D64k)->Unit(benchmark::kMicrosecond);

// A 2048 x 1024 level-1 set of 64 two-dimensional Lorentzian peaks over noise, picked in the 2D
// display at MH 5, RM 3 (the volumes are summed over each peak's rectangle).
void BM_Pick2D2048x1024(benchmark::State& state) {
    constexpr long N = 2048, M = 1024;
    kavo_bench::make_set(N, M, [](long i, long j) {
        const unsigned h = unsigned(i * 2654435761u + unsigned(j) * 40503u);
        float y = (float(h % 1000) / 1000.0f - 0.5f) * 0.01f;
        const float dx = float(i - ((i / 256) * 256 + 128)) / 3.0f;
        const float dy = float(j - ((j / 128) * 128 + 64)) / 2.0f;
        y += 100.0f / ((1.0f + dx * dx) * (1.0f + dy * dy));
        return fcomplex(y, 0.0f);
    });
    headerA.sweep_width[0] = 8000.0f;
    headerA.sweep_width[1] = 4000.0f;
    headerA.frequency[0] = headerA.frequency[1] = 400.0f;
    show.display_layout = 1;
    display_2D_on = 1;
    MH = 5;
    int picked = 0;
    for (auto _ : state) {
        clear_peak_list();
        benchmark::DoNotOptimize(picked = pick_peaks_2D(nullptr, nullptr));
    }
    state.counters["peaks"] = picked;
    clear_peak_list();
    display_2D_on = 0;
    free_arrayed_data();
    show.cvNMRdata = nullptr;
}
BENCHMARK(BM_Pick2D2048x1024)->Unit(benchmark::kMillisecond);

// Reading a "##$PEAKLIST" section of 1024 rows.
void BM_ReadSection1024Rows(benchmark::State& state) {
    std::vector<fcomplex> data(POINTS);
    show_1d(data);
    std::string text =
        "##$LINE         HZ        PPM   INTENSITY    REL_INT     XOFFSET     YOFFSET   HorV  LABEL\r\n";
    for (int i = 0; i < PEAKS; ++i)
        text += "##$DP " + std::to_string(i + 1) +
                "      1200.50     3.001        5000     12.000       0.000       0.000    VYNYY  a label of "
                "some words\r\n";
    text += "##$END_PEAKLIST\r\n";
    std::FILE* f = std::tmpfile();
    std::fwrite(text.data(), 1, text.size(), f);
    for (auto _ : state) {
        std::rewind(f);
        benchmark::DoNotOptimize(read_tailer_peak_list(nullptr, f));
    }
    std::fclose(f);
    clear_peak_list();
    show.cvNMRdata = nullptr;
}
BENCHMARK(BM_ReadSection1024Rows)->Unit(benchmark::kMillisecond);

}  // namespace
