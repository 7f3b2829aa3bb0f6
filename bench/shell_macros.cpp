// Links and macros run headless in-process: the keys a link types per second (each key one idle
// turn and one dispatch), alone and through the key road, a macro of 1,000 command lines of IV, (a
// command that only asks for a redraw) from its start to its end, and the cost of one macro line
// (a LOOP of 100,000 passes and a file of 200,000 lines of EM 0,) beside EM's own work called
// directly.
#include <benchmark/benchmark.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "data/command_args.h"
#include "data/dataset.h"
#include "data/services.h"
#include "platform/headless.h"
#include "platform/messages.h"
#include "platform/window.h"
#include "processing/window.h"
#include "shell/config.h"
#include "shell/key_dispatch.h"
#include "shell/links.h"
#include "shell/macros.h"
#include "shell/main_window.h"
#include "shell/startup.h"
#include "support/program_folder.h"

namespace {

// The program started in a scratch program folder and closed at the end; macro files are written
// into that folder.
class running_program {
   public:
    running_program() { kavo_bench::start_program(); }
    ~running_program() { kavo_bench::stop_program(); }
    std::string write(const std::string& name, const std::string& text) const {
        const char* folder = std::getenv("TMPDIR");
        const std::string file = std::string(folder ? folder : ".") + "/" + name;
        if (std::FILE* f = std::fopen(file.c_str(), "wb")) {
            std::fwrite(text.data(), 1, text.size(), f);
            std::fclose(f);
        }
        return file;
    }

   private:
    kavo_bench::program_folder folder_;
};

// The link machinery alone: 79-key links typed into a window whose procedure only takes the keys
// and paints nothing (the idle step, the pending-message test, the post and the dispatch of each
// key, and the end of each link).
void BM_LinkKeysAlone(benchmark::State& state) {
    running_program program;
    main_window_params params;
    params.proc = [](HWND w, unsigned message, msg_wparam wparam, msg_lparam lparam) -> msg_result {
        return message == MSG_CHAR ? 0 : def_window_proc(w, message, wparam, lparam);
    };
    HWND keys_window = create_frame_window(params);
    HWND program_window = hWndMain;
    hWndMain = keys_window;
    set_idle_hook(idle_step, keys_window, [] { return is_macro_or_link_running() != 0; });
    headless::attach(keys_window);
    const std::string keys(LINK_TEXT_MAX, 'x');
    for (auto _ : state) {
        start_link(keys.c_str());
        while (link_running) run_loop_turn({});
    }
    state.SetItemsProcessed(state.iterations() * LINK_TEXT_MAX);
    destroy_window(keys_window);
    hWndMain = program_window;
    set_idle_hook(idle_step, hWndMain, [] { return is_macro_or_link_running() != 0; });
    headless::attach(hWndMain, program_accelerators());
}
BENCHMARK(BM_LinkKeysAlone)->Unit(benchmark::kMicrosecond);

// One link of 79 keys through the program's key road (Enter mode, so no command runs: each key
// goes to the command line and its box), from an empty line, the repaint at its end included.
void BM_OneLinkOf79Keys(benchmark::State& state) {
    running_program program;
    set_two_letter_mode(0);
    const std::string keys(LINK_TEXT_MAX, 'x');
    for (auto _ : state) {
        clear_command_line();
        start_link(keys.c_str());
        headless::pump(1000000);
    }
    state.SetItemsProcessed(state.iterations() * LINK_TEXT_MAX);
    set_two_letter_mode(1);
}
BENCHMARK(BM_OneLinkOf79Keys)->Unit(benchmark::kMillisecond);

// 1,000 lines of "IV,": a line turn, three keys and the end of the link each.
void BM_Macro1000Lines(benchmark::State& state) {
    running_program program;
    std::string text = "KAVOMACRO\n";
    for (int n = 0; n < 1000; ++n) text += "IV,\n";
    const std::string macro = program.write("iv.mac", text);
    for (auto _ : state) {
        run_macro(hWndMain, macro.c_str());
        headless::pump(10000000);
        if (macro_running) state.SkipWithError("the macro did not end");
    }
}
BENCHMARK(BM_Macro1000Lines)->Unit(benchmark::kMillisecond);

// ---- The cost of a macro line ----------------------------------------------------------------------
// Each line types "EM 0,": in two-letter mode, the program's default, EM runs at its second letter
// (without a value, so with the line broadening set) and "0" then Enter is refused with " ?" and a
// beep. per_line is the processor time of the whole run over its lines; the anchor is EM's own
// work, called as the command table calls it, so what a line costs beyond it is the macro road's.
constexpr long LOOP_PASSES = 100000;
constexpr long FILE_LINES = 200000;

void run_macro_to_end(benchmark::State& state, const std::string& macro, long lines) {
    for (auto _ : state) {
        run_macro(hWndMain, macro.c_str());
        headless::pump(INT_MAX);
        if (macro_running || last_macro_outcome() != macro_outcome::completed)
            state.SkipWithError("the macro did not complete");
    }
    state.counters["per_line"] = benchmark::Counter(
        double(lines), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_MacroLoop100000OfEM0(benchmark::State& state) {
    running_program program;
    const std::string macro =
        program.write("loop.mac", "KAVOMACRO\nLOOP " + std::to_string(LOOP_PASSES) + "\nEM 0,\n");
    run_macro_to_end(state, macro, LOOP_PASSES);
}
BENCHMARK(BM_MacroLoop100000OfEM0)->Unit(benchmark::kMillisecond);

void BM_Macro200000LinesOfEM0(benchmark::State& state) {
    running_program program;
    std::string text = "KAVOMACRO\n";
    for (long n = 0; n < FILE_LINES; ++n) text += "EM 0,\n";
    const std::string macro = program.write("lines.mac", text);
    run_macro_to_end(state, macro, FILE_LINES);
}
BENCHMARK(BM_Macro200000LinesOfEM0)->Unit(benchmark::kMillisecond);

// The anchor: EM's own work as the line runs it, 100,000 times.
void BM_EMCalledDirectly(benchmark::State& state) {
    running_program program;
    for (auto _ : state) {
        for (long n = 0; n < LOOP_PASSES; ++n) {
            char text[] = "EM";
            set_command_tokens(text);
            const char* word = next_command_token(" \r\n=");
            benchmark::DoNotOptimize(em_command(hWndMain, word));
        }
    }
    state.counters["per_line"] = benchmark::Counter(
        double(LOOP_PASSES), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_EMCalledDirectly)->Unit(benchmark::kMillisecond);

}  // namespace
