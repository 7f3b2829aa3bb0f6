// A headless main window, registered as the program's main window with a status bar, whose
// procedure records the keys it is sent and hands each to a test's stand-in for the key road. The
// loop's idle step is the program's, so links and macros run exactly as they do in the program,
// but the keys they type stop here.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "data/cmdlog.h"
#include "data/dataset.h"
#include "data/file_stepping.h"
#include "data/save.h"
#include "data/services.h"
#include "data/subroutine_state.h"
#include "data/view_range.h"
#include "import/import_command.h"
#include "platform/headless.h"
#include "platform/messages.h"
#include "platform/statusbar.h"
#include "platform/window.h"
#include "shell/key_dispatch.h"
#include "shell/links.h"
#include "shell/macros.h"
#include "shell/main_window.h"
#include "shell/nucleus.h"
#include "shell/startup.h"
#include "support/temp_dir.h"

namespace kavo_test {

class KeyWindowTest : public TempDirTest {
   protected:
    void SetUp() override {
        TempDirTest::SetUp();
        headless::reset();
        headless::echo_unscripted_boxes(false);
        typed() = "";
        sizes() = 0;
        on_key() = nullptr;
        main_window_params params;
        params.title = "Kavo";
        params.proc = &KeyWindowTest::proc;
        window = create_frame_window(params);
        ASSERT_NE(window, nullptr);
        hWndMain = window;
        hWndStatus = create_status_bar(window, STATUS_BAR_ID, "Ready");
        ASSERT_NE(hWndStatus, nullptr);
        headless::attach(window);
        set_idle_hook(idle_step, window, [] { return is_macro_or_link_running() != 0; });
        set_two_letter_mode(1);
        set_link_limit(0);
        set_name_step_count(0);
        set_in_find(0);
        fileA_name[0] = fileB_name[0] = fileA_title[0] = fileB_title[0] = import_file_name[0] = '\0';
        last_query_value[0] = '\0';
        for (char* slot : macro_slots) slot[0] = '\0';
        headerA = cdff_header{};
        slice_index = 0;
        ASSERT_TRUE(settle());
        sizes() = 0;
    }
    void TearDown() override {
        if (link_running) end_link(window);
        if (macro_running) macro_completed(window);
        set_command_logging(0);
        set_idle_hook(nullptr, nullptr);
        destroy_window(window);
        hWndMain = hWndStatus = nullptr;
        window_view_on = 0;
        redraw_in_macro = 0;
        set_in_find(0);
        headless::reset();
        TempDirTest::TearDown();
    }

    bool settle() { return headless::pump().settled; }
    std::string status() const { return headless::status_text(0); }

    // Everything sent to the window as typed keys (Enter as "\r"), and the size messages.
    static std::string& typed() {
        static std::string keys;
        return keys;
    }
    static int& sizes() {
        static int count = 0;
        return count;
    }
    // The test's key road: called with each key after it was recorded.
    static std::function<void(HWND, int)>& on_key() {
        static std::function<void(HWND, int)> handler;
        return handler;
    }

    std::string write_macro(const std::string& name, const std::string& text) {
        const std::string file = path(name);
        write_file_bytes(file, text);
        return file;
    }

    HWND window = nullptr;

   private:
    static msg_result proc(HWND w, unsigned message, msg_wparam wparam, msg_lparam lparam) {
        if (message == MSG_CHAR) {
            const int key = static_cast<int>(wparam);
            typed() += static_cast<char>(key);
            if (on_key()) on_key()(w, key);
            return 0;
        }
        if (message == MSG_SIZE) ++sizes();
        return def_window_proc(w, message, wparam, lparam);
    }
};

}  // namespace kavo_test
