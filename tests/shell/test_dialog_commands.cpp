// The PROCESSTYPE, SH_Parm and ROTATION dialogs in the running program: PT and S@ typed, the
// rotation asked by rotate_data, each dialog played by a script.
#include <climits>
#include <string>

#include "data/process_type.h"
#include "processing/group_delay.h"
#include "processing/zero_fill.h"
#include "resources/rotation_dialog.h"
#include "resources/shrink_dialog.h"
#include "shell/process_type_dialog.h"
#include "shell/rotation_dialog.h"
#include "test_keys_fixture.h"

namespace {

using kavo_test::KeyRoadTest;

// Shared ground for the PT, S@ and rotation tests. A test queues its answers with script, opens
// the dialog by typing a command or calling its function, then reads last_dialog for what the
// dialog showed on opening and closing, and the globals or headerA for what it stored.
class DialogCommands : public KeyRoadTest {
   protected:
    void SetUp() override {
        KeyRoadTest::SetUp();
        // Tests count the logged dialogs and read the last one, so the log must hold only their
        // own.
        clear_dialog_log();  // the start-up's own
    }
    void TearDown() override {
        // The shrink and rotation settings are globals that outlive a test, so they go back to
        // zero before the base class tears down.
        set_shrink_points(0);
        RD_points = RD_direction = 0;
        KeyRoadTest::TearDown();
    }
    // Plays `script` on the next opening of `name`; the script must parse.
    static void script(const char* name, const std::string& text) {
        std::string error;
        // ASSERT in a helper leaves only the helper: after a script that does not parse, the
        // calling test is marked failed but runs on.
        ASSERT_TRUE(headless::script_dialog(name, text, &error)) << error;
    }
    // Needs at least one logged dialog, because back() of an empty log is undefined.
    static const dialog_record& last_dialog() { return headless::dialogs().back(); }
    // Every action of the last dialog's script was played and found its control.
    static ::testing::AssertionResult played_whole(const dialog_record& r) {
        // A recorded problem is reported ahead of leftover actions, so the message names the cause
        // when both are present.
        if (!r.script_problems.empty()) return ::testing::AssertionFailure() << r.script_problems.front();
        if (r.actions_left) return ::testing::AssertionFailure() << r.actions_left << " actions left";
        return ::testing::AssertionSuccess();
    }
    // A data set of p2 slices whose process type is `type`.
    static void make_set(int p2, const char* type) {
        make_fid(16);
        headerA.points[1] = p2;
        headerA.set_process_type(type);
    }
};

// ---- PT ----------------------------------------------------------------------------------------

TEST_F(DialogCommands, PTWithAWordStoresOneOfTheEightTypesAsTypedAndRefusesAnyOther) {
    // previous is only the beginning of the expected line, so long replies can be cut short. A
    // stored value of 2D_MAGNITUDE also marks the case as a refusal, so an accepted case must
    // store some other type.
    struct Case {
        const char* line;
        const char* stored;
        const char* previous;
    } cases[] = {
        {"PT 2d_tppi\r", "2d_tppi", ">PT 2d_tppi"},
        {"ProcessType 2D_STATESTPPI\r", "2D_STATESTPPI", ">ProcessType 2D_STATESTPPI"},
        {"pt 4d_Generic,extra\r", "2D_MAGNITUDE", ">pt 4d_Generic,extra   PT: one word too many"},
        {"PT 3D\r", "2D_MAGNITUDE", ">PT 3D   PT 3D: the process types are 1D, "},
        {"PT 2D_MAGNITUDEX\r", "2D_MAGNITUDE", ">PT 2D_MAGNITUDEX   PT 2D_MAGNITUDEX: the process types"},
    };
    // In two-letter mode PT would run at its second letter, before the word after it could be
    // typed.
    set_two_letter_mode(0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        // Each case starts from 2D_MAGNITUDE, so a refused word shows as that type left untouched.
        make_set(1, "2D_MAGNITUDE");
        clear_beep_log();
        type(c.line);
        EXPECT_STREQ(headerA.process_type, c.stored);
        // rfind from position 0 can match only at the start, so it gives 0 for a matching prefix
        // and npos otherwise.
        EXPECT_EQ(previous().rfind(c.previous, 0), 0u) << previous();
        const bool refused = std::string(c.stored) == "2D_MAGNITUDE";
        EXPECT_EQ(beep_count(), refused ? 1u : 0u);
        // A refusal names the word and the types there are in its reply.
        EXPECT_NE(status(), "Not a Valid Command");
    }
    // The log is not cleared inside the loop, so this covers all five lines at once.
    EXPECT_TRUE(headless::dialogs().empty()) << "a word never opens the dialog";
}

// Typed at its second letter, PT opens the dialog; its answer is the command's.
TEST_F(DialogCommands, PTWithoutAWordIsTheDialogAndCancelFailsTheCommand) {
    make_set(8, "1D");
    // Button 546 differs from 544, the one proposed for 8 slices and type 1D, so the stored
    // 2D_TPPI must come from the click.
    script("PROCESSTYPE", "click 546; click 1");
    type("PT");
    ASSERT_EQ(headless::dialog_names(), std::vector<std::string>{"PROCESSTYPE"});
    EXPECT_TRUE(played_whole(last_dialog()));
    EXPECT_STREQ(headerA.process_type, "2D_TPPI");
    EXPECT_EQ(previous(), ">PT");
    EXPECT_EQ(beep_count(), 0u);

    // This round opens on the 2D_TPPI stored above; 548 is chosen and then cancelled, and the
    // failed command shows as a question mark and one beep.
    script("PROCESSTYPE", "click 548; click 2");
    type("PT");
    EXPECT_STREQ(headerA.process_type, "2D_TPPI") << "Cancel puts the opening type back";
    EXPECT_EQ(previous(), ">PT ?");
    EXPECT_EQ(beep_count(), 1u);
}

// Opening validates the type and proposes one from the dimensions of the data set; the proposed
// button is checked and has the focus; Cancel, or a dialog nobody answers, undoes the proposal.
TEST_F(DialogCommands, ProcessTypeDialogOpensOnTheProposedTypeAndCancelUndoesIt) {
    // checked is the button proposed on opening, after_cancel the type left behind. With 8 slices,
    // nonsense first becomes 1D and then 544 is proposed; Cancel undoes only the proposal, so 1D
    // remains and not nonsense. A valid 2d_hypercomplex keeps its own button and its lower case.
    struct Case {
        int p2;
        const char* start;
        int checked;
        const char* after_cancel;
    } cases[] = {
        {8, "1D", 544, "1D"},
        {1, "nonsense", 541, "1D"},
        {8, "nonsense", 544, "1D"},
        {8, "2d_hypercomplex", 543, "2d_hypercomplex"},
    };
    for (const auto& c : cases) {
        for (const char* answer : {"click 2", "escape", ""}) {
            SCOPED_TRACE(std::string(c.start) + " / " + answer);
            make_set(c.p2, c.start);
            clear_dialog_log();
            // The empty answer queues no script, which plays the dialog nobody answers.
            if (*answer) script("PROCESSTYPE", answer);
            EXPECT_EQ(process_type_dialog(hWndMain, headerA), 0);
            ASSERT_EQ(headless::dialogs().size(), 1u);
            const dialog_snapshot& opened = last_dialog().opened;
            EXPECT_EQ(opened.focus, c.checked);
            // Going through the whole button table proves that no second button is checked beside
            // the proposed one.
            for (const auto& b : process_type_dialog_state::buttons)
                EXPECT_EQ(opened.checked(b.control), b.control == c.checked) << b.control;
            EXPECT_STREQ(headerA.process_type, c.after_cancel);
        }
    }
}

TEST_F(DialogCommands, EachButtonStoresItsTypeAndOkAsksForARedraw) {
    for (const auto& b : process_type_dialog_state::buttons) {
        SCOPED_TRACE(b.type);
        make_set(1, "1D");
        // Work still queued from the set-up is drained first; otherwise the pending check at the
        // end could pass without OK asking for anything.
        ASSERT_TRUE(settle());
        // Clicking 547 first makes each other button take the check mark away from a neighbour.
        script("PROCESSTYPE", "click 547; click " + std::to_string(b.control) + "; click 1");
        EXPECT_EQ(process_type_dialog(hWndMain, headerA), 1);
        EXPECT_TRUE(played_whole(last_dialog()));
        EXPECT_STREQ(headerA.process_type, b.type);
        EXPECT_TRUE(last_dialog().closed.checked(b.control));
        // The 547 case is left out, since there the button rightly stays checked.
        EXPECT_FALSE(b.control != 547 && last_dialog().closed.checked(547)) << "one button checked";
        EXPECT_TRUE(has_pending(hWndMain)) << "a redraw is queued";
    }
}

// ---- S@ ----------------------------------------------------------------------------------------

TEST_F(DialogCommands, ShrinkDialogShowsTheNumberSelectedAndStoresWhatIsTyped) {
    // The number is read from the front of the text: blanks before it and words after it are
    // ignored, text without a number gives 0, and a value beyond the range of int stops at its
    // limit.
    struct Case {
        const char* typed;
        int stored;
    } cases[] = {
        {"100", 100},
        {"-5", -5},
        {" 12 points", 12},
        {"abc", 0},
        {"", 0},
        {"99999999999", INT_MAX},
        {"-99999999999", INT_MIN},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // No case stores 24, so a dialog that failed to store would be noticed.
        set_shrink_points(24);
        script("SH_Parm", std::string("set 610 \"") + c.typed + "\"; click 1");
        type("S@");
        EXPECT_EQ(previous(), ">S@");
        const dialog_record& r = last_dialog();
        EXPECT_TRUE(played_whole(r));
        EXPECT_EQ(r.opened.text(SH_PARM_POINTS), "24");
        EXPECT_EQ(r.opened.focus, SH_PARM_POINTS);
        EXPECT_TRUE(r.opened.focus_all_selected);
        EXPECT_EQ(r.result, 1);
        EXPECT_EQ(get_shrink_points(), c.stored);
    }
}

// Cancel, Escape or no answer at all put the number back; S@ itself never fails.
TEST_F(DialogCommands, ShrinkDialogCancelPutsTheNumberBack) {
    for (const char* last : {"click 2", "escape", ""}) {
        SCOPED_TRACE(last);
        set_shrink_points(-3);
        // With an empty ending the script changes the field and then runs out without pressing a
        // button.
        script("SH_Parm", std::string("set 610 \"512\"; ") + last);
        clear_beep_log();
        type("S@");
        EXPECT_EQ(get_shrink_points(), -3);
        EXPECT_EQ(previous(), ">S@");
        EXPECT_EQ(beep_count(), 0u);
    }
}

// ---- ROTATION ----------------------------------------------------------------------------------

class RotationDialog : public DialogCommands {
   protected:
    void SetUp() override {
        DialogCommands::SetUp();
        // Set after the base SetUp, and all different from the edits used below. The inherited
        // TearDown clears the two RD values.
        RD_points = 71;
        RD_direction = 0;
        headerA.decimation = 16;
        headerA.dsp_firmware = 12;
    }
};

TEST_F(RotationDialog, OpensOnTheSettingsWithTheRotationSelected) {
    RD_direction = 1;
    // No script is queued, so the result is 0, yet the opening snapshot is still logged.
    EXPECT_EQ(show_rotation_dialog(hWndMain), 0);
    const dialog_snapshot& opened = last_dialog().opened;
    EXPECT_EQ(opened.text(ROTATION_POINTS), "71");
    EXPECT_EQ(opened.text(ROTATION_DECIMATION), "16");
    EXPECT_EQ(opened.text(ROTATION_FIRMWARE), "12");
    EXPECT_TRUE(opened.checked(ROTATION_RIGHT));
    EXPECT_FALSE(opened.checked(ROTATION_LEFT));
    EXPECT_EQ(opened.focus, ROTATION_POINTS);
    EXPECT_TRUE(opened.focus_all_selected);
}

// Every field is stored as typed; OK keeps the edits (1), Save Changes keeps them too (0), Cancel
// and a dialog nobody answers put all four values back (0).
TEST_F(RotationDialog, EditsAreKeptByOkAndSaveChangesAndUndoneByCancel) {
    // All four values change, so a value that Cancel missed would show. Button 623 selects
    // direction 1, to the right.
    const std::string edits = "set 620 \"10\"; set 621 \"8\"; set 622 \"11\"; click 623; ";
    struct Case {
        std::string script;
        int result;
        bool kept;
    } cases[] = {
        {edits + "click 1", 1, true},
        {edits + "click 625", 0, true},
        {edits + "click 2", 0, false},
        {edits + "escape", 0, false},
        {edits, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        // The kept cases overwrite these, so every case sets them again.
        RD_points = 71;
        RD_direction = 0;
        headerA.decimation = 16;
        headerA.dsp_firmware = 12;
        script("ROTATION", c.script);
        EXPECT_EQ(show_rotation_dialog(hWndMain), c.result);
        EXPECT_TRUE(played_whole(last_dialog()));
        EXPECT_EQ(RD_points, c.kept ? 10 : 71);
        EXPECT_EQ(RD_direction, c.kept ? 1 : 0);
        EXPECT_EQ(headerA.decimation, c.kept ? 8 : 16);
        EXPECT_EQ(headerA.dsp_firmware, c.kept ? 11 : 12);
    }
}

TEST_F(RotationDialog, ANegativeRotationIsStoredAsNone) {
    // 623 and then 624 are clicked; the last one counts, which leaves direction 0. The amount -40
    // becomes 0 while OK still returns 1.
    script("ROTATION", "set 620 \"-40\"; click 623; click 624; click 1");
    EXPECT_EQ(show_rotation_dialog(hWndMain), 1);
    EXPECT_EQ(RD_points, 0);
    EXPECT_EQ(RD_direction, 0);
}

// rotate_data asks with the table's value; the amount and direction the dialog leaves are used.
TEST_F(RotationDialog, RotateDataShiftsByWhatTheDialogLeaves) {
    make_fid(128);
    // Each point holds its own index, so a shift can be read from the values: 3 to the right
    // brings point 125 to position 0 and point 0 to position 3.
    for (int i = 0; i < 128; ++i) cvmxSlices[0][i] = fcomplex(float(i), 0);
    headerA.decimation = 16;
    headerA.dsp_firmware = 12;
    // Starting from 0 shows that the 71 in the opened dialog was looked up for decimation 16 and
    // firmware 12.
    RD_points = 0;
    script("ROTATION", "set 620 \"3\"; click 623; click 1");
    EXPECT_EQ(rotate_data(hWndMain, 0), 1);
    EXPECT_EQ(last_dialog().opened.text(ROTATION_POINTS), "71");
    EXPECT_EQ(show.cvNMRdata[0], fcomplex(125.0f, 0));
    EXPECT_EQ(show.cvNMRdata[3], fcomplex(0.0f, 0));
    EXPECT_EQ(headerA.decimation, 0);

    for (int i = 0; i < 128; ++i) cvmxSlices[0][i] = fcomplex(float(i), 0);
    // The rotation above left the decimation at 0, so it is set again for the second run.
    headerA.decimation = 16;
    script("ROTATION", "set 620 \"3\"; click 625");
    // The command still succeeds although the dialog returned 0; the untouched data and decimation
    // show that nothing was rotated.
    EXPECT_EQ(rotate_data(hWndMain, 0), 1);
    EXPECT_EQ(show.cvNMRdata[0], fcomplex(0.0f, 0)) << "Save Changes does not rotate";
    EXPECT_EQ(headerA.decimation, 16);
    EXPECT_EQ(RD_points, 3);
    EXPECT_EQ(data_modified, 1);
}

}  // namespace
