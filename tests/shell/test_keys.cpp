// The key road through the program started headless: two-letter mode and Enter, failures and the
// " ?" mark, the line's limits, Backspace and "^" lines, control keys, sub-routines, the command
// log and the command box.
#include <vector>

#include "data/cmdlog.h"
#include "data/undo.h"
#include "display/axes.h"
#include "display/fonts.h"
#include "display/geometry.h"
#include "display/notes.h"
#include "display/text_metrics.h"
#include "display/trace1d.h"
#include "platform/clipboard.h"
#include "platform/dc_recording.h"
#include "platform/scrollbar.h"
#include "platform/window.h"
#include "processing/phase.h"
#include "processing/window.h"
#include "shell/interpreter.h"
#include "simulation/shim_model.h"
#include "test_keys_fixture.h"

namespace {

using kavo_test::KeyRoadTest;
using Strings = std::vector<std::string>;

class KeysTest : public KeyRoadTest {};

TEST_F(KeysTest, TwoLetterModeRunsTheCommandAtTheSecondLetter) {
    make_fid(8);
    type("F");
    EXPECT_EQ(line(), ">F");
    EXPECT_EQ(status(), ">F");
    EXPECT_EQ(headerA.domain[0], 0);  // the first key never runs a command
    type("T");
    EXPECT_EQ(headerA.domain[0], 1);
    EXPECT_EQ(previous(), ">FT");
    EXPECT_EQ(line(), ">");
    EXPECT_EQ(status(), "");
    EXPECT_EQ(beep_count(), 0u);
    EXPECT_EQ(first_key_latch, 0);
}

TEST_F(KeysTest, FailuresBeepAndMarkShortLines) {
    const std::string long_word(85, 'q');
    struct {
        const char* name;
        bool two_letter;
        std::string keys;
        std::string previous;
        const char* status;
        size_t beeps;
    } cases[] = {
        {"unknown pair", true, "QQ", ">QQ ?", "Not a Valid Command", 1},
        {"one letter and Enter", true, "F\r", " ?", ">F", 1},
        {"Enter alone", true, "\r", " ?", "", 0},
        {"not built yet", true, "QJ", ">QJ ?", "QJ is not available yet", 1},
        {"unknown word at Enter", false, "XYZZY\r", ">XYZZY ?", "Not a Valid Command", 1},
        {"prompt alone at Enter", false, "\r", "> ?", "Not a Valid Command", 1},
        {"long line at Enter", false, long_word + "\r", ">" + long_word, "Not a Valid Command", 1},
        {"not built yet at Enter", false, "QJ 4\r", ">QJ 4 ?", "QJ is not available yet", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        set_two_letter_mode(c.two_letter ? 1 : 0);
        clear_beep_log();
        to_status_bar(0, "");
        type(c.keys);
        EXPECT_EQ(previous(), c.previous);
        EXPECT_EQ(status(), c.status);
        EXPECT_EQ(beep_count(), c.beeps);
        EXPECT_EQ(line(), ">");
    }
}

// A failure at the second letter ends a running link; at Enter the link goes on.
TEST_F(KeysTest, AFailureEndsALinkOnlyAtTheSecondLetter) {
    link_running = 1;
    hand_keys("QQ");
    EXPECT_EQ(link_running, 0);

    set_two_letter_mode(0);
    link_running = 1;
    hand_keys("XYZZY\r");
    EXPECT_EQ(link_running, 1);
    EXPECT_EQ(previous(), ">XYZZY ?");
    link_running = 0;
}

TEST_F(KeysTest, AReplyAtEnterStaysInThePreviousLine) {
    type("2F");
    EXPECT_EQ(get_two_letter_mode(), 0);
    std::strcpy(headerA.nucleus[2], "13C");
    type("NU 3\r");
    EXPECT_EQ(previous(), ">NU 3 - Current Nucleus[3] is: 13C");
    EXPECT_EQ(status(), ">NU 3");  // a reply keeps the status text
    type("2N\r");
    EXPECT_EQ(get_two_letter_mode(), 1);
}

TEST_F(KeysTest, TypingStopsAtTheLinesLimit) {
    set_two_letter_mode(0);
    type(std::string(254, 'a'));
    ASSERT_EQ(line().size(), size_t{COMMAND_TYPED_MAX});
    type("bcd");
    EXPECT_EQ(line(), ">" + std::string(254, 'a'));
    type("\r");
    EXPECT_EQ(previous(), ">" + std::string(254, 'a'));  // too long for " ?"
}

TEST_F(KeysTest, BackspaceToThePromptStartsANewLine) {
    type("F\bNU");
    EXPECT_EQ(previous().rfind(">NU - Current Nucleus[1] is:  ", 0), 0u) << previous();
    type("\b\b");
    EXPECT_EQ(line(), ">");

    make_fid(8);
    set_two_letter_mode(0);
    type("FX\bT\r");
    EXPECT_EQ(previous(), ">FT");
    EXPECT_EQ(headerA.domain[0], 1);
}

TEST_F(KeysTest, ACaretLineTypesAControlKey) {
    // The line's undo step saves the data set, and the Ctrl+Z it types brings that state back.
    make_fid(8);
    set_undo(1);
    const int index = get_undo_index();
    type("^z");
    EXPECT_EQ(get_undo_index(), index);
    EXPECT_EQ(previous(), ">^z");
    set_undo(0);

    // With Enter the "^" line still runs at Enter.
    set_two_letter_mode(0);
    type("^q\r");
    EXPECT_EQ(previous(), ">^q");

    // After "^" a control key goes to the line instead of acting.
    const int points = get_show_points();
    type("^\x04\b\bX\r");
    EXPECT_EQ(get_show_points(), points);
}

TEST_F(KeysTest, CaretIsTheShimSimulatorsKeyWhileItRuns) {
    QEL_model_defaults();
    shim_sim_active = 1;
    type("^");
    EXPECT_EQ(shim_model.setting[6], -5) << "Z6 lowered by one step";
    EXPECT_EQ(line(), ">");
    shim_sim_active = 0;
    type("^");
    EXPECT_EQ(shim_model.setting[6], -5);
    EXPECT_EQ(line(), ">^");
    reset_shim_model_state();
}

// What the keys reach that is not built yet says so in the status bar.
TEST_F(KeysTest, ControlKeysActAtOnce) {
    struct {
        const char* name;
        std::string keys;
        bool BU, shim;
        const char* status;
    } cases[] = {
        {"Ctrl+B twice", "\x02\x02", false, false, ""},
        {"Ctrl+Q", "\x11", false, false, ""},
        {"Ctrl+Y without data", "\x19", false, false, ""},
        {"<", "<", false, false, ""},
        {">", ">", false, false, ""},
        {"< in BU without a buffer", "<", true, false, ""},
        {"> in BU without a buffer", ">", true, false, ""},
        {"< in the shim simulator", "<", true, true, ""},
        {"> in the shim simulator", ">", false, true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        to_status_bar(0, "");
        BU_active = c.BU;
        shim_sim_active = c.shim;
        type(c.keys);
        EXPECT_EQ(status(), c.status);
        EXPECT_EQ(line(), ">");
        EXPECT_EQ(previous(), "");
        EXPECT_EQ(beep_count(), 0u);
    }
    BU_active = shim_sim_active = 0;
}

TEST_F(KeysTest, DisplayKeysFlipTheDisplaysFlags) {
    set_show_points(0);
    set_gridlines(0);
    clipboard_text_off(hWndMain);
    type("\x04\x07\x02");
    EXPECT_EQ(get_show_points(), 1);
    EXPECT_EQ(is_gridlines(), 1);
    EXPECT_EQ(is_clipboard_text_on(), 1);
    type("\x04\x07\x02");
    EXPECT_EQ(get_show_points(), 0);
    EXPECT_EQ(is_gridlines(), 0);
    EXPECT_EQ(is_clipboard_text_on(), 0);
}

TEST_F(KeysTest, ToggleKeysFlipTheirFlags) {
    type("\t\x10");
    EXPECT_EQ(get_show_integrals(), 1);
    EXPECT_EQ(get_peak_labels_on(), 1);
    type("\t\x10");
    EXPECT_EQ(get_show_integrals(), 0);
    EXPECT_EQ(get_peak_labels_on(), 0);
}

TEST_F(KeysTest, CtrlAStepsTheAxisUnitOfBothDimensions) {
    const int16_t start[] = {0, 1, 3, 4, 7, -2};
    const int16_t next[] = {1, 2, 4, 0, 0, 0};
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(start[i]);
        headerA.axis_type[0] = start[i];
        headerA.axis_type[1] = 2;
        type("\x01");
        EXPECT_EQ(headerA.axis_type[0], next[i]);
        EXPECT_EQ(headerA.axis_type[1], next[i]);
    }
}

TEST_F(KeysTest, CtrlEAndCtrlFChooseTheLayout) {
    show.display_layout = 0;
    type("\x05");
    EXPECT_EQ(show.display_layout, 3);
    type("\x06");
    EXPECT_EQ(show.display_layout, 1);

    // A zoom drag stops.
    ZO_active = 1;
    zoom_dragging = 1;
    type("\x05");
    EXPECT_EQ(zoom_dragging, 0);
    EXPECT_EQ(show.display_layout, 3);
    ZO_active = 0;

    // Phasing keeps its display: only a beep.
    make_fid(16);
    ASSERT_GT(enter_PH(hWndMain), 0);
    clear_beep_log();
    type("\x06");
    EXPECT_EQ(show.display_layout, 3);
    EXPECT_EQ(beep_count(), 1u);
    EXPECT_TRUE(exit_PH(hWndMain).ok());
}

TEST_F(KeysTest, CtrlCCopiesTheDrawingAreaWithoutTheCommandBox) {
    headless::resize(400, 300);
    ASSERT_TRUE(settle());
    ASSERT_EQ(draw_width, 400);
    const int height = draw_height - 3 * line_height - toolbar_height;
    ASSERT_GT(height, 0);
    struct {
        bool ID;
        int width;
    } cases[] = {{false, draw_width}, {true, draw_width - scroll_thumb_width()}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ID);
        clipboard_empty();
        ID_active = c.ID;
        type("\x03");
        clipboard_bitmap bitmap;
        ASSERT_TRUE(clipboard_get_bitmap(&bitmap));
        EXPECT_EQ(bitmap.width, c.width);
        EXPECT_EQ(bitmap.height, height);
    }
    ID_active = 0;
}

TEST_F(KeysTest, CtrlZRestoresTheUndoFileAndRedrawsWhenItWorked) {
    for (int worked : {1, 0}) {
        SCOPED_TRACE(worked);
        make_fid(8);
        set_undo(1);
        ASSERT_EQ(save_undo(hWndMain), 1);
        const fcomplex saved = show.cvNMRdata[2];
        show.cvNMRdata[2] = fcomplex(-5.0f, 5.0f);
        set_undo(worked);  // with the ring off Ctrl+Z does nothing
        ASSERT_TRUE(settle());
        hand_keys("\x1a");
        EXPECT_EQ(show.cvNMRdata[2], worked ? saved : fcomplex(-5.0f, 5.0f));
        EXPECT_EQ(has_pending(hWndMain), worked == 1);
    }
    set_undo(0);
}

TEST_F(KeysTest, AnActiveSubroutineTakesItsKeysAndEnter) {
    PE_active = 1;  // two-region phasing: takes every key (refusing it: it has none) and Return
    set_show_points(0);
    type("F");
    EXPECT_EQ(beep_count(), 1u);
    EXPECT_EQ(status(), "PE: the key F is not one of PE's keys");
    type("\x04\r");
    EXPECT_EQ(get_show_points(), 1);
    set_show_points(0);
    EXPECT_EQ(PE_active, 0);
    EXPECT_EQ(line(), ">");
    EXPECT_EQ(previous(), "");
    EXPECT_EQ(beep_count(), 1u);
}

// A user types over the notes, whose unknown keys go on to the command line; the Enter that
// leaves the notes does not run that line, and it leaves nothing of it for the next Enter: the
// status says what was not run.
TEST_F(KeysTest, EnterThatLeavesASubroutineLeavesNoLineBehind) {
    set_two_letter_mode(0);
    make_fid(64);
    enter_notes(hWndMain);
    ASSERT_TRUE(is_note_mode());
    type("EM 3");
    EXPECT_EQ(line(), ">EM 3");
    const std::vector<fcomplex> before(show.cvNMRdata, show.cvNMRdata + 64);
    type("\r");
    EXPECT_FALSE(is_note_mode());
    EXPECT_EQ(line(), ">");
    EXPECT_EQ(status(), "Enter left the sub-routine: the line \"EM 3\" typed over it was not run.");
    type("\r");
    EXPECT_EQ(std::vector<fcomplex>(show.cvNMRdata, show.cvNMRdata + 64), before) << "EM never ran";
}

TEST_F(KeysTest, EnterAsksForARedraw) {
    set_two_letter_mode(0);
    ASSERT_TRUE(settle());
    hand_keys("XYZZY\r");
    EXPECT_TRUE(has_pending(hWndMain));
    EXPECT_EQ(previous(), ">XYZZY ?");
}

TEST_F(KeysTest, SuccessfulCommandsGoToTheCommandLog) {
    set_command_logging(1);
    ASSERT_EQ(open_command_log(), 1);
    const size_t head = log_lines().size();
    make_fid(8);
    type("FT");   // logged as typed
    type("MS");   // logs its own line with the sine shift
    type("QQ");   // failed: not logged
    type("F\r");  // one letter and Enter: an empty line
    set_two_letter_mode(0);
    type("NU 3\r");  // a reply at Enter: not logged
    type("IV\r");
    const Strings lines = log_lines();
    char shift[32];
    std::snprintf(shift, sizeof shift, "%f", double(get_sine_shift()));
    ASSERT_GE(lines.size(), head);
    EXPECT_EQ(Strings(lines.begin() + long(head), lines.end()),
              (Strings{"FT", std::string("MS ") + shift, "", "IV"}));
    set_command_logging(0);
}

TEST_F(KeysTest, TheCommandBoxShowsThePreviousAndTheCurrentLine) {
    EXPECT_EQ(command_box_top(500, 16), 445);  // 16 x 3.45 = 55.2 pixels high
    std::strcpy(previous_line, ">FT");
    set_command_line(">NU");
    recording_dc dc;
    draw_command_line(hWndMain, dc);
    Strings log;
    for (const dc_record& r : dc.records())
        if (r.op == dc_op::fill_rect || r.op == dc_op::draw_text) log.push_back(to_text(r));
    ASSERT_EQ(log.size(), 2u);
    const int top = command_box_top(draw_height, get_cmdline_font_height());
    EXPECT_NE(log[0].find(std::to_string(top)), std::string::npos) << log[0];
    EXPECT_EQ(dc.records().back().text, ">FT\n>NU");

    previous_line[0] = '\0';
    dc.clear();
    draw_command_line(hWndMain, dc);
    EXPECT_EQ(dc.records().back().text, ">NU");
}

// A mode keeps its title in the status bar while its keys are typed, and the title shown before
// comes back when it ends.
TEST_F(KeysTest, PhasingKeepsItsTitleThroughItsKeys) {
    make_fid(64);
    type("FT");
    ASSERT_EQ(headless::status_text(1), "Base Level");
    type("PH");  // two-letter mode: PH starts at its second letter
    ASSERT_TRUE(is_PH_active());
    EXPECT_EQ(headless::status_text(1), "PH Phasing");
    type("0");
    type("1");
    EXPECT_EQ(headless::status_text(1), "PH Phasing");
    type("\r");
    EXPECT_FALSE(is_PH_active());
    EXPECT_EQ(headless::status_text(1), "Base Level");
}

}  // namespace
