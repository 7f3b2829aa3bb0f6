// Foreign enhanced metafiles decoded and played into a window-sized image (1200 x 800): a
// 2048 x 2048 bitmap of one-pixel runs stretched over the picture, 1,000 spectrum traces of 16,000
// points (polylines), one trace of 2,000,000 lines and 70,000 pens each drawing one line. Each pass decodes
// the file and plays it.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/dc_devices.h"
#include "platform/metafile.h"
#include "support/foreign_emf.h"

namespace {

using namespace kavo_bench;

void play(benchmark::State& state, const std::vector<std::uint8_t>& file) {
    std::unique_ptr<DC> image = create_memory_dc(W, H);
    for (auto _ : state) {
        metafile_picture picture;
        if (!decode_metafile(file.data(), file.size(), &picture)) {
            state.SkipWithError("not decoded");
            return;
        }
        play_metafile(picture, *image, dc_rect{0, 0, W, H});
        state.counters["records"] = double(picture.records.size());
    }
}

void BM_PlayStretchedBitmap(benchmark::State& state) {
    play(state, stretched_bitmap());
}
void BM_PlayLongPolylines(benchmark::State& state) {
    play(state, long_polylines());
}
void BM_PlayManyLines(benchmark::State& state) {
    play(state, many_lines());
}
void BM_PlayManyPens(benchmark::State& state) {
    play(state, many_pens());
}
BENCHMARK(BM_PlayStretchedBitmap)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PlayLongPolylines)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PlayManyLines)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PlayManyPens)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
