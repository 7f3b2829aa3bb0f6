#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "data/dataset.h"
#include "data/memory.h"
#include "data/path_util.h"
#include "data/undo.h"
#include "support/data_sets.h"

// The undo step the interpreter takes before every typed command: a level-1 set of 1024 slices of
// 4096 complex points (32 MB) saved into the ring (argument: the header type), and read back.

namespace {

constexpr int POINTS = 4096;
constexpr int SLICES = 1024;

std::filesystem::path bench_dir() {
    return kavo_bench::scratch_dir("undo");
}

void make_data_set(int type) {
    std::snprintf(temp_file_path, PATH_SIZE, "%s", (bench_dir() / "KAVOFILE.TMP").c_str());
    headerA = cdff_header{};
    headerA.hdr_type = type;
    kavo_bench::make_set(POINTS, SLICES, kavo_bench::ramp_point);
    set_undo(1);
}

void done(benchmark::State& state) {
    state.SetBytesProcessed(state.iterations() * int64_t{POINTS} * SLICES * 8);
    delete_undo_files();
    std::filesystem::remove_all(bench_dir());
}

void BM_SaveUndo32MB(benchmark::State& state) {
    make_data_set(static_cast<int>(state.range(0)));
    for (auto _ : state)
        if (!save_undo(nullptr)) state.SkipWithError("save failed");
    done(state);
}
BENCHMARK(BM_SaveUndo32MB)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);

void BM_RestoreUndo32MB(benchmark::State& state) {
    make_data_set(1);
    for (auto _ : state) {
        state.PauseTiming();
        if (!save_undo(nullptr)) state.SkipWithError("save failed");
        state.ResumeTiming();
        if (!restore_undo(nullptr)) state.SkipWithError("restore failed");
    }
    done(state);
}
BENCHMARK(BM_RestoreUndo32MB)->Unit(benchmark::kMillisecond);

}  // namespace
