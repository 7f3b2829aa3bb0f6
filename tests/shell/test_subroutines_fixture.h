// The program started headless with every sub-routine off, and a way to switch the modes on by
// name through their own flags. Modes whose owners are not built cannot be entered: their tables
// are driven directly (run_key_table), and their operations say "<feature> is not available yet".
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "data/view_slices.h"
#include "display/geometry.h"
#include "import/tranauto.h"
#include "platform/cursor.h"
#include "platform/menu.h"
#include "processing/phase.h"
#include "shell/subroutine_keys.h"
#include "shell/subroutines.h"
#include "test_keys_fixture.h"

namespace kavo_test {

using Modes = std::vector<std::string>;

class SubroutineTest : public KeyRoadTest {
   protected:
    void SetUp() override {
        KeyRoadTest::SetUp();
        all_off();
    }
    void TearDown() override {
        all_off();
        KeyRoadTest::TearDown();
    }

    static void all_off() {
        BU_active = shim_sim_active = LOOK_active = AS_active = 0;
        display_2D_on = 0;
        window_view_on = 0;
        if (is_PH_active()) {
            EXPECT_TRUE(exit_PH(nullptr).ok());
        }
        clear_view_slices();
        ZO_active = ID_active = PE_active = 0;
        dc_scroll_on = 0;
        cursor_mode = 0;
        click_x = click_y = 0;
        ID_baseline_active = full_integrals = 0;
        ID_bias = ID_slope = 0;
        macro_running = link_running = 0;
        show.display_layout = 0;
        // A button the clipboard-text keys left pressed.
        if (hWndMain && is_left_button_down()) send_message(hWndMain, MSG_LBUTTON_UP, 0, 0);
    }

    // Switches the named modes on: "LOOK", "shim", "BU", "2D", "ZO", "DC", "ID", "AS", "WV",
    // "PE".
    static void on(const Modes& modes) {
        for (const std::string& m : modes) {
            const std::vector<std::pair<const char*, std::function<void()>>> switches = {
                {"LOOK", [] { LOOK_active = 1; }},  {"shim", [] { shim_sim_active = 1; }},
                {"BU", [] { BU_active = 1; }},      {"2D", [] { display_2D_on = 1; }},
                {"ZO", [] { ZO_active = 1; }},      {"DC", [] { dc_scroll_on = 1; }},
                {"ID", [] { ID_active = 1; }},      {"AS", [] { AS_active = 1; }},
                {"WV", [] { window_view_on = 1; }}, {"PE", [] { PE_active = 1; }},
            };
            bool known = false;
            for (const auto& [name, turn_on] : switches) {
                if (m == name) {
                    turn_on();
                    known = true;
                }
            }
            EXPECT_TRUE(known) << "no mode " << m;
        }
    }

    static std::vector<std::string> box_texts() { return headless::box_texts(); }
    static std::string menu() { return menu_name(get_menu(hWndMain)); }
};

}  // namespace kavo_test
