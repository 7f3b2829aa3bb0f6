#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "import/import_formats.h"
#include "import/tranauto.h"
#include "support/jcamp_text.h"
#include "support/morvex_library.h"
#include "support/process_usage.h"

namespace fs = std::filesystem;

namespace {

// An XWinNMR 2D data set in a temporary folder: set/1/ser of 1024 rows of 4096 complex points
// (8192 words, 32 MB), acqus and acqu2s.
struct ser_set {
    fs::path root;
    ser_set() {
        root = fs::temp_directory_path() / ("kavo-bench-morvex-" + std::to_string(::getpid()));
        fs::create_directories(root / "set/1");
        fs::create_directories(root / "tmp");
        const std::string title = "##TITLE= Parameter file, XWIN-NMR\t\tVersion 3.5\r\n";
        std::ofstream(root / "set/1/acqus")
            << title << "##$TD= 8192\r\n##$SFO1= 600.13\r\n##$SW_h= 12000\r\n";
        std::ofstream(root / "set/1/acqu2s")
            << title << "##$TD= 1024\r\n##$SFO1= 150.9\r\n##$SW_h= 25000\r\n";
        std::ofstream ser(root / "set/1/ser", std::ios::binary);
        std::vector<int32_t> row(8192);
        for (int r = 0; r < 1024; ++r) {
            for (size_t i = 0; i < row.size(); ++i)
                row[i] = static_cast<int32_t>((r * 7919 + i * 31) % 200001) - 100000;
            ser.write(reinterpret_cast<const char*>(row.data()),
                      static_cast<std::streamsize>(row.size() * 4));
        }
    }
    ~ser_set() { fs::remove_all(root); }
};

}  // namespace

// One conversion through the library as a host calls it, the format named by its keyword: the
// parameters, the samples into the scratch files, the library's header and the merged 32 MB of
// complex points (warm cache).
static void BM_MorvexConvert4096x1024(benchmark::State& state) {
    const opened_library library(state);
    const cdff_main_fn convert = library.convert;
    if (!convert) return;
    ser_set set;
    const std::string temp = (set.root / "tmp/KAVOFILE.TMP").string();
    for (auto _ : state) {
        char in[512], out[512], msg[700];
        std::snprintf(in, sizeof in, "%s", (set.root / "set/1/ser").c_str());
        std::snprintf(out, sizeof out, "%s", (set.root / "out.cdf").c_str());
        if (convert(nullptr, in, out, temp.c_str(), 0, "XWINNMR", msg, 1, 0) != 68) state.SkipWithError(msg);
    }
    state.SetBytesProcessed(state.iterations() * int64_t{1024} * 4096 * 8);
}
BENCHMARK(BM_MorvexConvert4096x1024)->Unit(benchmark::kMillisecond);

// A file no format claims, 1 GB of zeros (sparse: no disk is written), refused by the library
// after a bounded read of it (target < 1 s).
static void BM_MorvexRefusesZeros1GB(benchmark::State& state) {
    const opened_library library(state);
    const cdff_main_fn convert = library.convert;
    if (!convert) return;
    const fs::path root = fs::temp_directory_path() / ("kavo-bench-zeros-" + std::to_string(::getpid()));
    fs::create_directories(root);
    std::ofstream(root / "zeros.dat").close();
    fs::resize_file(root / "zeros.dat", uintmax_t{1} << 30);
    const std::string temp = (root / "KAVOFILE.TMP").string();
    for (auto _ : state) {
        char in[512], out[512], msg[700] = "";
        std::snprintf(in, sizeof in, "%s", (root / "zeros.dat").c_str());
        std::snprintf(out, sizeof out, "%s", (root / "out.cdf").c_str());
        if (convert(nullptr, in, out, temp.c_str(), 0, "", msg, 1, 0) != 0)
            state.SkipWithError("it was claimed");
    }
    fs::remove_all(root);
}
BENCHMARK(BM_MorvexRefusesZeros1GB)->Unit(benchmark::kMillisecond);

namespace {

constexpr size_t JCAMP_POINTS = size_t{1} << 20;

struct jcamp_set {
    fs::path root;
    jcamp_set() {
        root = fs::temp_directory_path() / ("kavo-bench-jcamp-roads-" + std::to_string(::getpid()));
        fs::create_directories(root / "tmp");
        jcamp_text::write_spectrum(root / "spectrum.dx", JCAMP_POINTS);
    }
    ~jcamp_set() { fs::remove_all(root); }
    std::string temp() const { return (root / "tmp/KAVOFILE.TMP").string(); }
};

}  // namespace

// The same 1M-point JCAMP-DX file (DIF/DUP text, 2.9 MB) imported by the program's road (its import
// driver, as IM calls it) and by the library's (opened with dlopen, named by its keyword): labels,
// the ordinates decoded into the scratch files, the reversal of a rising table, the native file.
// Goal: the program within 1.5x of the library. Run the two side by side:
// `bench_morvex --benchmark_filter=Jcamp --benchmark_enable_random_interleaving=true
// --benchmark_repetitions=8`.
static void BM_ProgramImportJcamp1M(benchmark::State& state) {
    const jcamp_set set;
    process_usage usage(state);
    for (auto _ : state) {
        char in[IMPORT_PATH_SIZE], out[IMPORT_PATH_SIZE], msg[IMPORT_MESSAGE_SIZE];
        std::snprintf(in, sizeof in, "%s", (set.root / "spectrum.dx").c_str());
        std::snprintf(out, sizeof out, "%s", (set.root / "out.cdf").c_str());
        if (cdff_main_handing_rows(nullptr, in, out, set.temp().c_str(), "JCAMP", msg, 1, 0) != CODE_JCAMP)
            state.SkipWithError(msg);
    }
    state.SetItemsProcessed(state.iterations() * int64_t(JCAMP_POINTS));
}
BENCHMARK(BM_ProgramImportJcamp1M)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

static void BM_MorvexConvertJcamp1M(benchmark::State& state) {
    const opened_library library(state);
    const cdff_main_fn convert = library.convert;
    if (!convert) return;
    const jcamp_set set;
    process_usage usage(state);
    for (auto _ : state) {
        char in[512], out[512], msg[700];
        std::snprintf(in, sizeof in, "%s", (set.root / "spectrum.dx").c_str());
        std::snprintf(out, sizeof out, "%s", (set.root / "out.cdf").c_str());
        if (convert(nullptr, in, out, set.temp().c_str(), 0, "JCAMP", msg, 1, 0) != 67)
            state.SkipWithError(msg);
    }
    state.SetItemsProcessed(state.iterations() * int64_t(JCAMP_POINTS));
}
BENCHMARK(BM_MorvexConvertJcamp1M)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
