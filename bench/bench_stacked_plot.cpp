// The stacked plot of 128 slices of 8192 points (level 1) into a 1600 x 1000 image, with and
// without the whitewash.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "data/dataset.h"
#include "data/memory.h"
#include "data/slice.h"
#include "data/view_range.h"
#include "display/fonts.h"
#include "display/mapping.h"
#include "display/pens.h"
#include "display/stacked_plot.h"
#include "display/view_context.h"
#include "platform/dc_devices.h"
#include "support/data_sets.h"
#include "support/display_session.h"

namespace {

constexpr long POINTS = 8192, SLICES = 128;
constexpr int WIDTH = 1600, HEIGHT = 1000;

// An inversion-recovery series: eight lines of their own widths whose heights go from negative
// to positive along the slices, over a little noise.
fcomplex series_point(long i, long row) {
    const float t = static_cast<float>(row) / static_cast<float>(SLICES - 1);
    float v = 0.002f * std::sin(0.37f * static_cast<float>(i) + 1.1f * static_cast<float>(row));
    for (int p = 0; p < 8; ++p) {
        const float c = 600.0f + 900.0f * static_cast<float>(p);
        const float w = 4.0f + 3.0f * static_cast<float>(p);
        const float d = (static_cast<float>(i) - c) / w;
        const float height = 1.0f - 2.0f * std::exp(-5.0f * t / (0.3f + 0.2f * static_cast<float>(p)));
        v += height / (1.0f + d * d);
    }
    return {v, 0.0f};
}

struct stack_fixture {
    stack_fixture() {
        kavo_bench::make_set(POINTS, SLICES, series_point);
        headerA.domain[0] = 1;
        slice_index = 0;
        show.display_layout = LAYOUT_REAL;
        find_tallest_slice(nullptr);
        image = create_memory_dc(WIDTH, HEIGHT);
        select_axis_font(*image);
        reset_stacked_plot();
    }
    ~stack_fixture() { reset_stacked_plot(); }
    kavo_bench::display_session session;
    std::unique_ptr<DC> image;
};

void run(benchmark::State& state, int whitewash) {
    stack_fixture f;
    set_SP_whitewash(whitewash);
    for (auto _ : state) draw_stacked_plot(view(), nullptr, *f.image, WIDTH, HEIGHT);
    // How many pixels the traces cover: the whitewash leaves fewer.
    log_pen real{};
    get_object(RealPen, &real);
    long inked = 0;
    for (int y = 0; y < HEIGHT; ++y)
        for (int x = 0; x < WIDTH; ++x) inked += f.image->get_pixel(x, y) == real.color;
    state.counters["trace_pixels"] = static_cast<double>(inked);
}

// Target <= 100 ms.
void BM_StackedPlot128x8192Whitewash(benchmark::State& state) {
    run(state, 1);
}
BENCHMARK(BM_StackedPlot128x8192Whitewash)->Unit(benchmark::kMillisecond);

void BM_StackedPlot128x8192Plain(benchmark::State& state) {
    run(state, 0);
}
BENCHMARK(BM_StackedPlot128x8192Plain)->Unit(benchmark::kMillisecond);

}  // namespace
