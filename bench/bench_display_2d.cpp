// The 2D display of a 1024 x 1024 real plane into a 1200 x 800 plot: the intensity map and the
// contour plot with ten levels of both signs, from slices in memory (level 1) and from slices read
// from the file at each paint (level 0, warm page cache).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "analysis/settings.h"
#include "data/dataset.h"
#include "data/file.h"
#include "data/memory.h"
#include "data/outcome.h"
#include "data/slice.h"
#include "data/view_range.h"
#include "display/display_2d.h"
#include "display/fonts.h"
#include "display/ip_levels.h"
#include "display/mapping.h"
#include "display/pens.h"
#include "display/projections.h"
#include "display/text_metrics.h"
#include "display/view_context.h"
#include "platform/dc_devices.h"
#include "platform/headless.h"
#include "support/data_sets.h"
#include "support/must.h"

namespace {

constexpr int N = 1024;
constexpr int WIDTH = 1200, HEIGHT = 800;

// The plane at level 1 (or, with `on_disk`, written to a file and read back at level 0), the
// pens and fonts made, the margins at 0 so that the plot is the whole 1200 x 800.
struct plane_fixture {
    explicit plane_fixture(bool on_disk) {
        headless::start_application();
        init_fonts();
        create_pens(1);
        kavo_bench::load_cosy_like_plane(N);
        show.display_layout = 1;
        if (on_disk) {
            file = (std::filesystem::temp_directory_path() / "kavo_bench_plane.nmr").string();
            if (!write_MD_file(nullptr, file.c_str())) failure = "could not write " + file;
            free_arrayed_data();
            set_arrayed_level(LEVEL_NONE);
            if (failure.empty()) {
                if (const outcome read = FileRead(nullptr, file.c_str()); !read)
                    failure = "could not read " + file + ": " + read.reason();
            }
            std::snprintf(fileA_name, PATH_SIZE, "%s", file.c_str());
        }
        MH = 5.0f;
        for (auto setter : {set_left_2D_margin, set_right_2D_margin, set_top_2D_margin, set_bottom_2D_margin})
            setter(0.0f);
        image = create_memory_dc(WIDTH, HEIGHT + 200);
        select_axis_font(*image);
        set_2D_display(1);
    }
    ~plane_fixture() {
        set_2D_display(0);
        show.cvNMRdata = nullptr;
        free_arrayed_data();
        set_arrayed_level(LEVEL_NONE);
        if (!file.empty()) std::filesystem::remove(file);
        delete_pens();
        delete_fonts();
    }
    void paint() { paint_2D(view(), nullptr, *image, WIDTH, HEIGHT + 4 * line_height); }

    std::string file;
    // Why the plane could not be made (the set not written or not read back); empty when it was.
    std::string failure;
    std::unique_ptr<DC> image;
};

void run(benchmark::State& state, bool on_disk, int contour, float mh = 5.0f) {
    plane_fixture f(on_disk);
    // A set that was not read back would be timed as a plot of nothing.
    if (!f.failure.empty()) {
        state.SkipWithError(f.failure.c_str());
        return;
    }
    MH = mh;
    set_2D_contour_mode(contour);
    set_contour_sign(0);
    for (auto _ : state) f.paint();
    const dc_rect plot = *get_2D_plot_rect();
    state.counters["plot_w"] = plot.width();
    state.counters["plot_h"] = plot.height();
    benchmark::DoNotOptimize(f.image->get_pixel(10, 10));
}

// Target <= 50 ms.
void BM_IntensityMap1024x1024(benchmark::State& state) {
    run(state, false, 0);
}
BENCHMARK(BM_IntensityMap1024x1024)->Unit(benchmark::kMillisecond);

// The worst case: levels so low that every pixel of the plot is painted.
void BM_IntensityMap1024x1024EveryPixel(benchmark::State& state) {
    run(state, false, 0, 1e-6f);
}
BENCHMARK(BM_IntensityMap1024x1024EveryPixel)->Unit(benchmark::kMillisecond);

// Target <= 300 ms.
void BM_ContourPlot1024x1024(benchmark::State& state) {
    run(state, false, 1);
}
BENCHMARK(BM_ContourPlot1024x1024)->Unit(benchmark::kMillisecond);

// Level 0, target <= 300 ms.
void BM_IntensityMap1024x1024OnDisk(benchmark::State& state) {
    run(state, true, 0);
}
BENCHMARK(BM_IntensityMap1024x1024OnDisk)->Unit(benchmark::kMillisecond);

void BM_ContourPlot1024x1024OnDisk(benchmark::State& state) {
    run(state, true, 1);
}
BENCHMARK(BM_ContourPlot1024x1024OnDisk)->Unit(benchmark::kMillisecond);

// The skylines of a 1024-slice plane of 4096 points (level 1): the top one keeps the largest
// value of each point, the left one of each slice. Target <= 20 ms.
void run_skyline(benchmark::State& state, projection_edge edge) {
    headerA = cdff_header{};
    headerA.points[0] = 4096;
    headerA.points[1] = 1024;
    headerA.points[2] = headerA.points[3] = 1;
    cvmxSlices = alloc_cvmx(1024, 4096);
    for (int s = 0; s < 1024; ++s)
        for (int k = 0; k < 4096; ++k) cvmxSlices[s][k] = {kavo_bench::cosy_like_value(s % N, k % N), 0.0f};
    set_arrayed_level(LEVEL_COMPLEX);
    show.cvNMRdata = cvmxSlices[0];
    for (auto _ : state) benchmark::DoNotOptimize(compute_projection(edge));
    reset_projections_state();
    show.cvNMRdata = nullptr;
    free_arrayed_data();
    set_arrayed_level(LEVEL_NONE);
}

void BM_TopSkyline1024x4096(benchmark::State& state) {
    run_skyline(state, EDGE_TOP);
}
BENCHMARK(BM_TopSkyline1024x4096)->Unit(benchmark::kMillisecond);

void BM_LeftSkyline1024x4096(benchmark::State& state) {
    run_skyline(state, EDGE_LEFT);
}
BENCHMARK(BM_LeftSkyline1024x4096)->Unit(benchmark::kMillisecond);

}  // namespace
