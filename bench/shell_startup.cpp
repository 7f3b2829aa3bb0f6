// The program started headless in-process from a pretend executable in a scratch folder: window
// creation up to the first idle turn of the loop, and the shut-down of a window without data.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "data/dataset.h"
#include "platform/headless.h"
#include "platform/window.h"
#include "shell/config.h"
#include "shell/startup.h"

namespace {

namespace fs = std::filesystem;

// A scratch program folder with an empty KAVO.INI; TMPDIR points into it.
class program_folder {
   public:
    program_folder() : dir_(fs::temp_directory_path() / ("kavo-bench-" + std::to_string(getpid()))) {
        if (const char* t = std::getenv("TMPDIR")) old_tmpdir_ = t;
        fs::create_directories(dir_ / "Release");
        std::FILE* ini = std::fopen((dir_ / "KAVO.INI").c_str(), "w");
        if (ini) std::fclose(ini);
        setenv("TMPDIR", dir_.c_str(), 1);
        set_executable_path_override((dir_ / "Release" / "kavo").c_str());
        setenv("QT_QPA_PLATFORM", "offscreen", 1);  // never a window on the screen
        headless::start_application();
    }
    ~program_folder() {
        set_executable_path_override(nullptr);
        if (old_tmpdir_.empty())
            unsetenv("TMPDIR");
        else
            setenv("TMPDIR", old_tmpdir_.c_str(), 1);
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

   private:
    fs::path dir_;
    std::string old_tmpdir_;
};

void start() {
    headless::reset();
    headless::echo_unscripted_boxes(false);
    ini_path[0] = '\0';
    if (begin_program("", 1)) headless::attach(hWndMain, program_accelerators());
    headless::pump();
}

void stop() {
    data_modified = 0;
    if (hWndMain) destroy_window(hWndMain);
}

void BM_StartUpToFirstIdle(benchmark::State& state) {
    program_folder folder;
    for (auto _ : state) {
        start();
        state.PauseTiming();
        stop();
        state.ResumeTiming();
    }
}
// The first run: the first start in a process also pays for the toolkit's fonts and styles.
BENCHMARK(BM_StartUpToFirstIdle)
    ->Name("BM_FirstStartUpToFirstIdle")
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartUpToFirstIdle)->Unit(benchmark::kMillisecond);

void BM_ShutDownWithoutData(benchmark::State& state) {
    program_folder folder;
    for (auto _ : state) {
        state.PauseTiming();
        start();
        state.ResumeTiming();
        stop();
    }
}
BENCHMARK(BM_ShutDownWithoutData)->Unit(benchmark::kMillisecond);

}  // namespace
