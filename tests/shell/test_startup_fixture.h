// The program started in-process, headless, from a pretend executable in the test's folder
// (<t>/Release/kavo, so the program folder is <t>/), and closed again after each test.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "analysis/settings.h"
#include "data/cmdlog.h"
#include "data/dataset.h"
#include "data/path_util.h"
#include "data/scratch_folder.h"
#include "data/services.h"
#include "data/subroutine_state.h"
#include "data/view_range.h"
#include "data/window_state.h"
#include "display/scale_settings.h"
#include "platform/headless.h"
#include "platform/system.h"
#include "platform/window.h"
#include "shell/config.h"
#include "shell/macros.h"
#include "shell/main_window.h"
#include "shell/menu_commands.h"
#include "shell/startup.h"
#include "shell/toolbar.h"
#include "support/temp_dir.h"

namespace kavo_test {

class ProgramTest : public TempDirTest {
   protected:
    void SetUp() override {
        TempDirTest::SetUp();
        headless::reset();
        headless::echo_unscripted_boxes(false);
        clear_program_state();
        set_executable_path_override(path("Release/kavo").c_str());
        write_file_bytes(path("KAVO.INI"), "");
    }
    void TearDown() override {
        if (hWndMain && is_window(hWndMain)) {
            data_modified = 0;
            destroy_window(hWndMain);
        }
        set_executable_path_override(nullptr);
        clear_program_state();
        headless::reset();
        TempDirTest::TearDown();
    }

    // Starts the program with this command line and runs it until it rests. False when the
    // start-up failed.
    bool start(const std::string& command_line) {
        if (!begin_program(command_line.c_str(), 1)) return false;
        headless::attach(hWndMain, program_accelerators());
        return headless::pump().settled;
    }
    bool start_with_arguments(std::vector<const char*> arguments) {
        arguments.insert(arguments.begin(), "kavo");
        return start(program_command_line(static_cast<int>(arguments.size()), arguments.data()));
    }
    bool settle() { return headless::pump().settled; }

    // The folder of the temporary files the program uses: once it has started, the run's own.
    std::string temp_folder() const {
        const std::string scratch = scratch_folder();
        return scratch.empty() ? user_temp_folder() : scratch.substr(0, scratch.size() - 1);
    }
    // The user's temp folder, which holds the run's (and the print files).
    std::string user_temp_folder() const { return dir().string() + "/kavo-" + std::to_string(getuid()); }
    std::vector<std::string> boxes() const { return headless::box_texts(); }
    static int about_boxes() {
        int n = 0;
        for (const std::string& name : headless::dialog_names()) n += name == "AboutBox";
        return n;
    }
    // A numbered resource taken away for one test.
    struct withheld_resource_guard {
        explicit withheld_resource_guard(int id) : id(id) { withhold_resource(id, true); }
        ~withheld_resource_guard() { withhold_resource(id, false); }
        int id;
    };

   private:
    static void clear_program_state() {
        ini_path[0] = '\0';
        drop_deferred_path(nullptr);
        temp_file_path[0] = '\0';
        fileA_name[0] = fileA_title[0] = '\0';
        headerA = cdff_header{};
        data_modified = 0;
        macro_running = link_running = 0;
        for (char* slot : macro_slots) slot[0] = '\0';
        path_now(macro_file_name)[0] = '\0';
        set_debug_messages(0);
        set_exit_windows(0);
        set_command_logging(0);
        X0_START = Y0_START = XW_START = YW_START = -1;
        display_2D_on = 0;
        ZO_active = 0;
        cursor_mode = 0;
        set_left_button_down(0);
        set_right_button_down(0);
        set_toolbar(1);
        clear_system_requests();
    }
};

}  // namespace kavo_test
