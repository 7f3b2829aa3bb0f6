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
#include "display/view_context.h"
#include "display/vrange.h"
#include "platform/dc_devices.h"
#include "platform/headless.h"
#include "support/spectrum.h"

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

// The trace of 2^20 points drawn into 1,920 columns of a 1920 x 1080 image: the quick display.
void BM_PaintSlice1Mx1920(benchmark::State& state) {
    headless::start_application();
    kavo_bench::spectrum s(POINTS);
    init_fonts();
    create_pens(1);
    draw_width = 1920;
    draw_height = 1080;
    quick_display = 1;
    std::unique_ptr<DC> image = create_memory_dc(1920, 1080);
    for (auto _ : state) draw_spectrum_1D(view(), *image, 1920, 1080);
    benchmark::DoNotOptimize(image->get_pixel(10, 10));
    delete_pens();
    delete_fonts();
    free_quick_display();
}
BENCHMARK(BM_PaintSlice1Mx1920)->Unit(benchmark::kMillisecond);

void BM_FindDataMinMax1M(benchmark::State& state) {
    kavo_bench::spectrum s(POINTS);
    for (auto _ : state) {
        find_data_min_max();
        benchmark::DoNotOptimize(show.data_max);
    }
}
BENCHMARK(BM_FindDataMinMax1M)->Unit(benchmark::kMillisecond);

}  // namespace
