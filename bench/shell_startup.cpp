// The program started headless in-process from a pretend executable in a scratch folder: window
// creation up to the first idle turn of the loop, and the shut-down of a window without data.
#include <benchmark/benchmark.h>

#include "support/program_folder.h"

namespace {

using kavo_bench::program_folder;

void start() {
    kavo_bench::start_program();
}

void stop() {
    kavo_bench::stop_program();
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
