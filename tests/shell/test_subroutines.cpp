// Leaving the sub-routines: every mode at once, one layer with Return, the integrals' region, and
// the tests and flags the rest of the program reads.
#include <gtest/gtest.h>

#include <algorithm>

#include "test_subroutines_fixture.h"

namespace kavo_test {
namespace {

using Strings = std::vector<std::string>;

// Leaving says nothing: a mode whose owner is missing was never on, so there is nothing to leave.
TEST_F(SubroutineTest, LeavingEverySubroutineClearsTheFlagsOfWhatItLeft) {
    // The flags are written straight to 1, so no enter routine has run. "shim" and "2D" are in the
    // list as the exceptions: exit_all_subroutines must leave both on while it clears the others.
    on({"ZO", "ID", "DC", "PE", "shim", "2D"});
    cursor_mode = 1;
    to_status_bar(0, "");
    exit_all_subroutines(hWndMain);
    EXPECT_EQ(ZO_active, 0);
    EXPECT_EQ(ID_active, 0);
    EXPECT_EQ(cursor_mode, 0);
    EXPECT_EQ(dc_scroll_on, 0);
    EXPECT_EQ(PE_active, 0);
    EXPECT_EQ(shim_sim_active, 1);
    EXPECT_EQ(is_2D_display(), 1);
    EXPECT_EQ(unavailable(), "");
    EXPECT_EQ(status(), "");
}

TEST_F(SubroutineTest, LeavingEverySubroutineAppliesThePhaseFoundInPH) {
    make_fid(64);
    // PH has no switch in on(), so it is entered for real on the 64 points just made; if that
    // failed, the exit below would have nothing to apply.
    ASSERT_GT(enter_PH(hWndMain), 0);
    exit_all_subroutines(hWndMain);
    EXPECT_FALSE(is_PH_active());
    EXPECT_EQ(data_modified, 1) << "leaving PH applies what was found";
}

TEST_F(SubroutineTest, AbortStopsMacroAndLinkAndLeavesTheModes) {
    on({"ID"});
    macro_running = link_running = 1;
    abort_all(hWndMain);
    EXPECT_EQ(macro_running, 0);
    EXPECT_EQ(link_running, 0);
    EXPECT_EQ(ID_active, 0);
}

TEST_F(SubroutineTest, CtrlQThroughTheKeyRoad) {
    on({"ZO", "PE"});
    // "\x11" is Ctrl+Q. Going through type() tests the key handling as well as the exit, hence the
    // checks that the prompt is bare and nothing beeped.
    type("\x11");
    EXPECT_EQ(ZO_active, 0);
    EXPECT_EQ(PE_active, 0);
    EXPECT_EQ(line(), ">");
    EXPECT_EQ(beep_count(), 0u);
}

// Each row switches on its modes and calls subroutine_enter once. Which mode goes first is decided
// by that function, not by the order in the list: {"ZO", "ID"} loses ID, while {"ZO", "DC"} loses
// ZO.
TEST_F(SubroutineTest, ReturnLeavesOneLayer) {
    struct Case {
        const char* name;
        Modes modes;
        int taken;
        Modes on_after;  // of the modes given, those still on
    } cases[] = {
        {"no mode: Enter goes on", {}, 0, {}},
        {"the shim simulator takes it before the zoom", {"shim", "ZO"}, 1, {"ZO"}},
        {"WindowView takes it before the zoom", {"WV", "ZO"}, 1, {"ZO"}},
        {"zoom inside the integrals finishes the region", {"ZO", "ID"}, 1, {"ZO"}},
        {"zoom before the DC offset", {"ZO", "DC"}, 1, {"DC"}},
        {"DC offset before the integrals", {"DC", "ID"}, 1, {"ID"}},
        {"integrals before PE", {"ID", "PE"}, 1, {"PE"}},
        {"PE", {"PE"}, 1, {}},
        {"the 2D display has no Return", {"2D"}, 0, {"2D"}},
    };
    // Only these four flags are compared. Rows with "shim", "WV" or "2D" show their result through
    // taken() and the flags listed here.
    const std::vector<std::pair<std::string, int*>> flags = {
        {"ZO", &ZO_active}, {"DC", &dc_scroll_on}, {"ID", &ID_active}, {"PE", &PE_active}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        all_off();
        on(c.modes);
        EXPECT_EQ(subroutine_enter(hWndMain).taken(), c.taken != 0);
        for (const auto& [name, flag] : flags) {
            // For {"DC", "ID"} with {"ID"} left, DC must read 0 and ID 1; ZO and PE, which that
            // row never switched on, must read 0 as well.
            const bool kept = std::count(c.on_after.begin(), c.on_after.end(), name) > 0;
            EXPECT_EQ(*flag, kept ? 1 : 0) << name;
        }
        EXPECT_EQ(unavailable(), "");
    }
}

TEST_F(SubroutineTest, ReturnInTheZoomRegionLayoutLeavesTheBoxAlone) {
    on({"ZO"});
    show.display_layout = DISPLAY_LAYOUT_ZOOM;
    cursor_mode = 1;
    ASSERT_TRUE(subroutine_enter(hWndMain).taken());
    EXPECT_EQ(ZO_active, 0);
    EXPECT_EQ(cursor_mode, 0);
    EXPECT_EQ(unavailable(), "");
}

// Return leaves the zoom first and puts up the menu of the mode underneath.
TEST_F(SubroutineTest, LeavingTheZoomShowsTheMenuOfTheModeUnderneath) {
    struct Case {
        Modes modes;
        const char* menu;
    } cases[] = {
        {{}, "Main"},
        {{"2D"}, "IP_Menu"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.menu);
        all_off();
        // all_off() does not touch the menu. Starting each row from the main menu means that
        // IP_Menu in the second row can only come from leaving the zoom.
        set_menu(hWndMain, hMainMenu);
        on(c.modes);
        ZO_active = 1;
        ASSERT_TRUE(subroutine_enter(hWndMain).taken());
        EXPECT_EQ(ZO_active, 0);
        EXPECT_EQ(menu(), c.menu);
    }
}

// With a zoom over the integrals, the first Return ends the integrals (their region is finished)
// and the zoom stays on; the next Return leaves the zoom.
TEST_F(SubroutineTest, ReturnWithZoomOverIntegralsLeavesTheIntegralsFirst) {
    on({"ZO", "ID"});
    type("\r");
    EXPECT_EQ(ZO_active, 1);
    EXPECT_EQ(ID_active, 0);
    type("\r");
    EXPECT_EQ(ZO_active, 0);
    EXPECT_EQ(previous(), "") << "Return was the modes', not the command line's";
}

TEST_F(SubroutineTest, FinishingTheIntegralRegion) {
    struct Case {
        const char* name;
        int baseline, layout;
        const char* unavailable;
        int ID_after;
        // With bias 2 and slope 0.5 the added line climbs from 2 towards 2.5. Over the whole slice
        // point 15 gains 2 + 15 * 0.5 / 64, about 2.117; over the region 10 to 20 it lies halfway
        // and gains 2.25, while points 0 and 63, outside the region, gain its end values 2 and
        // 2.5.
        float added[3];  // what points 0, 15 and 63 gained (real parts)
    } cases[] = {
        {"baseline over the whole slice", 1, 0, "", 1, {2, 2 + 15 * 0.5f / 64, 2 + 63 * 0.5f / 64}},
        {"baseline over the zoom region", 1, DISPLAY_LAYOUT_ZOOM, "", 1, {2, 2.25f, 2.5f}},
        {"no baseline: the integrals end", 0, 0, "", 0, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        make_fid(64);
        all_off();
        on({"ID"});
        show.display_layout = c.layout;
        show.zoom_x0 = 10;
        show.zoom_x1 = 20;
        ID_baseline_active = c.baseline;
        full_integrals = 1;
        ID_bias = 2.0f;
        ID_slope = 0.5f;
        set_cursor(CURSOR_CROSS);
        finish_mouse_region(hWndMain);
        EXPECT_EQ(unavailable(), c.unavailable);
        const long probes[] = {0, 15, 63};
        // Before the baseline is added, point k has the real part 64 - k, so the rest is what
        // finishing the region added; without a baseline that must be zero.
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(show.cvNMRdata[probes[k]].real(), float(64 - probes[k]) + c.added[k], 1e-4)
                << probes[k];
        EXPECT_EQ(ID_active, c.ID_after);
        EXPECT_EQ(ID_baseline_active, 0);
        EXPECT_EQ(full_integrals, 0);
        EXPECT_EQ(current_cursor(), CURSOR_ARROW);
        // Bias and slope are now part of the data, so they go back to zero. The row without a
        // baseline makes no claim about them.
        if (c.baseline) {
            EXPECT_EQ(ID_bias, 0.0f);
            EXPECT_EQ(ID_slope, 0.0f);
        }
    }
}

TEST_F(SubroutineTest, OnlySomeModesCountAsActive) {
    struct Case {
        const char* mode;
        int counts;
    } cases[] = {
        {"ZO", 1}, {"DC", 1}, {"ID", 1}, {"PE", 1}, {"2D", 1}, {"AS", 1}, {"BU", 0}, {"shim", 0}, {"LOOK", 0},
    };
    EXPECT_EQ(is_subroutine_active(), 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        all_off();
        on({c.mode});
        EXPECT_EQ(is_subroutine_active(), c.counts);
    }
    all_off();
    make_fid(64);
    ASSERT_GT(enter_PH(hWndMain), 0);
    EXPECT_EQ(is_subroutine_active(), 1) << "PH";
}

TEST_F(SubroutineTest, ExpertModeLetsTheImportOverwriteWithoutAsking) {
    for (int value : {1, 0, 5}) {
        SCOPED_TRACE(value);
        // The value is kept as given, but the import flag is reduced to 0 or 1: 5 reads back as 5
        // here and as 1 there.
        set_expert_mode(value);
        EXPECT_EQ(get_expert_mode(), value);
        EXPECT_EQ(get_ImportAskNoQuestions(), value ? 1 : 0);
    }
    // all_off() does not reset expert mode, so the test puts it back to zero itself.
    set_expert_mode(0);
}

TEST_F(SubroutineTest, MainMenuComesBackAsTheDisplayNeedsIt) {
    for (int display_2D : {0, 1}) {
        SCOPED_TRACE(display_2D);
        display_2D_on = display_2D;
        ASSERT_EQ(set_mode_menu(hWndMain, MODE_MENU_DP), 1);
        EXPECT_EQ(menu(), "DP_Menu");
        EXPECT_EQ(restore_main_menu(hWndMain), 1);
        EXPECT_EQ(menu(), display_2D ? "IP_Menu" : "Main");
    }
}

TEST_F(SubroutineTest, ViewSlicesThroughItsCommandKeysAndReturn) {
    make_fid(16);
    type("VW");
    EXPECT_EQ(box_texts(), Strings{"Not a 2D file"});
    EXPECT_FALSE(is_view_slices_active());

    // Three slices in memory.
    clear_box_log();
    free_cvmx(cvmxSlices);
    cvmxSlices = alloc_cvmx(3, 16);
    // Slice s is marked by the real part s in its first point, so the 1 read further down
    // identifies slice 1 as the one shown.
    for (int s = 0; s < 3; ++s) cvmxSlices[s][0] = fcomplex(float(s), 0.0f);
    show.cvNMRdata = cvmxSlices[0];
    headerA.points[1] = 3;
    set_arrayed_level(LEVEL_COMPLEX);
    std::snprintf(fileA_name, sizeof fileA_name, "a.dat");
    slice_index = 0;
    on({"ZO"});
    EXPECT_EQ(interpret(">VW"), 1);
    ASSERT_TRUE(settle());
    clear_command_line();
    EXPECT_TRUE(box_texts().empty());
    EXPECT_TRUE(is_view_slices_active());
    EXPECT_EQ(ZO_active, 0) << "the other sub-routines are left";
    EXPECT_EQ(menu(), "VW_Menu");
    EXPECT_EQ(std::string(subroutine_title), "View Slices");
    EXPECT_EQ(get_view_slice_number(), 0);
    type("N");
    EXPECT_EQ(get_view_slice_number(), 1);
    type("X");  // X does nothing in View Slices
    EXPECT_EQ(show.cvNMRdata[0].real(), 1.0f);
    EXPECT_EQ(line(), ">");
    type("\r");
    EXPECT_FALSE(is_view_slices_active());
    EXPECT_EQ(menu(), "Main");
    EXPECT_EQ(std::string(subroutine_title), "Base Level");
    EXPECT_EQ(slice_index, 1) << "the slice shown stays current";
}

TEST_F(SubroutineTest, DepthNeverGoesBelowZero) {
    // The depth is kept between calls, so whatever is left from before is wound down first. The
    // loop ends because -1 at the floor returns 0.
    while (subroutine_depth(-1) > 0) {
    }
    struct Case {
        // 1 and -1 move the depth; 0 and 7 leave it at 2 and just return it. The last -1 finds
        // zero and stays there.
        int n, depth;
    } steps[] = {{-1, 0}, {1, 1}, {1, 2}, {0, 2}, {7, 2}, {-1, 1}, {-1, 0}, {-1, 0}};
    for (const auto& s : steps) EXPECT_EQ(subroutine_depth(s.n), s.depth) << s.n;
}

}  // namespace
}  // namespace kavo_test
