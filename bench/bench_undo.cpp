#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "data/dataset.h"
#include "data/memory.h"
#include "data/path_util.h"
#include "data/undo.h"

// The undo step the interpreter takes before every typed command: a level-1 set of 1024 slices of
// 4096 complex points (32 MB) saved into the ring (argument: the header type), and read back.

namespace {

constexpr int POINTS = 4096;
constexpr int SLICES = 1024;

std::filesystem::path bench_dir() {
    return std::filesystem::temp_directory_path() / ("kavo-bench-undo-" + std::to_string(::getpid()));
}

void make_data_set(int type) {
    std::filesystem::create_directories(bench_dir());
    std::snprintf(temp_file_path, PATH_SIZE, "%s", (bench_dir() / "KAVOFILE.TMP").c_str());
    free_cvmx(cvmxSlices);
    headerA = cdff_header{};
    headerA.points[0] = POINTS;
    headerA.points[1] = SLICES;
    headerA.points[2] = headerA.points[3] = 1;
    headerA.hdr_type = type;
    cvmxSlices = alloc_cvmx(SLICES, POINTS);
    for (int s = 0; s < SLICES; ++s)
        for (int k = 0; k < POINTS; ++k) cvmxSlices[s][k] = fcomplex(float(s + k), float(s - k));
    show.cvNMRdata = cvmxSlices[0];
    set_arrayed_level(LEVEL_COMPLEX);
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
