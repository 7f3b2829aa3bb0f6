// The image display of a 1024 x 1024 real plane (level 1) into a 600 x 600 picture, one pixel
// row written at a time.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "data/dataset.h"
#include "data/memory.h"
#include "data/slice.h"
#include "data/view_range.h"
#include "display/fonts.h"
#include "display/image_display.h"
#include "display/mapping.h"
#include "display/pens.h"
#include "display/text_metrics.h"
#include "display/view_context.h"
#include "platform/dc_devices.h"
#include "support/data_sets.h"
#include "support/display_session.h"

namespace {

constexpr long N = 1024;
constexpr int WIDTH = 1000, HEIGHT = 900;  // 20 % and 10 % margins leave a square picture of 600

// A phantom: a bright disc with two darker discs inside, over a weak ramp.
fcomplex phantom_point(long k, long s) {
    const auto inside = [&](float cx, float cy, float r) {
        const float dx = static_cast<float>(k) - cx, dy = static_cast<float>(s) - cy;
        return dx * dx + dy * dy < r * r;
    };
    float v = 100.0f * static_cast<float>(k + s) / static_cast<float>(2 * N);
    if (inside(512.0f, 512.0f, 400.0f)) v += 20000.0f;
    if (inside(400.0f, 450.0f, 90.0f)) v -= 12000.0f;
    if (inside(650.0f, 600.0f, 60.0f)) v -= 6000.0f;
    return {v, 0.0f};
}

void BM_Image1024x1024Into600x600(benchmark::State& state) {
    const kavo_bench::display_session session;
    kavo_bench::make_set(N, N, phantom_point);
    headerA.domain[0] = 0;
    slice_index = 0;
    show.display_layout = LAYOUT_REAL;
    find_tallest_slice(nullptr);
    set_image_scroll(10);
    set_image_options({0, 0, 1});
    std::unique_ptr<DC> image = create_memory_dc(WIDTH, HEIGHT);
    select_axis_font(*image);
    for (auto _ : state) paint_image(view(), nullptr, *image, WIDTH, HEIGHT);
    const dc_rect picture = *get_image_plot_rect();
    state.counters["picture_w"] = picture.width();
    state.counters["picture_h"] = picture.height();
    benchmark::DoNotOptimize(image->get_pixel(300, 300));
    reset_image_display();
}
BENCHMARK(BM_Image1024x1024Into600x600)->Unit(benchmark::kMillisecond);

}  // namespace
