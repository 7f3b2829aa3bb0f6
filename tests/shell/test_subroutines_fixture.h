// The program started headless with every sub-routine off, and a way to switch the modes on by
// name: the built ones through their own flags, the others through the records of their
// stand-ins.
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
        subr_standins().reset();
        interp_standins().BU_active = interp_standins().shim_sim_active = false;
        startup_standins().LOOK_mode = startup_standins().AS_active = false;
        standin_set_2D_display(0);
        standin_set_window_view(0);
        if (is_PH_active()) exit_PH(nullptr);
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

    // Switches the named modes on: "LOOK", "shim", "BU", "MT", "SP", "2D", "PPM", "DR", "FB",
    // "RE", "ZO", "DC", "ID", "LF", "NS", "DP", "notes", "inserts", "molecule", "AS", "MO", "WV",
    // "PE".
    static void on(const Modes& modes) {
        for (const std::string& m : modes) {
            subr_standin_record& s = subr_standins();
            const std::vector<std::pair<const char*, std::function<void()>>> switches = {
                {"LOOK", [] { startup_standins().LOOK_mode = true; }},
                {"shim", [] { interp_standins().shim_sim_active = true; }},
                {"BU", [] { interp_standins().BU_active = true; }},
                {"MT", [&] { s.MT = 1; }},
                {"SP", [&] { s.SP = 1; }},
                {"2D", [] { standin_set_2D_display(1); }},
                {"PPM", [&] { s.PPM_lines = 1; }},
                {"DR", [&] { s.DR = 1; }},
                {"FB", [&] { s.FB = 1; }},
                {"RE", [&] { s.RE = 1; }},
                {"ZO", [] { ZO_active = 1; }},
                {"DC", [] { dc_scroll_on = 1; }},
                {"ID", [] { ID_active = 1; }},
                {"LF", [&] { s.LF_state = 1; }},
                {"NS", [&] { s.NS = 1; }},
                {"DP", [&] { s.DP = 1; }},
                {"notes", [&] { s.notes = 1; }},
                {"inserts", [&] { s.inserts = 1; }},
                {"molecule", [&] { s.molecule = 1; }},
                {"AS", [] { startup_standins().AS_active = true; }},
                {"MO", [&] { s.MO = 1; }},
                {"WV", [] { standin_set_window_view(1); }},
                {"PE", [] { PE_active = 1; }},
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

    static std::vector<std::string>& subr_calls() { return subr_standins().calls; }
    static std::vector<std::string> box_texts() { return headless::box_texts(); }
    static std::string menu() { return menu_name(get_menu(hWndMain)); }
};

}  // namespace kavo_test
