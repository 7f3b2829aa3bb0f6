// The key road's own cost, the command's work left out: keys handed to the key handler up to the
// interpreter's result, the command box drawn, the line kept; and the word search alone.
#include <benchmark/benchmark.h>

#include "shell/command_table.h"
#include "shell/key_dispatch.h"
#include "support/program_folder.h"

namespace {

// IV only asks for a redraw, which the loop would serve later: what is timed is the road.
void BM_TwoLetterCommand(benchmark::State& state) {
    kavo_bench::program_folder folder;
    kavo_bench::start_program();
    set_two_letter_mode(1);
    for (auto _ : state) {
        WM_Char(hWndMain, 'I', 0);
        WM_Char(hWndMain, 'V', 0);
    }
    kavo_bench::stop_program();
}
BENCHMARK(BM_TwoLetterCommand)->Unit(benchmark::kMicrosecond);

// A typed line with words, run by Enter: twelve keys and Enter.
void BM_EnterLine(benchmark::State& state) {
    kavo_bench::program_folder folder;
    kavo_bench::start_program();
    set_two_letter_mode(0);
    const char keys[] = "Nucleus 2 1H\r";
    for (auto _ : state)
        for (const char* k = keys; *k; ++k) WM_Char(hWndMain, *k, 0);
    set_two_letter_mode(1);
    kavo_bench::stop_program();
}
BENCHMARK(BM_EnterLine)->Unit(benchmark::kMicrosecond);

// The longest search: the last word of the table, then a word no entry holds.
void BM_WordSearch(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(find_command_word("ZeroDiagonal"));
        benchmark::DoNotOptimize(find_command_word("XYZZY"));
    }
}
BENCHMARK(BM_WordSearch)->Unit(benchmark::kMicrosecond);

}  // namespace
