// Typed keys inside the sub-routines, through the key road: which mode sees a key when several are
// on, what each mode does with a key it does not know, and the keys whose action depends on more
// than the key.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "analysis/integrals.h"
#include "analysis/line_fit.h"
#include "analysis/peak_list.h"
#include "analysis/relaxation.h"
#include "analysis/resonance.h"
#include "data/list_sections.h"
#include "data/services.h"
#include "display/define_peaks.h"
#include "display/integral_display.h"
#include "display/mapping.h"
#include "display/notes.h"
#include "display/ppm_lines.h"
#include "display/readout.h"
#include "display/stacked_plot.h"
#include "display/zoom.h"
#include "platform/clipboard.h"
#include "platform/headless.h"
#include "processing/fit_baseline.h"
#include "processing/phase_expanded.h"
#include "shell/command_outcome.h"
#include "shell/help.h"
#include "simulation/molecules.h"
#include "simulation/ns_mode.h"
#include "simulation/shim_model.h"
#include "test_subroutines_fixture.h"

namespace kavo_test {
namespace {

using Strings = std::vector<std::string>;

class SubroutineKeysTest : public SubroutineTest {};

// An unknown key: refused with a beep and a reason naming the mode and the key (after the mode's
// own box, if it has one), or passed on to the command line.
TEST_F(SubroutineKeysTest, UnknownKeys) {
    struct Case {
        const char* mode;
        char key;
        const char* box;  // or null
        size_t beeps;
        const char* line;    // afterwards
        const char* status;  // the reason, or the line for a key passed on
    } cases[] = {
        {"2D", 'Q', nullptr, 0, ">Q", ">Q"},
        {"WV", 'Q', nullptr, 0, ">Q", ">Q"},
        {"shim", 'Y', "Sub-Command not known.", 1, ">",
         "shim simulation: the key Y is not one of shim simulation's keys"},
        {"BU", 'Y', "Sub-Command not known.", 1, ">", "BU: the key Y is not one of BU's keys"},
        {"AS", 'Y', "Command not known.", 1, ">", "AS: the key Y is not one of AS's keys"},
        {"ZO", 'Y', nullptr, 1, ">", "ZO: the key Y is not one of ZO's keys"},
        {"DC", 'Y', nullptr, 1, ">", "DC offset: the key Y is not one of DC offset's keys"},
        {"ID", 'Y', nullptr, 1, ">", "ID: the key Y is not one of ID's keys"},
        {"PE", ' ', nullptr, 1, ">", "PE: the key Space is not one of PE's keys"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        all_off();
        clear_command_line();
        first_key_latch = 0;
        clear_box_log();
        clear_beep_log();
        to_status_bar(0, "");
        on({c.mode});
        type(std::string(1, c.key));
        EXPECT_EQ(box_texts(), c.box ? Strings{c.box} : Strings{});
        EXPECT_EQ(beep_count(), c.beeps);
        EXPECT_EQ(line(), c.line);
        EXPECT_EQ(status(), c.status);
        EXPECT_EQ(unavailable(), "");
    }
}

// The tables of the modes that cannot be entered yet, driven directly: what each does with a key
// it does not hold (outside a macro), and whether the key goes on to the next mode.
TEST_F(SubroutineKeysTest, UnknownKeysOfTheTablesWhoseModesAreMissing) {
    const key_outcome refused = key_outcome::not_its_key();
    const auto box = [](const char* text) {
        return key_outcome::not_its_key(outcome::refused(text, told_by::box).as_shown());
    };
    struct Case {
        const char* mode;
        const key_table& table;
        char key;
        const char* box;  // or null
        size_t beeps;
        key_outcome outcome;
    } cases[] = {
        {"DP", DP_KEYS, 'Q', nullptr, 1, KEY_PASSES},
        {"notes", NOTE_KEYS, 'Q', nullptr, 1, KEY_PASSES},
        {"inserts", INSERT_KEYS, 'Q', nullptr, 1, KEY_PASSES},
        {"molecule", MOLECULE_KEYS, 'Q', nullptr, 1, KEY_PASSES},
        {"MO", MO_KEYS, 'Q', nullptr, 0, KEY_PASSES},
        {"PPM lines", PPM_LINE_KEYS, 'Q', nullptr, 0, KEY_PASSES},
        {"MT", MT_KEYS, 'Y', "Sub-Command not known.", 0, box("Sub-Command not known.")},
        {"SP", SP_KEYS, 'K', "Not a legal command in the SP sub-routine.", 0,
         box("Not a legal command in the SP sub-routine.")},
        {"LF", LF_KEYS, 'Y', "Command not known.", 0, box("Command not known.")},
        {"NS", NS_KEYS, 'Y', "Command not known.", 0, box("Command not known.")},
        {"DR", DR_KEYS, 'Y', nullptr, 0, refused},
        {"FB", FB_KEYS, 'Y', nullptr, 0, refused},
        {"RE", RE_KEYS, 'Y', nullptr, 0, refused},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        clear_box_log();
        clear_beep_log();
        EXPECT_TRUE(run_key_table(hWndMain, c.table, c.key) == c.outcome);
        EXPECT_EQ(box_texts(), c.box ? Strings{c.box} : Strings{});
        EXPECT_EQ(beep_count(), c.beeps);
        EXPECT_EQ(unavailable(), "");
    }
}

// The first active mode in the fixed order gets the key; some pass what they do not know on.
TEST_F(SubroutineKeysTest, KeyOrder) {
    struct Case {
        const char* name;
        Modes modes;
        char key;
        const char* unavailable;  // the feature the key reached
        const char* line;
        int cursor = 0;    // the read-out cursor's state
        int zero_bar = 0;  // the integrals' zero bar afterwards
    } cases[] = {
        {"LOOK before everything", {"LOOK", "shim"}, 'A', "", ">"},  // it moves the page
        {"shim simulator before BU", {"shim", "BU"}, 'E', "", ">"},  // its parameters
        {"integrals under a zoom take its keys", {"ZO", "ID"}, 'Z', "", ">", 0, 1},
        {"the zoom before the DC offset", {"DC", "ZO"}, 'I', "", ">"},
        {"DC offset is off in the 2D display", {"DC", "2D"}, '5', "", ">5"},
        {"integrals are off in the 2D display", {"ID", "2D"}, 'L', "", ">L"},
        {"E outside the PPM lines is a letter of the 2D display's line", {"2D"}, 'E', "", ">E"},
        {"WindowView before PE", {"WV", "PE"}, '\x1a', "", ">"},
        {"PE before the read-out cursor", {"PE"}, 'X', "", ">", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        all_off();
        clear_command_line();
        first_key_latch = 0;
        on(c.modes);
        cursor_mode = c.cursor;
        type(std::string(1, c.key));
        EXPECT_EQ(unavailable(), c.unavailable);
        EXPECT_EQ(line(), c.line);
        EXPECT_EQ(is_ID_zero_scroll_bar(), c.zero_bar);
        destroy_ID_zero_scroll_bar();
    }
}

// A digit keeps the zoom region as that stored region, in ppm (Hz without a spectrometer
// frequency); over the 2D display only its horizontal edges. Regions 1 and 2 are also the PE
// regions, the last step of those two.
TEST_F(SubroutineKeysTest, ZoomDigitsStoreTheRegionAndTheFirstTwoArePhaseRegions) {
    struct Case {
        char key;
        int display_2D;
        float sf1;
        std::vector<float> stored;  // x0, x1, y0, y1 of the region afterwards
        bool phase_region;          // the zoom region becomes that PE region
    } cases[] = {
        {'7', 0, 100.0f, {4.0f, -1.0f, 2.0f, -2.0f}, false},
        {'0', 1, 100.0f, {4.0f, -1.0f, 9.0f, 9.0f}, false},
        {'3', 0, 0.0f, {400.0f, -100.0f, 2.0f, -2.0f}, false},
        {'1', 0, 100.0f, {4.0f, -1.0f, 2.0f, -2.0f}, true},
        {'2', 1, 100.0f, {4.0f, -1.0f, 9.0f, 9.0f}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        all_off();
        set_PE_region(1, 0, 0);
        set_PE_region(2, 0, 0);
        // 100 points over 1000 Hz, 10 Hz apart, and 4 slices over 400 Hz, 100 Hz apart (SW/N): point
        // 10 lies at 400 Hz, point 60 at -100 Hz, slice 1 at 100 Hz and slice 3 at -100 Hz.
        make_fid(100);
        headerA.frequency[0] = c.sf1;
        headerA.points[1] = 4, headerA.sweep_width[1] = 400.0f, headerA.frequency[1] = 50.0f;
        show.zoom_x0 = 10, show.zoom_x1 = 60, show.zoom_y0 = 1, show.zoom_y1 = 3;
        const int n = c.key - '0';
        set_zoom_store_y0(n, 9.0f);
        set_zoom_store_y1(n, 9.0f);
        on({"ZO"});
        display_2D_on = c.display_2D;
        type(std::string(1, c.key));
        EXPECT_EQ(std::vector<float>({get_zoom_store_x0(n), get_zoom_store_x1(n), get_zoom_store_y0(n),
                                      get_zoom_store_y1(n)}),
                  c.stored);
        int first = -1, last = -1;
        EXPECT_EQ(get_PE_region(n, &first, &last), c.phase_region ? 1 : 0);
        if (c.phase_region) {
            EXPECT_EQ(std::vector<int>({first, last}), std::vector<int>({10, 60}));
        }
        EXPECT_EQ(unavailable(), "");
        EXPECT_EQ(line(), ">");
        EXPECT_EQ(ZO_active, 1);
    }
}

// Ctrl+Z in the zoom zeroes the region instead of restoring the undo file; over the 2D display
// Ctrl+Z, B and I are refused, as are Ctrl+Z and B on a region outside the data. The data count as
// changed only when the change was made.
TEST_F(SubroutineKeysTest, ZoomKeysThatChangeTheData) {
    struct Case {
        std::string key;
        int display_2D;
        int x0, x1;  // the zoom region
        int modified;
        float point_12;      // the real part of point 12 afterwards (64 - 12 before)
        int integrals;       // ID_active afterwards
        const char* status;  // the reason of a refusal
    } cases[] = {
        {"\x1a", 0, 10, 20, 1, 0.0f, 0, ""},  // the region zeroed
        {"b", 0, 10, 20, 1, 52.0f - (54.0f - 2 * 0.9f), 0,
         ""},  // the line between points 10 and 19 subtracted
        {"I", 0, 10, 20, 0, 52.0f, 1, ""},
        {"\x1a", 1, 10, 20, 0, 52.0f, 0,
         "ZO: the key Ctrl+Z: Zeroing the zoom region works on 1D data only."},
        {"B", 1, 10, 20, 0, 52.0f, 0, "ZO: the key B: Flattening the zoom region works on 1D data only."},
        {"i", 1, 10, 20, 0, 52.0f, 0, "ZO: the key i: Integrals work on 1D data only."},
        {"\x1a", 0, 70, 80, 0, 52.0f, 0, "ZO: the key Ctrl+Z: The zoom region lies past the data."},
        {"B", 0, 10, 80, 0, 52.0f, 0, "ZO: the key B: The zoom region is empty or reaches past the data."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key + std::to_string(c.display_2D));
        make_fid(64);
        all_off();
        clear_beep_log();
        to_status_bar(0, "");
        on({"ZO"});
        display_2D_on = c.display_2D;
        show.zoom_x0 = c.x0, show.zoom_x1 = c.x1;
        data_modified = 0;
        type(c.key);
        EXPECT_EQ(unavailable(), "");
        EXPECT_NEAR(show.cvNMRdata[12].real(), c.point_12, 1e-4);
        EXPECT_EQ(data_modified, c.modified);
        EXPECT_EQ(ID_active, c.integrals);
        EXPECT_EQ(status(), c.status);
        EXPECT_EQ(beep_count(), *c.status ? 1u : 0u);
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

// The integrals' keys with one integral under the cursor line; the list afterwards as its count
// and the first one's label position.
TEST_F(SubroutineKeysTest, IntegralKeys) {
    struct Case {
        const char* name;
        int cursor_before;
        char key;
        const char* list;
        int cursor_after;
        const char* line;
    } cases[] = {
        {"label position at the cursor", 1, '3', "1 label 2", 0, ">"},
        {"delete at the cursor", 1, 'd', "0", 0, ">"},
        {"value at the cursor", 1, 'V', "1 label 1", 0, ">"},
        {"other keys wait with the cursor", 1, 'X', "1 label 1", 1, ">"},
        {"without a cursor the keys act as with one", 0, '1', "1 label 0", 0, ">"},
        {"a begun integral waits for its end", 2, 'D', "1 label 1", 2, ">"},
        {"Q with a cursor", 1, 'q', "1 label 1", 0, ">"},
        {"a cursor state of its own goes on to the line", 5, 'X', "1 label 1", 0, ">X"},
        {"last integral", 0, 'L', "0", 0, ">"},
        {"clear", 1, 'C', "0", 0, ">"},
        {"tailer of a file without one", 0, 'R', "1 label 1", 0, ">"},
        {"clipboard", 0, 'T', "1 label 1", 0, ">"},
        {"zero scroll bar", 0, 'Z', "1 label 1", 0, ">"},
    };
    make_fid(64);
    redraw_after_command(hWndMain);
    ASSERT_TRUE(settle());
    const int p = xpixel_to_point(40);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        all_off();
        clear_command_line();
        first_key_latch = 0;
        const size_t dialogs_before = headless::dialogs().size();
        clipboard_empty();
        clear_integrals();
        ASSERT_EQ(add_integral(), 1);
        get_current_integral()->start = std::max(p - 1, 0);
        get_current_integral()->end = p + 1;
        on({"ID"});
        cursor_mode = c.cursor_before;
        click_x = 40;
        type(std::string(1, c.key));
        int count = 0;
        for (const integral* r = get_integral_list(); r; r = r->next) ++count;
        const std::string list =
            count ? std::to_string(count) + " label " + std::to_string(get_integral_list()->label_position)
                  : "0";
        EXPECT_EQ(list, c.list);
        EXPECT_EQ(unavailable(), "");
        EXPECT_EQ(cursor_mode, c.cursor_after);
        EXPECT_EQ(line(), c.line);
        EXPECT_EQ(headless::dialogs().size() - dialogs_before, c.key == 'V' ? 1u : 0u);
        EXPECT_EQ(is_ID_zero_scroll_bar(), c.key == 'Z' ? 1 : 0);
        std::string text;
        EXPECT_EQ(clipboard_get_text(&text) && text.rfind("NUMBER", 0) == 0, c.key == 'T');
        destroy_ID_zero_scroll_bar();
        clipboard_empty();
    }
    clear_integrals();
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
    type("F");
    EXPECT_EQ(full_integrals, 0);
    type("F");
    EXPECT_EQ(full_integrals, 1);
    EXPECT_EQ(unavailable(), "");
}

// The read-out cursor's keys; without a data table the cell keys only beep. Any other key opens
// TargetBox (cancelled here, with its beep).
TEST_F(SubroutineKeysTest, ReadOutCursorKeys) {
    const std::string cell = "";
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
        {"threshold and listing", 'M', 0, "", 1, true, 1, ">"},
        {"T is a letter in 2D", 'T', 1, ">T", 0, false, 1, ">T"},
        {"M is a letter in 2D", 'm', 1, ">m", 0, false, 1, ">m"},
        {"any other key asks for a target", 'X', 0, "", 1, false, 0, ">"},
        {"a target in 2D", 'X', 1, "", 1, false, 0, ">"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        all_off();
        clear_command_line();
        first_key_latch = 0;
        clear_beep_log();
        display_2D_on = c.display_2D;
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
        if (c.cursor_after == 0) {
            EXPECT_EQ(is_left_button_down(), 0) << "the target box ends the click";
            EXPECT_EQ(headless::dialog_names().back(), "TargetBox");
        }
    }
    set_DO_PP_WITH_M(0);
}

// In the 1D view TargetBox takes the slice shown, whatever slice an earlier 2D read-out left.
TEST_F(SubroutineKeysTest, ReadOutTargetInThe1DViewIsOnTheCurrentSlice) {
    const struct {
        int slices, current;
        float target;
    } cases[] = {{4, 2, 2.0f}, {4, 0, 0.0f}, {1, 1, 0.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.current);
        all_off();
        make_fid(64);
        headerA.points[1] = c.slices;
        slice_index = c.current;
        set_target_slice_value(7.0f);
        cursor_mode = 1;
        click_x = 200;
        click_y = 100;
        type("X");
        EXPECT_EQ(headless::dialog_names().back(), "TargetBox");
        EXPECT_EQ(get_target_slice(), c.target);
    }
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
        int reference;
        int cursor_after;
        const char* dialog;
    } cases[] = {{true, 1, 1, ""}, {false, 0, 0, "TargetBox"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.held);
        all_off();
        clear_dialog_log();
        if (c.held) headless::mouse(MSG_LBUTTON_DOWN, 120, 100);
        ASSERT_TRUE(settle());
        cursor_mode = 1;
        type(".");
        EXPECT_EQ(is_reference_marker_set(), c.reference);
        EXPECT_EQ(cursor_mode, c.cursor_after);
        EXPECT_EQ(dialog_log().empty() ? "" : dialog_log().back().name, c.dialog);
        headless::mouse(MSG_LBUTTON_UP, 120, 100);
        ASSERT_TRUE(settle());
        EXPECT_EQ(is_reference_marker_set(), 0);
    }
}

// The modes whose owners are missing are never on, and asking them acts on nothing.
TEST_F(SubroutineKeysTest, MissingOwnersAnswerFailureAndNoModeIsOn) {
    int (*const queries[])() = {
        is_SP_mode,       is_PPM_line_mode,  is_DR_active,       is_RE_active,
        get_LF_state,     is_NS_active,      is_DP_active,       is_ID_zero_scroll_bar,
        get_SP_whitewash, get_LF_pen_toggle, get_peak_labels_hz, get_peak_info_label,
    };
    for (auto query : queries) EXPECT_EQ(query(), 0);
    EXPECT_EQ(unavailable(), "") << "asking is not acting";
}

// T copies the table of lines: one beep when it went to the clipboard; when it did not, the key
// fails, and its report beeps a second time.
TEST_F(SubroutineKeysTest, LineFitTableToClipboardBeepsTwiceWhenNotCopied) {
    clear_beep_log();
    const key_outcome k = run_key_table(hWndMain, LF_KEYS, 'T');
    EXPECT_EQ(k.result().end(), ending::failed);
    EXPECT_EQ(beep_count(), 1u);
    report_key_outcome(hWndMain, k.result());
    EXPECT_EQ(beep_count(), 2u);
}

// Keys whose mode a batch run does not enter, or that need a held button, with nothing to act on:
// each ends refused or failed with its reason, which the key's report puts in the status bar with
// a beep, instead of ending done.
TEST_F(SubroutineKeysTest, KeysWithNothingToActOnSayWhy) {
    const auto no_data = [] {
        show.cvNMRdata = nullptr;
        set_arrayed_level(0);
    };
    const char* NO_MOLECULE = "There is no current molecule.";
    struct Case {
        const key_table* table;
        char key;
        std::function<void()> setup;
        ending end;
        const char* reason;
    } cases[] = {
        {&MOLECULE_KEYS, 'D', free_molecule_list, ending::refused, NO_MOLECULE},
        {&MOLECULE_KEYS, 'I', free_molecule_list, ending::refused, NO_MOLECULE},
        {&MOLECULE_KEYS, 'A', free_molecule_list, ending::refused, NO_MOLECULE},
        {&MOLECULE_KEYS, 'B', free_molecule_list, ending::refused, NO_MOLECULE},
        {&MOLECULE_KEYS, 'L', free_molecule_list, ending::refused, NO_MOLECULE},
        {&MOLECULE_KEYS, '+', free_molecule_list, ending::refused, NO_MOLECULE},
        {&MOLECULE_KEYS, '-', free_molecule_list, ending::refused, NO_MOLECULE},
        {&MOLECULE_KEYS, '?', free_molecule_list, ending::refused, NO_MOLECULE},
        {&AS_KEYS, 'L', no_data, ending::refused, "There is no spectrum to copy into the AS buffer."},
        {&BU_KEYS, 'A', no_data, ending::refused, "There is no spectrum to add as a buffer."},
        {&FB_KEYS, 'L', reset_FB_state, ending::failed, "Least Squares failure - Not enough points"},
        {&PPM_BUTTON_KEYS, 'L', delete_all_PPM_lines, ending::refused, "There is no line to delete."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(1, c.key));
        c.setup();
        clear_beep_log();
        const outcome o = run_key_table(hWndMain, *c.table, c.key).result();
        EXPECT_EQ(o.end(), c.end);
        EXPECT_EQ(o.reason(), c.reason);
        report_key_outcome(hWndMain, o);
        EXPECT_EQ(beep_count(), 1u);
        EXPECT_EQ(status(), c.reason);
    }
}

// The profile keys park Z1 and set it 10000 away; "=" puts the parked value back, once.
TEST_F(SubroutineKeysTest, ShimProfileKeys) {
    struct Case {
        const char* keys;
        int32_t z1;
        int profile;
    } cases[] = {
        {"]", 30 + 10000, 1}, {"]]", 30 + 10000, 1}, {"[", 30 - 10000, 1},  {"]=", 30, 0},
        {"=", 30, 0},         {"]=1=", 31, 0},       {"][", 30 - 10000, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        all_off();
        reset_shim_model_state();
        QEL_model_defaults();
        shim_model.setting[1] = 30;
        shim_model.increment[1] = 1;
        on({"shim"});
        type(c.keys);
        EXPECT_EQ(shim_model.setting[1], c.z1);
        EXPECT_EQ(is_Z1_profile_active(), c.profile);
        EXPECT_EQ(unavailable(), "");
        EXPECT_EQ(line(), ">");
    }
    all_off();
    reset_shim_model_state();
}

// S in the buffer list saves the data with the buffers as SB does, asking for File B's name.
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

// The SP keys that step the plane and the cube are the shell's own.
TEST_F(SubroutineKeysTest, StackedPlotPlanesAndCubesStayInsideTheSet) {
    headerA.points[2] = 3;
    headerA.points[3] = 2;
    plane_index = cube_index = 0;
    for (char key : std::string("]]]]}}}")) EXPECT_TRUE(run_key_table(hWndMain, SP_KEYS, key).taken());
    EXPECT_EQ(plane_index, 2);
    EXPECT_EQ(cube_index, 1);
    for (char key : std::string("[[[[{{")) EXPECT_TRUE(run_key_table(hWndMain, SP_KEYS, key).taken());
    EXPECT_EQ(plane_index, 0);
    EXPECT_EQ(cube_index, 0);
    EXPECT_EQ(unavailable(), "");
    headerA.points[2] = headerA.points[3] = 1;
}

// SP through the key road: the command puts up its menu and title; W (either case) toggles the
// whitewash, O opens SP_Box, N runs the notes inside it, any other key warns; Return leaves the
// notes, then the plot.
TEST_F(SubroutineKeysTest, StackedPlotKeysNotesAndReturn) {
    struct restore {
        ~restore() {
            leave_SP(nullptr);
            reset_stacked_plot();
        }
    } restore_plot;
    make_fid(64);
    type("SP");
    ASSERT_EQ(is_SP_mode(), 1);
    EXPECT_EQ(headless::status_text(1), "Stacked Plot");
    EXPECT_EQ(menu(), "SP_Menu");
    EXPECT_EQ(line(), ">");
    type("w");
    EXPECT_EQ(get_SP_whitewash(), 1);
    type("W");
    EXPECT_EQ(get_SP_whitewash(), 0);
    std::string error;
    ASSERT_TRUE(headless::script_dialog("SP_Box", "set 617 \"30\"; set 618 \"2\"; click 1", &error)) << error;
    type("o");
    EXPECT_FLOAT_EQ(get_SP_x_offset(), 0.3f);
    EXPECT_FLOAT_EQ(get_SP_y_offset(), 2.0f);
    clear_box_log();
    type("Z");
    EXPECT_EQ(box_texts(), Strings{"Not a legal command in the SP sub-routine."});
    EXPECT_EQ(line(), ">");
    type("N");
    EXPECT_EQ(is_note_mode(), 1);
    EXPECT_EQ(menu(), "Note_Menu");
    type("\r");
    EXPECT_EQ(is_note_mode(), 0);
    EXPECT_EQ(is_SP_mode(), 1);
    EXPECT_EQ(headless::status_text(1), "Stacked Plot");
    EXPECT_EQ(menu(), "SP_Menu");
    type("\r");
    EXPECT_EQ(is_SP_mode(), 0);
    EXPECT_EQ(headless::status_text(1), "Base Level");
    EXPECT_EQ(menu(), "Main");
}

TEST_F(SubroutineKeysTest, PhasingTakesEveryKey) {
    make_fid(64);
    ASSERT_GT(enter_PH(hWndMain), 0);
    type("XY\x1a");
    EXPECT_EQ(line(), ">");
    EXPECT_TRUE(is_PH_active());
    type("\r");
    EXPECT_FALSE(is_PH_active());
}

}  // namespace
}  // namespace kavo_test
