#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "data/array.h"
#include "data/dataset.h"
#include "data/file.h"
#include "data/memory.h"
#include "support/data_sets.h"
#include "support/must.h"

// ARRAY on of a 2D set of 1024 slices of 4096 complex points (32 MB, header type 1 with its count
// words): File A read afresh into a Complex Arrayed table. Leaving the level again is not timed.

namespace {

constexpr int POINTS = 4096;
constexpr int SLICES = 1024;

std::string bench_file() {
    return (kavo_bench::scratch_dir("array") / "set.dat").string();
}

// File A written and read back: empty when it was, else why not.
std::string make_fileA() {
    headerA = cdff_header{};
    kavo_bench::make_set(POINTS, SLICES, kavo_bench::ramp_point);
    set_header_type(1);
    const std::string file = bench_file();
    if (!write_MD_file(nullptr, file.c_str())) return "could not write " + file;
    set_arrayed_level(LEVEL_NONE);
    std::snprintf(fileA_name, sizeof fileA_name, "%s", file.c_str());
    const outcome read = FileRead(nullptr, fileA_name);
    return read ? std::string() : "could not read File A: " + read.reason();
}

void BM_ArrayOn4096x1024(benchmark::State& state) {
    if (const std::string why = make_fileA(); !why.empty()) {
        state.SkipWithError(why.c_str());
        return;
    }
    for (auto _ : state) {
        if (!enter_complex_arrayed(nullptr)) state.SkipWithError("ARRAY on failed");
        state.PauseTiming();
        must(exit_arrayed_mode(nullptr));
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * int64_t{POINTS} * SLICES * 8);
    std::filesystem::remove_all(std::filesystem::path(bench_file()).parent_path());
}
BENCHMARK(BM_ArrayOn4096x1024)->Unit(benchmark::kMillisecond);

}  // namespace
