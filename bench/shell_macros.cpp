// Links and macros run headless in-process: the keys a link types per second (each key one idle
// turn and one dispatch through the key road, in Enter mode so no command runs), and a macro of
// 1,000 command lines of IV, (a command that only asks for a redraw) from its start to its end.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "data/dataset.h"
#include "data/services.h"
#include "platform/headless.h"
#include "platform/window.h"
#include "shell/config.h"
#include "shell/config_pending_setters.h"
#include "shell/links.h"
#include "shell/macros.h"
#include "shell/startup.h"

namespace {

namespace fs = std::filesystem;

// The program started in a scratch program folder (TMPDIR inside it) and closed at the end.
class running_program {
   public:
    running_program() : dir_(fs::temp_directory_path() / ("kavo-bench-" + std::to_string(getpid()))) {
        if (const char* t = std::getenv("TMPDIR")) old_tmpdir_ = t;
        fs::create_directories(dir_ / "Release");
        write("KAVO.INI", "");
        setenv("TMPDIR", dir_.c_str(), 1);
        set_executable_path_override((dir_ / "Release" / "kavo").c_str());
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        headless::start_application();
        headless::reset();
        headless::echo_unscripted_boxes(false);
        ini_path[0] = '\0';
        if (begin_program("", 1)) headless::attach(hWndMain, program_accelerators());
        headless::pump();
    }
    ~running_program() {
        data_modified = 0;
        if (hWndMain) destroy_window(hWndMain);
        set_executable_path_override(nullptr);
        if (old_tmpdir_.empty())
            unsetenv("TMPDIR");
        else
            setenv("TMPDIR", old_tmpdir_.c_str(), 1);
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    std::string write(const std::string& name, const std::string& text) const {
        const std::string file = (dir_ / name).string();
        if (std::FILE* f = std::fopen(file.c_str(), "wb")) {
            std::fwrite(text.data(), 1, text.size(), f);
            std::fclose(f);
        }
        return file;
    }

   private:
    fs::path dir_;
    std::string old_tmpdir_;
};

// Links type 79 keys each, as the lines of a macro, so that the redraw at the end of a link that
// runs alone (a whole repaint) is not counted against the keys.
void BM_LinkKeysTyped(benchmark::State& state) {
    running_program program;
    constexpr int LINES = 200;
    std::string text = "KAVOMACRO\n";
    for (int n = 0; n < LINES; ++n) text += std::string(LINK_TEXT_MAX, 'x') + "\n";
    const std::string macro = program.write("keys.mac", text);
    set_two_letter_mode(0);
    for (auto _ : state) {
        clear_command_line();
        run_macro(hWndMain, macro.c_str());
        headless::pump(10000000);
        if (macro_running) state.SkipWithError("the macro did not end");
    }
    state.SetItemsProcessed(state.iterations() * LINES * LINK_TEXT_MAX);
    set_two_letter_mode(1);
}
BENCHMARK(BM_LinkKeysTyped)->Unit(benchmark::kMillisecond);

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
