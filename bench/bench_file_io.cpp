/*
 * Times whole-set file writes and reads through shared global state: both benchmarks build the set
 * in memory, then choose the file's byte order. The read benchmark writes its own file first, so
 * it can run alone, and removes the scratch folder afterwards.
 */
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "data/dataset.h"
#include "data/file.h"
#include "data/memory.h"
#include "support/data_sets.h"

// A 2D set of 1024 slices of 2048 complex points (16 MB) written whole and read back whole at the
// Complex Arrayed level, in machine byte order (argument 1) and byte-reversed (argument 2).

namespace {

constexpr int POINTS = 2048;
constexpr int SLICES = 1024;

std::string bench_file() {
    return (kavo_bench::scratch_dir("io") / "set.dat").string();
}

void make_data_set() {
    headerA = cdff_header{};
    kavo_bench::make_set(POINTS, SLICES, kavo_bench::ramp_point);
    set_header_type(2);
}

void BM_WriteWholeSet(benchmark::State& state) {
    make_data_set();
    set_output_byte_order(static_cast<int>(state.range(0)));
    for (auto _ : state)
        if (!write_MD_file(nullptr, bench_file().c_str())) state.SkipWithError("write failed");
    // One pass counts 2048 * 1024 points of 8 bytes, 16,777,216 bytes.
    state.SetBytesProcessed(state.iterations() * int64_t{POINTS} * SLICES * 8);
}
BENCHMARK(BM_WriteWholeSet)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_ReadWholeSet(benchmark::State& state) {
    make_data_set();
    set_output_byte_order(static_cast<int>(state.range(0)));
    write_MD_file(nullptr, bench_file().c_str());
    // The layout is filled in here and handed to the reader, so the timed loop covers open, data
    // read and close.
    cdff_header layout = headerA;
    layout.hdr_type = 2;
    layout.header_length = 1024;
    // Argument 2 wrote reversed bytes, so the native flag is 0 for the read; it is global and goes
    // back to 1 after the loop.
    set_native_order(state.range(0) == 2 ? 0 : 1);
    for (auto _ : state) {
        std::FILE* f = std::fopen(bench_file().c_str(), "rb");
        if (!f || !read_data_from_file(f, layout)) state.SkipWithError("read failed");
        if (f) std::fclose(f);
    }
    set_native_order(1);
    state.SetBytesProcessed(state.iterations() * int64_t{POINTS} * SLICES * 8);
    std::filesystem::remove_all(std::filesystem::path(bench_file()).parent_path());
}
BENCHMARK(BM_ReadWholeSet)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace
