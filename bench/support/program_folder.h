// The program started headless in-process from a pretend executable in a scratch folder, for the
// benchmarks of the shell (bench/shell_*.cpp).
#pragma once

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "data/dataset.h"
#include "data/path_util.h"
#include "platform/headless.h"
#include "platform/window.h"
#include "shell/config.h"
#include "shell/startup.h"

namespace kavo_bench {

// A scratch program folder with an empty KAVO.INI; TMPDIR points into it while it lives.
class program_folder {
   public:
    program_folder()
        : dir_(std::filesystem::temp_directory_path() / ("kavo-bench-" + std::to_string(getpid()))) {
        if (const char* t = std::getenv("TMPDIR")) old_tmpdir_ = t;
        std::filesystem::create_directories(dir_ / "Release");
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
        std::filesystem::remove_all(dir_, ec);
    }
    program_folder(const program_folder&) = delete;
    program_folder& operator=(const program_folder&) = delete;

   private:
    std::filesystem::path dir_;
    std::string old_tmpdir_;
};

// Starts the program and runs it to its first idle turn.
inline void start_program() {
    headless::reset();
    headless::echo_unscripted_boxes(false);
    drop_deferred_path(ini_path);
    ini_path[0] = '\0';
    if (begin_program("", 1)) headless::attach(hWndMain, program_accelerators());
    headless::pump();
}

inline void stop_program() {
    data_modified = 0;
    if (hWndMain) destroy_window(hWndMain);
}

}  // namespace kavo_bench
