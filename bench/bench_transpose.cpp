#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "data/array.h"
#include "data/dataset.h"
#include "data/file.h"
#include "data/filec.h"
#include "data/memory.h"
#include "data/open_file.h"
#include "data/services.h"
#include "processing/symmetrize.h"
#include "processing/transpose.h"
#include "support/data_sets.h"
#include "support/must.h"

// TD of a level-1 set of 4096 x 4096 complex points (128 MB) in memory, and of 4096 x 2048; TD at level 0 of
// a 2048 x 2048 file (32 MB) into a new file that becomes File A (File A read again, the transpose in one
// reading pass, File C closed, the new file read); TL of a 1024 x 1024 set.

namespace {

void BM_TransposeInMemory4096x4096(benchmark::State& state) {
    headerA = cdff_header{};
    kavo_bench::make_set(4096, 4096, kavo_bench::ramp_point);
    for (auto _ : state)
        if (!TD_2D()) state.SkipWithError("TD failed");
    state.SetBytesProcessed(state.iterations() * int64_t{4096} * 4096 * 8);
    free_arrayed_data();
    set_arrayed_level(LEVEL_NONE);
}
BENCHMARK(BM_TransposeInMemory4096x4096)->Unit(benchmark::kMillisecond);

// Not square: the transposed table is a new one, 64 MB allocated and filled each time.
void BM_TransposeInMemory4096x2048(benchmark::State& state) {
    headerA = cdff_header{};
    kavo_bench::make_set(4096, 2048, kavo_bench::ramp_point);
    for (auto _ : state)
        if (!TD_2D()) state.SkipWithError("TD failed");
    state.SetBytesProcessed(state.iterations() * int64_t{4096} * 2048 * 8);
    free_arrayed_data();
    set_arrayed_level(LEVEL_NONE);
}
BENCHMARK(BM_TransposeInMemory4096x2048)->Unit(benchmark::kMillisecond);

void BM_TransposeFile2048x2048(benchmark::State& state) {
    constexpr int N = 2048;
    const auto dir = kavo_bench::scratch_dir("transpose");
    const std::string file = (dir / "a.dat").string();
    headerA = cdff_header{};
    kavo_bench::make_set(N, N, kavo_bench::ramp_point);
    headerA.set_process_type("1D");
    set_header_type(1);
    if (!write_MD_file(nullptr, file.c_str()) || !FileRead(nullptr, file.c_str())) {
        state.SkipWithError("could not make File A");
        return;
    }
    remember_file_A_name(file.c_str());
    // Opened as a file is opened: unchanged. FileRead alone leaves the flag as the last pass (or
    // benchmark) left it, and TD in a macro refuses to drop changes not saved.
    data_modified = 0;
    if (get_arrayed_level() != LEVEL_NONE) must(exit_arrayed_mode(nullptr));
    macro_running = 1;
    long turn = 0;
    for (auto _ : state) {
        // Each transpose goes to the file that is not File A now.
        const std::string out = (dir / (turn++ % 2 ? "a.dat" : "b.dat")).string();
        std::snprintf(fileC_name, sizeof fileC_name, "%s", out.c_str());
        if (const outcome done = do_TD(nullptr, fileA_name, TD_DIM2); !done) {
            state.SkipWithError(("TD failed: " + done.reason()).c_str());
            break;
        }
        // TD marks the set it read back as changed; what it read is the new File A as it is on
        // disk, which the next pass transposes as a file just opened.
        data_modified = 0;
    }
    macro_running = 0;
    state.SetBytesProcessed(state.iterations() * int64_t{N} * N * 8);
    free_arrayed_data();
    set_arrayed_level(LEVEL_NONE);
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_TransposeFile2048x2048)->Unit(benchmark::kMillisecond);

void BM_Tilt1024x1024(benchmark::State& state) {
    headerA = cdff_header{};
    kavo_bench::make_set(1024, 1024, kavo_bench::ramp_point);
    for (auto _ : state) tilt_slices(1, 1.37);
    state.SetBytesProcessed(state.iterations() * int64_t{1024} * 1024 * 8);
    free_arrayed_data();
    set_arrayed_level(LEVEL_NONE);
}
BENCHMARK(BM_Tilt1024x1024)->Unit(benchmark::kMillisecond);

}  // namespace
