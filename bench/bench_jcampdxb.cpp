#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "data/cmdlog.h"
#include "data/jcampdxb.h"

// Writing and reading one type-3 header with a command log of 0, 1,000 and 10,000 lines (the log
// is copied into every type-3 save, undo included, and read back when the file is opened).

namespace {

std::filesystem::path bench_dir() {
    const auto dir = std::filesystem::temp_directory_path() / ("kavo-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    return dir;
}

cdff_header sample_header() {
    cdff_header h;
    std::strcpy(h.comment, "benchmark sample");
    std::strcpy(h.nucleus[0], "1H");
    std::strcpy(h.process_type, "2D_TPPI");
    h.points[0] = 2048;
    h.points[1] = 256;
    h.points[2] = h.points[3] = 1;
    h.frequency[0] = 400.13f;
    h.sweep_width[0] = 5000.0f;
    for (int i = 0; i < 64; ++i) h.d1_list[i] = 0.01f * i;
    return h;
}

// Logging on with `lines` command lines in the scratch log (none open for 0).
void prepare_log(int lines) {
    set_command_logging(0);
    if (lines == 0) return;
    std::strcpy(temp_file_path, (bench_dir() / "KAVOFILE.TMP").c_str());
    set_command_logging(1);
    open_command_log();
    for (int i = 0; i < lines; ++i) log_text("PhaseCorrect 12.5 -30.25 0");
}

void BM_WriteHeader(benchmark::State& state) {
    prepare_log(static_cast<int>(state.range(0)));
    cdff_header h = sample_header();
    std::FILE* f = std::fopen((bench_dir() / "w.dx").c_str(), "w+b");
    for (auto _ : state) {
        std::rewind(f);
        benchmark::DoNotOptimize(write_JCAMPDXB_header(nullptr, f, h, 1, 1));
        std::fflush(f);
    }
    std::fclose(f);
    set_command_logging(0);
}
BENCHMARK(BM_WriteHeader)->Arg(0)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Recognition and header reading; with a log the section replaces the scratch log each time.
void BM_ReadHeader(benchmark::State& state) {
    prepare_log(static_cast<int>(state.range(0)));
    cdff_header h = sample_header();
    const std::string path = (bench_dir() / "r.dx").string();
    std::FILE* out = std::fopen(path.c_str(), "wb");
    write_JCAMPDXB_header(nullptr, out, h, 1, 1);
    std::fclose(out);
    set_cmd_log_reload(1);
    std::FILE* f = std::fopen(path.c_str(), "rb");
    for (auto _ : state) {
        cdff_header back;
        benchmark::DoNotOptimize(JCAMPDXB_test(f));
        benchmark::DoNotOptimize(read_JCAMPDXB_header(f, back));
    }
    std::fclose(f);
    set_cmd_log_reload(0);
    set_command_logging(0);
}
BENCHMARK(BM_ReadHeader)->Arg(0)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
