// The program's road for a JCAMP-DX file beside the import library's: the same 1M-point spectrum
// (DIF/DUP text, 2.9 MB) imported by a batch run's IM (translation, native file, File A read back
// from it) and converted by the library as a host opens it (dlopen, named by its keyword). Goal:
// the program's road within 1.5x of the library's. The program's road also makes File A, 8 MB of
// memory the library's conversion never touches: /1 gives each pass fresh pages. Run side by side:
// `bench_shell_import_jcamp --benchmark_enable_random_interleaving=true --benchmark_repetitions=8`.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "data/dataset.h"
#include "data/slice.h"
#include "platform/headless.h"
#include "shell/macros.h"
#include "shell/main_window.h"
#include "support/jcamp_text.h"
#include "support/morvex_library.h"
#include "support/process_usage.h"
#include "support/program_folder.h"

namespace {

namespace fs = std::filesystem;

constexpr size_t POINTS = size_t{1} << 20;

// The spectrum and a scratch folder for the library, removed afterwards.
struct jcamp_set {
    fs::path root = fs::temp_directory_path() / ("kavo-bench-jcamp-im-" + std::to_string(::getpid()));
    jcamp_set() {
        fs::create_directories(root / "tmp");
        jcamp_text::write_spectrum(root / "spectrum.dx", POINTS);
    }
    ~jcamp_set() {
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    std::string input() const { return (root / "spectrum.dx").string(); }
};

void BM_ProgramImJcamp1M(benchmark::State& state) {
    const jcamp_set set;
    kavo_bench::program_folder folder;
    kavo_bench::start_program();
    const std::string macro = (set.root / "im.mac").string();
    if (std::FILE* f = std::fopen(macro.c_str(), "wb")) {
        std::fprintf(f, "KAVOMACRO\r\nSET TWO_LETTERED_COMMANDS OFF\r\nIM %s,\r\nEND\r\n",
                     set.input().c_str());
        std::fclose(f);
    }
    process_usage usage(state);
    for (auto _ : state) {
        // File A of the pass before given back (untimed); with the argument 1 the heap's free pages
        // too, so that the pass touches fresh memory as a batch run's first import does (each page
        // a fault), with 0 it reuses what the pass before gave back, as imports in a session do.
        usage.untimed([fresh = state.range(0) == 1] {
            free_arrayed_data();
            set_arrayed_level(LEVEL_NONE);
            if (fresh) malloc_trim(0);
        });
        run_macro(hWndMain, macro.c_str());
        headless::pump(100000000);
        if (macro_running || headerA.points[0] != static_cast<int32_t>(POINTS))
            state.SkipWithError("the import did not end with the spectrum read");
    }
    state.SetItemsProcessed(state.iterations() * int64_t(POINTS));
    kavo_bench::stop_program();
}
BENCHMARK(BM_ProgramImJcamp1M)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

void BM_MorvexJcamp1M(benchmark::State& state) {
    const opened_library library(state);
    if (!library.convert) return;
    const jcamp_set set;
    const std::string temp = (set.root / "tmp/KAVOFILE.TMP").string();
    process_usage usage(state);
    for (auto _ : state) {
        char in[512], out[512], msg[700];
        std::snprintf(in, sizeof in, "%s", set.input().c_str());
        std::snprintf(out, sizeof out, "%s", (set.root / "out.cdf").c_str());
        if (library.convert(nullptr, in, out, temp.c_str(), 0, "JCAMP", msg, 1, 0) != 67)
            state.SkipWithError(msg);
    }
    state.SetItemsProcessed(state.iterations() * int64_t(POINTS));
}
BENCHMARK(BM_MorvexJcamp1M)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

}  // namespace
