// Links and macros run headless in-process: the keys a link types per second (each key one idle
// turn and one dispatch), alone and through the key road, and a macro of 1,000 command lines of
// IV, (a command that only asks for a redraw) from its start to its end.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "data/dataset.h"
#include "data/services.h"
#include "platform/headless.h"
#include "platform/messages.h"
#include "platform/window.h"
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

}  // namespace
