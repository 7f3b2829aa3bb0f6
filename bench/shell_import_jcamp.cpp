// The program's road for a JCAMP-DX file beside the import library's: the same 1M-point spectrum
// (DIF/DUP text, 2.9 MB) imported by a batch run's IM (translation, native file, File A taken from
// the rows the output stage wrote) and converted by the library as a host opens it (dlopen, named
// by its keyword). Goal: the program's road within 1.5x of the library's. The program's road also
// makes File A, 8 MB of memory the library's conversion never touches: /1 gives each pass fresh
// pages, and BM_FreshImBesideMorvex runs both in fresh memory, one after the other in each pass,
// and gives the ratio. Run side by side:
// `bench_shell_import_jcamp --benchmark_enable_random_interleaving=true --benchmark_repetitions=8`.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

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

// The batch macro that imports the spectrum, beside it.
std::string import_macro(const jcamp_set& set) {
    const std::string macro = (set.root / "im.mac").string();
    if (std::FILE* f = std::fopen(macro.c_str(), "wb")) {
        std::fprintf(f, "KAVOMACRO\r\nSET TWO_LETTERED_COMMANDS OFF\r\nIM %s,\r\nEND\r\n",
                     set.input().c_str());
        std::fclose(f);
    }
    return macro;
}

// File A of the pass before given back; `fresh`: the heap's free pages too, so that what follows
// touches fresh memory as a batch run's first import does (each page a fault).
void give_back_file_A(bool fresh) {
    free_arrayed_data();
    set_arrayed_level(LEVEL_NONE);
    if (fresh) malloc_trim(0);
}

// The macro run to its end; false when it did not end with the spectrum read.
bool run_import_macro(const std::string& macro) {
    run_macro(hWndMain, macro.c_str());
    headless::pump(100000000);
    return !macro_running && headerA.points[0] == static_cast<int32_t>(POINTS);
}

// The library's conversion of the set; false, with the library's text in `msg`, when it failed.
bool library_converts(const opened_library& library, const jcamp_set& set, char (&msg)[700]) {
    const std::string temp = (set.root / "tmp/KAVOFILE.TMP").string();
    char in[512], out[512];
    std::snprintf(in, sizeof in, "%s", set.input().c_str());
    std::snprintf(out, sizeof out, "%s", (set.root / "out.cdf").c_str());
    return library.convert(nullptr, in, out, temp.c_str(), 0, "JCAMP", msg, 1, 0) == 67;
}

void BM_ProgramImJcamp1M(benchmark::State& state) {
    const jcamp_set set;
    kavo_bench::program_folder folder;
    kavo_bench::start_program();
    const std::string macro = import_macro(set);
    process_usage usage(state);
    for (auto _ : state) {
        // Untimed: with the argument 1 the pass touches fresh memory, with 0 it reuses what the pass
        // before gave back, as imports in a session do.
        usage.untimed([fresh = state.range(0) == 1] { give_back_file_A(fresh); });
        if (!run_import_macro(macro)) state.SkipWithError("the import did not end with the spectrum read");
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
    process_usage usage(state);
    for (auto _ : state) {
        char msg[700];
        if (!library_converts(library, set, msg)) state.SkipWithError(msg);
    }
    state.SetItemsProcessed(state.iterations() * int64_t(POINTS));
}
BENCHMARK(BM_MorvexJcamp1M)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

// One side of the pair: wall and processor time and page faults of each of its runs.
struct side {
    std::vector<double> wall_ms, cpu_ms, faults;
    template <class Work>
    bool run(Work work) {
        const auto ms = [](const timeval& t) {
            return static_cast<double>(t.tv_sec) * 1e3 + t.tv_usec / 1e3;
        };
        rusage before{}, after{};
        getrusage(RUSAGE_SELF, &before);
        const auto start = std::chrono::steady_clock::now();
        const bool ok = work();
        const auto end = std::chrono::steady_clock::now();
        getrusage(RUSAGE_SELF, &after);
        wall_ms.push_back(std::chrono::duration<double, std::milli>(end - start).count());
        cpu_ms.push_back(ms(after.ru_utime) + ms(after.ru_stime) - ms(before.ru_utime) - ms(before.ru_stime));
        faults.push_back(static_cast<double>(after.ru_minflt - before.ru_minflt));
        return ok;
    }
};

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t h = v.size() / 2;
    return v.size() % 2 ? v[h] : (v[h - 1] + v[h]) / 2;
}

// The pair: in each pass the program's road and the library's conversion, the one that goes first
// turned every pass. The program's road starts after the heap's free pages went back to the system
// (fresh memory, as the first import of a run meets it); the library's with the argument 1 too (as
// a host's first conversion), with 0 in the memory the pass left (as a host's later conversions,
// which fault no page). A pass's time is the two together; the counters give the medians of each
// side and of the passes' ratios (program / library) of wall and processor time.
void BM_FreshImBesideMorvex(benchmark::State& state) {
    const opened_library library(state);
    if (!library.convert) return;
    const jcamp_set set;
    kavo_bench::program_folder folder;
    kavo_bench::start_program();
    const std::string macro = import_macro(set);
    side program, morvex;
    std::vector<double> ratios, cpu_ratios;
    bool program_first = true;
    for (auto _ : state) {
        double pass_ms = 0;
        for (int turn = 0; turn < 2; ++turn) {
            const bool program_turn = (turn == 0) == program_first;
            give_back_file_A(program_turn || state.range(0) == 1);
            char msg[700] = "";
            const bool ok = program_turn ? program.run([&] { return run_import_macro(macro); })
                                         : morvex.run([&] { return library_converts(library, set, msg); });
            if (!ok)
                state.SkipWithError(program_turn ? "the import did not end with the spectrum read" : msg);
            pass_ms += (program_turn ? program : morvex).wall_ms.back();
        }
        program_first = !program_first;
        ratios.push_back(program.wall_ms.back() / morvex.wall_ms.back());
        cpu_ratios.push_back(program.cpu_ms.back() / std::max(morvex.cpu_ms.back(), 1e-3));
        state.SetIterationTime(pass_ms / 1e3);
    }
    state.counters["program_ms"] = median(program.wall_ms);
    state.counters["morvex_ms"] = median(morvex.wall_ms);
    state.counters["program_cpu_ms"] = median(program.cpu_ms);
    state.counters["morvex_cpu_ms"] = median(morvex.cpu_ms);
    state.counters["program_faults"] = median(program.faults);
    state.counters["morvex_faults"] = median(morvex.faults);
    state.counters["ratio"] = median(ratios);
    state.counters["cpu_ratio"] = median(cpu_ratios);
    kavo_bench::stop_program();
}
BENCHMARK(BM_FreshImBesideMorvex)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->MinTime(2.0);

}  // namespace
