// A headless main window with a status bar of six parts, registered as the program's main window
// and status bar, whose procedure records the menu commands it is sent.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "analysis/settings.h"
#include "data/subroutine_state.h"
#include "data/window_state.h"
#include "display/scale_settings.h"
#include "platform/headless.h"
#include "platform/messages.h"
#include "platform/statusbar.h"
#include "platform/window.h"
#include "shell/startup.h"
#include "support/temp_dir.h"

namespace kavo_test {

class ShellWindowTest : public TempDirTest {
   protected:
    void SetUp() override {
        TempDirTest::SetUp();
        headless::reset();
        headless::echo_unscripted_boxes(false);
        commands().clear();
        main_window_params params;
        params.title = "Kavo";
        params.proc = &ShellWindowTest::proc;
        window = create_frame_window(params);
        ASSERT_NE(window, nullptr);
        headless::attach(window);
        status = create_status_bar(window, 199, "Ready");
        ASSERT_NE(status, nullptr);
        const int edges[] = {100, 200, 300, 340, 380, -1};
        ASSERT_TRUE(set_status_parts(status, edges, 6));
        hWndMain = window;
        hWndStatus = status;
        ASSERT_TRUE(headless::pump().settled);
    }
    void TearDown() override {
        hWndMain = nullptr;
        hWndStatus = nullptr;
        destroy_window(window);
        headless::reset();
        TempDirTest::TearDown();
    }
    // Ids of the menu commands the window was sent or posted, in order.
    static std::vector<unsigned>& commands() {
        static std::vector<unsigned> seen;
        return seen;
    }

    HWND window = nullptr;
    HWND status = nullptr;

   private:
    static msg_result proc(HWND w, unsigned message, msg_wparam wparam, msg_lparam lparam) {
        if (message == MSG_COMMAND) commands().push_back(param_low_unsigned(wparam));
        return def_window_proc(w, message, wparam, lparam);
    }
};

}  // namespace kavo_test
