// Typed keys inside the sub-routines, through the key road: which mode sees a key when several are
// on, what each mode does with a key it does not know, and the keys whose action depends on more
// than the key.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "data/standins_native12.h"
#include "display/mapping.h"
#include "shell/help.h"
#include "test_subroutines_fixture.h"

namespace kavo_test {
namespace {

using Strings = std::vector<std::string>;

class SubroutineKeysTest : public SubroutineTest {};

// An unknown key: a box, a beep, silence, and whether the key goes on to the command line.
TEST_F(SubroutineKeysTest, UnknownKeys) {
    struct Case {
        const char* mode;
        char key;
        const char* box;  // or null
        size_t beeps;
        const char* line;  // afterwards
    } cases[] = {
        {"DP", 'Q', nullptr, 1, ">Q"},
        {"notes", 'Q', nullptr, 1, ">Q"},
        {"inserts", 'Q', nullptr, 1, ">Q"},
        {"molecule", 'Q', nullptr, 1, ">Q"},
        {"MO", 'Q', nullptr, 0, ">Q"},
        {"2D", 'Q', nullptr, 0, ">Q"},
        {"WV", 'Q', nullptr, 0, ">Q"},
        {"shim", 'Y', "Sub-Command not known.", 0, ">"},
        {"BU", 'Y', "Sub-Command not known.", 0, ">"},
        {"MT", 'Y', "Sub-Command not known.", 0, ">"},
        {"SP", 'K', "Not a legal command in the SP sub-routine.", 0, ">"},
        {"LF", 'Y', "Command not known.", 0, ">"},
        {"NS", 'Y', "Command not known.", 0, ">"},
        {"AS", 'Y', "Command not known.", 0, ">"},
        {"ZO", 'Y', nullptr, 1, ">"},
        {"DC", 'Y', nullptr, 1, ">"},
        {"DR", 'Y', nullptr, 0, ">"},
        {"FB", 'Y', nullptr, 0, ">"},
        {"RE", 'Y', nullptr, 0, ">"},
        {"ID", 'Y', nullptr, 0, ">"},
        {"PE", 'Y', nullptr, 0, ">"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        all_off();
        clear_command_line();
        first_key_latch = 0;
        clear_box_log();
        clear_beep_log();
        on({c.mode});
        type(std::string(1, c.key));
        EXPECT_EQ(box_texts(), c.box ? Strings{c.box} : Strings{});
        EXPECT_EQ(beep_count(), c.beeps);
        EXPECT_EQ(line(), c.line);
        EXPECT_TRUE(subr_calls().empty());
    }
}

TEST_F(SubroutineKeysTest, InPeaksATypedCommandRunsWithoutLeaving) {
    make_fid(8);
    on({"DP"});
    data_modified = 0;
    type("EM");  // letters the peaks do not know
    EXPECT_EQ(previous(), ">EM");
    EXPECT_EQ(data_modified, 1);
    EXPECT_EQ(beep_count(), 2u);
    EXPECT_EQ(subr_standins().DP, 1);
}

// The first active mode in the fixed order gets the key; some pass what they do not know on.
TEST_F(SubroutineKeysTest, KeyOrder) {
    struct Case {
        const char* name;
        Modes modes;
        char key;
        Strings calls;
        const char* line;
        int cursor = 0;  // the read-out cursor's state
    } cases[] = {
        {"LOOK before everything", {"LOOK", "shim"}, 'A', {}, ">"},
        {"shim simulator before BU", {"shim", "BU"}, 'A', {"do_people_type_shimming"}, ">"},
        {"zoom before the peaks", {"DP", "ZO"}, 'K', {}, ">"},
        {"integrals under a zoom take its digits",
         {"ZO", "ID"},
         '1',
         {"set_integral_label_position 0 0"},
         ">"},
        {"peaks pass on to the notes", {"DP", "notes"}, 'P', {"peak_list_to_clipboard 0"}, ">"},
        {"notes see what the peaks pass on", {"DP", "notes"}, 'S', {"save_peak_list_file"}, ">"},
        {"notes after peaks", {"DP", "notes"}, 'q', {}, ">q"},
        {"DC offset is off in the 2D display", {"DC", "2D"}, '5', {}, ">5"},
        {"integrals are off in the 2D display", {"ID", "2D"}, 'L', {}, ">L"},
        {"MO passes on to WindowView", {"MO", "WV"}, '\x1b', {"exit_window_view 0"}, ">"},
        {"PE before the read-out cursor", {"PE"}, 'X', {}, ">", 1},
        {"peaks before the read-out cursor", {"DP"}, 'P', {"peak_list_to_clipboard 0"}, ">", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        all_off();
        clear_command_line();
        first_key_latch = 0;
        on(c.modes);
        cursor_mode = c.cursor;
        type(std::string(1, c.key));
        EXPECT_EQ(subr_calls(), c.calls);
        EXPECT_EQ(line(), c.line);
    }
}

TEST_F(SubroutineKeysTest, LookViewerMovesOnKeysItDoesNotKnow) {
    on({"LOOK"});
    type("Fx");
    EXPECT_EQ(subr_calls(), (Strings{"clear_LOOK_file_name", "set_LOOK_offset 0", "do_LOOK"}));
    EXPECT_EQ(calls().back(), "LOOK_move 1");
}

TEST_F(SubroutineKeysTest, ZoomDigitsStoreTheRegionAndTheFirstTwoArePhaseRegions) {
    struct Case {
        char key;
        int display_2D;
        Strings calls;
    } cases[] = {
        {'1',
         0,
         {"store_zoom_x0 1 10", "store_zoom_x1 1 20", "store_zoom_y0 1 2", "store_zoom_y1 1 5",
          "set_PE_region 1 10 20"}},
        {'2', 1, {"store_zoom_x0 2 10", "store_zoom_x1 2 20", "set_PE_region 2 10 20"}},
        {'7', 0, {"store_zoom_x0 7 10", "store_zoom_x1 7 20", "store_zoom_y0 7 2", "store_zoom_y1 7 5"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        all_off();
        on({"ZO"});
        standin_set_2D_display(c.display_2D);
        show.zoom_x0 = 10, show.zoom_x1 = 20, show.zoom_y0 = 2, show.zoom_y1 = 5;
        type(std::string(1, c.key));
        EXPECT_EQ(subr_calls(), c.calls);
        EXPECT_EQ(line(), ">");
    }
}

// Ctrl+Z in the zoom zeroes the region instead of restoring the undo file; over the 2D display
// Ctrl+Z, B and I do nothing.
TEST_F(SubroutineKeysTest, ZoomKeysThatChangeTheData) {
    struct Case {
        std::string key;
        int display_2D;
        Strings calls;
        int modified, ID;
    } cases[] = {
        {"\x1a", 0, {"zero_zoom_region"}, 1, 0},
        {"b", 0, {"do_BF 64 10 20"}, 1, 0},
        {"I", 0, {"enter_ID"}, 0, 1},
        {"\x1a", 1, {}, 0, 0},
        {"B", 1, {}, 0, 0},
        {"i", 1, {}, 0, 0},
    };
    make_fid(64);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key + std::to_string(c.display_2D));
        all_off();
        clear_beep_log();
        standin_calls().clear();
        on({"ZO"});
        standin_set_2D_display(c.display_2D);
        show.zoom_x0 = 10, show.zoom_x1 = 20;
        data_modified = 0;
        type(c.key);
        EXPECT_EQ(subr_calls(), c.calls);
        EXPECT_EQ(data_modified, c.modified);
        EXPECT_EQ(ID_active, c.ID);
        EXPECT_EQ(beep_count(), 0u);
        EXPECT_TRUE(standin_calls().empty()) << "no undo file is restored";
    }
}

TEST_F(SubroutineKeysTest, DcOffsetDigitsSetTheScrollPosition) {
    enter_dc_scroll(hWndMain);
    type("3");
    EXPECT_EQ(show.dc_offset, 30.0f);
    type("7");
    EXPECT_EQ(show.dc_offset, 70.0f);
    leave_dc_scroll(hWndMain);
    show.dc_offset = 0.0f;
}

// M steps the label position only while no command line is begun.
TEST_F(SubroutineKeysTest, IntegralLabelPositionCycles) {
    on({"ID"});
    ID_label_position = 1;
    for (int expected : {2, 0, 1}) {
        type("M");
        EXPECT_EQ(ID_label_position, expected);
    }
    EXPECT_EQ(line(), ">");

    set_two_letter_mode(0);
    ID_active = 0;
    type("X");
    ID_active = 1;
    type("M");
    EXPECT_EQ(line(), ">XM");
    EXPECT_EQ(ID_label_position, 1);
}

TEST_F(SubroutineKeysTest, IntegralKeys) {
    struct Case {
        const char* name;
        int cursor_before;
        char key;
        Strings calls;
        int cursor_after;
        const char* line;
    } cases[] = {
        {"label position at the cursor", 1, '3', {"set_integral_label_position 40 2"}, 0, ">"},
        {"delete at the cursor", 1, 'd', {"delete_integral_at_cursor"}, 0, ">"},
        {"value at the cursor", 1, 'V', {"set_integral_value_at_cursor"}, 0, ">"},
        {"other keys wait with the cursor", 1, 'X', {}, 1, ">"},
        {"without a cursor the keys act as with one", 0, '1', {"set_integral_label_position 40 0"}, 0, ">"},
        {"a begun integral waits for its end", 2, 'D', {}, 2, ">"},
        {"Q drops a begun integral", 2, 'Q', {"delete_last_integral"}, 0, ">"},
        {"Q with a cursor", 1, 'q', {}, 0, ">"},
        {"a cursor state of its own goes on to the line", 5, 'X', {}, 0, ">X"},
        {"last integral", 0, 'L', {"delete_last_integral"}, 0, ">"},
        {"clear", 1, 'C', {}, 0, ">"},
        {"tailer", 0, 'R', {"read_integrals_from_tailer"}, 0, ">"},
        {"clipboard", 0, 'T', {"integrals_to_clipboard"}, 0, ">"},
        {"zero scroll bar", 0, 'Z', {"create_ID_zero_scroll_bar"}, 0, ">"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        all_off();
        clear_command_line();
        first_key_latch = 0;
        on({"ID"});
        cursor_mode = c.cursor_before;
        click_x = 40;
        type(std::string(1, c.key));
        EXPECT_EQ(subr_calls(), c.calls);
        EXPECT_EQ(cursor_mode, c.cursor_after);
        EXPECT_EQ(line(), c.line);
    }
}

TEST_F(SubroutineKeysTest, IntegralBaselineCorrectionIsStartedAndDropped) {
    on({"ID"});
    type("B");
    EXPECT_EQ(ID_baseline_active, 1);
    EXPECT_EQ(full_integrals, 1);
    EXPECT_EQ(current_cursor(), CURSOR_CROSS);
    ID_bias = 3.0f;
    ID_slope = 1.0f;
    cursor_mode = 1;
    type("Q");
    EXPECT_EQ(ID_baseline_active, 0);
    EXPECT_EQ(ID_bias, 0.0f);
    EXPECT_EQ(ID_slope, 0.0f);
    EXPECT_EQ(cursor_mode, 0);
    EXPECT_EQ(ID_active, 1);
    type("ZF");
    EXPECT_EQ(subr_standins().ID_zero_scroll_bar, 1);
    EXPECT_EQ(full_integrals, 0);
    type("Z");
    EXPECT_EQ(subr_standins().ID_zero_scroll_bar, 0);
}

// The read-out cursor's keys; those whose owners are not built say so in the status bar.
TEST_F(SubroutineKeysTest, ReadOutCursorKeys) {
    const std::string cell = "Data table is not available yet", target = "TargetBox is not available yet";
    struct Case {
        const char* name;
        char key;
        int display_2D;
        std::string status;
        size_t beeps;
        bool threshold;
        int cursor_after;
        const char* line;
    } cases[] = {
        {"first cursor", 's', 0, cell, 1, false, 1, ">"},
        {"second cursor", '2', 0, cell, 1, false, 1, ">"},
        {"J to the cell", 'D', 0, cell, 1, false, 1, ">"},
        {"J as a note", 'L', 0, cell, 1, false, 1, ">"},
        {"threshold", 'T', 0, "", 1, true, 1, ">"},
        {"threshold and listing", 'M', 0, "PP is not available yet", 1, true, 1, ">"},
        {"T is a letter in 2D", 'T', 1, ">T", 0, false, 1, ">T"},
        {"M is a letter in 2D", 'm', 1, ">m", 0, false, 1, ">m"},
        {"any other key asks for a target", 'X', 0, target, 0, false, 0, ">"},
        {"a target in 2D", 'X', 1, target, 0, false, 0, ">"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        all_off();
        clear_command_line();
        first_key_latch = 0;
        clear_beep_log();
        standin_set_2D_display(c.display_2D);
        cursor_mode = 1;
        click_x = 400;
        click_y = 300;
        set_DO_PP_WITH_M(1);
        set_left_button_down(1);
        show.data_max = 4.0f, show.data_min = -1.0f, show.vscale = 1.0f, show.dc_offset = 0.0f;
        MH = 20.0f;
        to_status_bar(0, "");
        type(std::string(1, c.key));
        EXPECT_EQ(status(), c.status);
        EXPECT_EQ(beep_count(), c.beeps);
        EXPECT_EQ(cursor_mode, c.cursor_after);
        EXPECT_EQ(line(), c.line);
        if (c.threshold) {
            EXPECT_NE(MH, 20.0f);
            EXPECT_EQ(MH, std::fabs(ypixel_to_percent(300))) << "the threshold at the click's height";
        }
        if (c.cursor_after == 0) EXPECT_EQ(is_left_button_down(), 0) << "the target box ends the click";
    }
    set_DO_PP_WITH_M(0);
}

TEST_F(SubroutineKeysTest, ReadOutCursorSetsThePhasePivot) {
    make_fid(64);
    cursor_mode = 1;
    click_x = 200;
    type("P");
    ASSERT_GT(draw_width, 200);
    EXPECT_EQ(get_pivot_point(), long(64.0f * (200.0f / float(draw_width))));
    EXPECT_EQ(beep_log(), std::vector<unsigned>{MB_ICON_WARNING});
    EXPECT_EQ(status(), "Phase Pivot Point Set");
}

// "." asks for the second cursor while the button is held; without the button it is any other key
// and asks for a target.
TEST_F(SubroutineKeysTest, TheDotAsksForTheSecondCursorOnlyWhileTheButtonIsHeld) {
    struct Case {
        bool held;
        const char* status;
        int cursor_after;
    } cases[] = {{true, "Read-out cursor is not available yet", 1},
                 {false, "TargetBox is not available yet", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.held);
        all_off();
        if (c.held) headless::mouse(MSG_LBUTTON_DOWN, 120, 100);
        ASSERT_TRUE(settle());
        cursor_mode = 1;
        to_status_bar(0, "");
        type(".");
        EXPECT_EQ(status(), c.status);
        EXPECT_EQ(cursor_mode, c.cursor_after);
        headless::mouse(MSG_LBUTTON_UP, 120, 100);
        ASSERT_TRUE(settle());
    }
}

// The spin-simulation dialogs lead to each other while they answer 2.
TEST_F(SubroutineKeysTest, SpinSimulationDialogsAlternate) {
    struct Case {
        char key;
        std::vector<int> answers;
        Strings calls;
    } cases[] = {
        {'A', {0}, {"edit_NS_shifts"}},
        {'A', {2, 2, 0}, {"edit_NS_shifts", "edit_NS_couplings", "edit_NS_shifts"}},
        {'J', {2, 1}, {"edit_NS_couplings", "edit_NS_shifts"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answers.size());
        all_off();
        on({"NS"});
        for (size_t i = 0; i < c.answers.size(); ++i) subr_standins().NS_dialog_answers[i] = c.answers[i];
        type(std::string(1, c.key));
        EXPECT_EQ(subr_calls(), c.calls);
    }
}

TEST_F(SubroutineKeysTest, LineFitTableToClipboardBeepsOnceOrTwice) {
    for (int copied : {1, 0}) {
        SCOPED_TRACE(copied);
        all_off();
        clear_beep_log();
        on({"LF"});
        subr_standins().LF_clipboard_result = copied;
        type("T");
        EXPECT_EQ(beep_count(), copied ? 1u : 2u);
    }
}

TEST_F(SubroutineKeysTest, ShimProfileKeys) {
    struct Case {
        const char* keys;
        int profile_before;
        Strings calls;
    } cases[] = {
        {"[", 0, {"begin_Z1_profile", "negative_Z1_profile"}},
        {"]", 1, {"positive_Z1_profile"}},
        {"=", 0, {}},
        {"=", 1, {"end_Z1_profile", "remove_Z1_profile"}},
        {"3)", 0, {"adjust_shim_by_key 51", "adjust_shim_by_key 41"}},
        {":", 0, {"set_shim_sim_answer_display 1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        all_off();
        on({"shim"});
        subr_standins().Z1_profile = c.profile_before;
        type(c.keys);
        EXPECT_EQ(subr_calls(), c.calls);
    }
}

TEST_F(SubroutineKeysTest, TableKeys) {
    struct Case {
        const char* name;
        Modes modes;
        const char* keys;
        Strings calls;
    } cases[] = {
        {"peaks: capital S saves", {"DP"}, "S", {"save_peak_list_file"}},
        {"peaks: small s exports", {"DP"}, "s", {"export_peak_list_spreadsheet"}},
        {"peaks: A in 1D", {"DP"}, "a", {"pick_peaks_1D (null)"}},
        {"peaks: A in 2D", {"DP", "2D"}, "A", {"pick_peaks_2D 0"}},
        {"peaks: X labels with the info text", {"DP"}, "X", {"pick_peaks_1D DP info"}},
        {"buffers: arithmetic",
         {"BU"},
         "+-*/",
         {"buffer_math 0", "buffer_math 1", "buffer_math 2", "buffer_math 3"}},
        {"FB: P draws", {"FB"}, "P", {"draw_FB_polynomial"}},
        {"FB: 3 ends", {"FB"}, "3", {"FB_linear_spline", "exit_FB"}},
        {"MO: L, P, R go back",
         {"MO"},
         "LPRN",
         {"previous_Meta_object", "previous_Meta_object", "previous_Meta_object", "next_Meta_object"}},
        {"AS: M focuses the multiplier", {"AS"}, "M", {"focus_AS_multiplier", "open_AS_Parm_Box"}},
        {"inserts: DC offset", {"inserts"}, "[]", {"step_insert_dc_offset 0", "step_insert_dc_offset 1"}},
        {"notes: A in the middle at half height", {"notes"}, "A", {"add_note  1 32 0.5"}},
        {"2D: PPM lines",
         {"2D", "PPM"},
         "hvDE",
         {"add_PPM_line 0", "draw_PPM_lines", "add_PPM_line 1", "draw_PPM_lines", "delete_current_PPM_line",
          "edit_PPM_line"}},
        {"2D: E outside the PPM lines is a letter", {"2D"}, "E", {}},
        {"DR: C moves the clipboard text", {"DR"}, "C", {}},
        {"MT", {"MT"}, "A", {"add_MT_region"}},
        {"RE", {"RE"}, "DEFR", {"subtract_RE_resonance", "show_RE_parm_box", "fit_RE", "reset_RE_guesses"}},
    };
    make_fid(64);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        all_off();
        clear_command_line();
        first_key_latch = 0;
        on(c.modes);
        click_x = 9;
        click_y = 7;
        type(c.keys);
        EXPECT_EQ(subr_calls(), c.calls);
    }
    EXPECT_EQ(get_save_with_buffers(), 0) << "saving with the buffers is only for BU's S";
}

// S in the buffer list saves File A's data with the buffers, asking for the name.
TEST_F(SubroutineKeysTest, BufferListSSavesWithTheBuffers) {
    make_fid(64);
    all_off();
    on({"BU"});
    headless::answer_save_file(path("with_buffers.dat"));
    type("S");
    EXPECT_EQ(headless::choosers().size(), 1u);
    EXPECT_TRUE(std::filesystem::exists(path("with_buffers.dat")));
    EXPECT_EQ(get_save_with_buffers(), 0);
}

TEST_F(SubroutineKeysTest, AddingOrSubtractingTheBufferModifiesTheData) {
    for (const char* key : {"+", "=", "-"}) {
        SCOPED_TRACE(key);
        all_off();
        on({"AS"});
        data_modified = 0;
        type(key);
        EXPECT_EQ(data_modified, 1);
    }
}

TEST_F(SubroutineKeysTest, StackedPlotPlanesAndCubesStayInsideTheSet) {
    headerA.points[2] = 3;
    headerA.points[3] = 2;
    on({"SP"});
    plane_index = cube_index = 0;
    type("]]]]}}}");
    EXPECT_EQ(plane_index, 2);
    EXPECT_EQ(cube_index, 1);
    type("[[[[{{");
    EXPECT_EQ(plane_index, 0);
    EXPECT_EQ(cube_index, 0);
    headerA.points[2] = headerA.points[3] = 1;
}

TEST_F(SubroutineKeysTest, PhasingTakesEveryKey) {
    make_fid(64);
    ASSERT_GT(enter_PH(hWndMain), 0);
    type("XY\x1a");
    EXPECT_EQ(line(), ">");
    EXPECT_TRUE(standin_calls().empty()) << "Ctrl+Z is PH's, not the undo's";
    EXPECT_TRUE(is_PH_active());
    type("\r");
    EXPECT_FALSE(is_PH_active());
}

}  // namespace
}  // namespace kavo_test
