#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "data/dataset.h"
#include "data/export_file.h"
#include "data/jcamp_export.h"
#include "data/slice.h"

// E6 of a 2D spectrum held in memory (level 1): the text header and a real and an imaginary page
// for every slice, each value an integer of thousandths.

namespace {

struct spectrum_2d {
    std::filesystem::path dir;
    spectrum_2d(int points, int slices) {
        dir = std::filesystem::temp_directory_path() / ("kavo-bench-e6-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        cvmxSlices = alloc_cvmx(slices, points);
        for (int s = 0; s < slices; ++s)
            for (int k = 0; k < points; ++k)
                cvmxSlices[s][k] = {1.0e5f * std::sin(0.01f * k + s), 3.0e4f * std::cos(0.02f * k - s)};
        set_arrayed_level(LEVEL_COMPLEX);
        show.cvNMRdata = cvmxSlices[0];
        headerA.points[0] = points;
        headerA.points[1] = slices;
        headerA.points[2] = headerA.points[3] = 1;
        headerA.domain[0] = headerA.domain[1] = 1;
        headerA.frequency[0] = headerA.frequency[1] = 400.13f;
        headerA.sweep_width[0] = headerA.sweep_width[1] = 8000.0f;
        set_export_filename((dir / "out.dx").c_str());
    }
    ~spectrum_2d() {
        free_arrayed_data();
        std::filesystem::remove_all(dir);
    }
};

}  // namespace

// 512 slices of 2048 complex points: 2M values (target < 2 s).
static void BM_ExportJcampNtuples2MValues(benchmark::State& state) {
    spectrum_2d set(2048, 512);
    for (auto _ : state)
        if (!export_jcamp_full(nullptr).ok()) state.SkipWithError("E6 failed");
    state.SetItemsProcessed(state.iterations() * int64_t(2 * 2048 * 512));
}
BENCHMARK(BM_ExportJcampNtuples2MValues)->Unit(benchmark::kMillisecond);
