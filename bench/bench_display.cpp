// The 1D paint of a large slice and the extremes every redraw starts with.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "data/dataset.h"
#include "data/subroutine_state.h"
#include "data/window_state.h"
#include "display/fonts.h"
#include "display/mapping.h"
#include "display/pens.h"
#include "display/text_metrics.h"
#include "display/trace1d.h"
#include "display/vrange.h"
#include "platform/dc_devices.h"
#include "platform/headless.h"

// The flags the shell stands in for their owners: off, as in a plain 1D view on the screen.
int is_printing() {
    return 0;
}
int is_DR_active() {
    return 0;
}
int is_QEL_active() {
    return 0;
}
int is_image_display() {
    return 0;
}
int is_RE_active() {
    return 0;
}
int is_BU_active() {
    return 0;
}
int is_FB_active() {
    return 0;
}
int is_DP_active() {
    return 0;
}
int get_LF_state() {
    return 0;
}
int is_NS_active() {
    return 0;
}

namespace {

constexpr long POINTS = 1L << 20;

// A spectrum of 2^20 points: a few lines over noise, frequency domain, real part shown.
struct spectrum {
    spectrum() : points(POINTS) {
        for (long i = 0; i < POINTS; ++i) {
            const float x = static_cast<float>(i);
            const float line = 1000.0f / (1.0f + std::pow((x - 300000.0f) / 40.0f, 2.0f)) +
                               400.0f / (1.0f + std::pow((x - 700000.0f) / 25.0f, 2.0f));
            points[static_cast<size_t>(i)] = {line + std::sin(x * 0.37f), std::cos(x * 0.11f)};
        }
        headerA = cdff_header{};
        headerA.points[0] = static_cast<int32_t>(POINTS);
        headerA.points[1] = 1;
        headerA.domain[0] = 1;
        headerA.acquisition_mode[0] = 1;
        show.cvNMRdata = points.data();
        show.display_layout = LAYOUT_REAL;
        show.zoom_x0 = 0;
        show.zoom_x1 = 1;
        find_data_min_max();
    }
    ~spectrum() { show.cvNMRdata = nullptr; }
    std::vector<fcomplex> points;
};

// The trace of 2^20 points drawn into 1,920 columns of a 1920 x 1080 image: the quick display.
void BM_PaintSlice1Mx1920(benchmark::State& state) {
    headless::start_application();
    spectrum s;
    init_fonts();
    create_pens(1);
    draw_width = 1920;
    draw_height = 1080;
    quick_display = 1;
    std::unique_ptr<DC> image = create_memory_dc(1920, 1080);
    for (auto _ : state) draw_spectrum_1D(*image, 1920, 1080);
    benchmark::DoNotOptimize(image->get_pixel(10, 10));
    delete_pens();
    delete_fonts();
    free_quick_display();
}
BENCHMARK(BM_PaintSlice1Mx1920)->Unit(benchmark::kMillisecond);

void BM_FindDataMinMax1M(benchmark::State& state) {
    spectrum s;
    for (auto _ : state) {
        find_data_min_max();
        benchmark::DoNotOptimize(show.data_max);
    }
}
BENCHMARK(BM_FindDataMinMax1M)->Unit(benchmark::kMillisecond);

}  // namespace
