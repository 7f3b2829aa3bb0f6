// The shimming simulator as the user drives it: SM and qel enter it and Return leaves it as it
// found the window; its keys move the shims, the sensitivity and the Z1 profile; the panel shows
// the figures, their trend and the answers; its three dialogs act while the user types and put
// everything back on Cancel.
#include <gtest/gtest.h>

#include <algorithm>

#include "data/dataset.h"
#include "display/display.h"
#include "display/shim_display.h"
#include "platform/dc_recording.h"
#include "platform/headless.h"
#include "platform/scrollbar.h"
#include "resources/shim_dialogs.h"
#include "shell/scroll.h"
#include "shell/shim_mode.h"
#include "simulation/shim_model.h"
#include "test_subroutines_fixture.h"

namespace kavo_test {
namespace {

// Drives the shimming simulator by typed keys, scripted dialogs and repaints, then reads back the
// model, the panel's texts and the status bar. A test goes in through enter(), changes shim_model
// by a key, a dialog or a direct write, and checks either the model or the strings that painted()
// collects. The model and the mode are globals, so the fixture resets them on both sides of a
// test. A repaint is an action too: the trend mark depends on the repaint before it, so the number
// and order of painted() calls matter.
constexpr std::time_t CHALLENGE_TIME = 1797083127;  // 2026-12-12 13:45:27 UTC

class ShimModeTest : public SubroutineTest {
   protected:
    void SetUp() override {
        SubroutineTest::SetUp();
        reset_shim_model_state();
        reset_shim_mode_state();
    }
    void TearDown() override {
        // A test that ends, or stops at a failed assertion, inside the simulator is taken out of
        // it first, so the exit still works on the state the test left and the resets come after
        // it.
        if (shim_sim_active) exit_shim_sim_mode(hWndMain);
        reset_shim_model_state();
        reset_shim_mode_state();
        // The clock pinned by the challenge test would otherwise stay pinned for the tests that
        // follow.
        pin_clock(std::nullopt);
        SubroutineTest::TearDown();
    }
    // The command typed as it stands: SM at once in two-letter mode, qel with Return.
    void enter(const char* word = "SM") {
        // The length picks the way of typing: SM has two letters, so mode 1 runs it without
        // Return; qel has three, so it needs mode 0 and a Return.
        const bool two_letters = std::string(word).size() == 2;
        set_two_letter_mode(two_letters ? 1 : 0);
        type(two_letters ? word : std::string(word) + "\r");
        // Both ways end in two-letter mode, so the keys a test types next meet the same setting
        // whichever word was used.
        set_two_letter_mode(1);
        // A fatal assertion returns only from this helper; the calling test goes on after it, with
        // the failure recorded.
        ASSERT_EQ(shim_sim_active, 1);
    }
    // The texts one repaint of the window draws.
    static std::vector<std::string> painted() {
        recording_dc dc;
        paint_display(hWndMain, dc, 800, 500);
        std::vector<std::string> texts;
        // Records without text are passed over, and the texts keep the order in which they were
        // drawn.
        for (const dc_record& r : dc.records())
            if (!r.text.empty()) texts.push_back(r.text);
        return texts;
    }
    // Matches a whole text, blanks included, so an expected string must carry the panel's padding.
    static bool has(const std::vector<std::string>& texts, const std::string& text) {
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }
    // Gives the first text with this beginning, or an empty string when there is none; comparing
    // with "" therefore tests whether the line is shown.
    static std::string starting_with(const std::vector<std::string>& texts, const std::string& head) {
        for (const std::string& t : texts)
            if (t.compare(0, head.size(), head) == 0) return t;
        return "";
    }
};

TEST_F(ShimModeTest, EnteringAndLeavingKeepTheWindowAsItWas) {
    for (const char* word : {"SM", "qel"}) {
        SCOPED_TRACE(word);
        make_fid(64);
        headerA.domain[0] = 0;
        // Positions other than 0 tell a true restore from a mere reset, since entering sets the
        // vertical one to 0.
        vscroll_pos = 37;
        hscroll_pos = 12;
        const std::string title = headless::status_text(1);
        enter(word);
        EXPECT_EQ(headless::status_text(1), "Shimming");
        EXPECT_EQ(headerA.domain[0], 1);
        EXPECT_EQ(vscroll_pos, 0);
        EXPECT_EQ(toolbar_height, 0);
        EXPECT_EQ(is_QEL_active(), 1);
        type("\r");
        EXPECT_EQ(shim_sim_active, 0);
        EXPECT_EQ(is_QEL_active(), 0);
        EXPECT_EQ(headless::status_text(1), title);
        EXPECT_EQ(headerA.domain[0], 0);
        EXPECT_EQ(vscroll_pos, 37);
        EXPECT_EQ(hscroll_pos, 12);
    }
    // Both rounds must have given back the subroutine level they took; a level left behind would
    // show here.
    EXPECT_EQ(subroutine_depth(0), 0);
}

// The model is built once: a second entry keeps the references and the settings of the first.
TEST_F(ShimModeTest, ReenteringKeepsTheModel) {
    enter();
    const float reference = QEL_references.lock_maximum;
    // Two presses at an increment of 5 bring Z2 to 10, the value that has to outlive the exit and
    // the second entry.
    type("22");
    type("\r");
    enter();
    EXPECT_EQ(shim_model.setting[2], 10);
    EXPECT_EQ(QEL_references.lock_maximum, reference);
}

TEST_F(ShimModeTest, KeysMoveShimsSensitivityAndProfile) {
    enter();
    type("2");
    EXPECT_TRUE(has(painted(), "     5  Z2"));
    // The shifted 2 takes back the same increment, 5 to 0.
    type("@");
    EXPECT_TRUE(has(painted(), "     0  Z2"));
    type(">>>>>>>>>>>>");
    EXPECT_TRUE(has(painted(), "Sensitivity = 10"));
    type("x");
    EXPECT_EQ(box_texts().back(), "Sub-Command not known.");

    // A start of 7 shows that = takes back only the profile's share: two presses of ] give 7 +
    // 10000 = 10007, and = returns to 7, not to 0.
    shim_model.setting[1] = 7;
    type("]]");
    EXPECT_EQ(shim_model.setting[1], 10007);
    type("=");
    EXPECT_EQ(shim_model.setting[1], 7);
    EXPECT_EQ(line(), ">");
}

// The trend mark compares each repaint with the one before it.
TEST_F(ShimModeTest, TrendMarkFollowsThePreviousRepaint) {
    enter();
    // This repaint sets the level that the next one is compared with.
    painted();
    EXPECT_EQ(starting_with(painted(), " Current Lock Level ="), " Current Lock Level = 10000")
        << "no change";
    // The setting is written past the keys, so the term's changed flag has to be raised by hand as
    // well.
    shim_model.setting[2] = 300;
    term_changed[2] = 1;
    EXPECT_EQ(starting_with(painted(), " Current Lock Level =").back(), '-');
    shim_model.setting[2] = 0;
    term_changed[2] = 1;
    EXPECT_EQ(starting_with(painted(), " Current Lock Level =").back(), '+');
    type("F");
    EXPECT_NE(starting_with(painted(), " Current FID Area = "), "");
    EXPECT_NE(starting_with(painted(), "Previous FID Area = "), "");
}

TEST_F(ShimModeTest, ChallengeAndAnswerPanel) {
    enter();
    pin_clock(CHALLENGE_TIME, 381);
    type("?");
    // The answer is asked for 60 seconds after the challenge, which is the elapsed time the panel
    // must show.
    pin_clock(CHALLENGE_TIME + 60);
    type(":");
    const auto texts = painted();
    EXPECT_TRUE(has(texts, "Elasped Time (seconds)         60"));
    EXPECT_NE(starting_with(texts, "Percent Lock Level Recovery     "), "");
    EXPECT_NE(starting_with(texts, "Score    "), "");
    char error[16];
    for (int n = 0; n < SHIM_ORDERS; ++n) {
        // The challenge's own gradients must appear in the panel, each right-aligned in six
        // columns.
        std::snprintf(error, sizeof error, "%6d", magnet_gradients.setting[n]);
        EXPECT_TRUE(has(texts, error)) << n;
    }
    type(":");
    EXPECT_EQ(starting_with(painted(), "Score"), "");
}

TEST_F(ShimModeTest, GradientsDialog) {
    enter();
    // Z3 at 40 and the 77 typed into Z4 give the zeroing something to clear, both in the model and
    // in the dialog.
    shim_model.setting[3] = 40;
    headless::script_dialog("QEL_SET_GRADIENTS",
                            {headless::set_field(SHIM_SETTING_Z0 + 4, "77"), headless::click(SHIM_ZERO_ALL)});
    type("G");
    EXPECT_TRUE(
        std::all_of(shim_model.setting, shim_model.setting + SHIM_ORDERS, [](int32_t v) { return v == 0; }));

    shim_model.setting[5] = 9;
    // Flags cleared beforehand mean that one still raised after Cancel could only come from the
    // dialog.
    std::fill(term_changed, term_changed + SHIM_ORDERS, 0);
    headless::script_dialog("QEL_SET_GRADIENTS", {headless::set_field(SHIM_SETTING_Z0 + 5, "-300"),
                                                  headless::set_field(SHIM_SETTING_Z0 + 1, "12"),
                                                  headless::click(DIALOG_ID_CANCEL)});
    EXPECT_EQ(QEL_set_gradients(hWndMain), 0);
    EXPECT_EQ(shim_model.setting[5], 9);
    EXPECT_EQ(shim_model.setting[1], 0);
    EXPECT_TRUE(std::all_of(term_changed, term_changed + SHIM_ORDERS, [](int32_t f) { return f == 0; }));

    // Z2 is 0 since the zeroing above, so the setting after one press is the step itself.
    headless::script_dialog("QEL_SET_INCREMENTS",
                            {headless::set_field(SHIM_INCREMENT_Z0 + 2, "0"), headless::click(DIALOG_ID_OK)});
    EXPECT_EQ(QEL_set_increments(hWndMain), 1);
    type("2");
    EXPECT_EQ(shim_model.setting[2], 1) << "an increment of 0 still moves by 1";
}

TEST_F(ShimModeTest, ParametersDialogActsWhileTypedAndCancelPutsEverythingBack) {
    enter();
    // The field is filled as a user types it, so the model passes through 5 and 51 points before
    // it reaches 512.
    headless::script_dialog("QEL_PARAMETERS",
                            {headless::set_field(SHIM_POINTS, "5"), headless::set_field(SHIM_POINTS, "51"),
                             headless::set_field(SHIM_POINTS, "512"), headless::click(DIALOG_ID_OK)});
    EXPECT_EQ(QEL_edit_parameters(hWndMain), 1);
    EXPECT_EQ(shim_model.points, 512);
    painted();  // the picture draws over the new buffers

    headless::script_dialog(
        "QEL_PARAMETERS",
        {headless::set_field(SHIM_LINE_WIDTH, "3"), headless::set_field(SHIM_POINTS, "64"),
         headless::set_field(SHIM_SWEEP_WIDTH, "0"), headless::set_field(SHIM_SAMPLE_LENGTH, "2"),
         headless::set_field(SHIM_MINISAMPLES, "3"), headless::set_field(SHIM_RANDOMIZE_LEVEL, "7"),
         headless::click(DIALOG_ID_CANCEL)});
    EXPECT_EQ(QEL_edit_parameters(hWndMain), 0);
    const shim_model_record& m = shim_model;
    EXPECT_EQ(m.line_width, 1.0f);
    EXPECT_EQ(m.points, 512);
    EXPECT_EQ(m.sweep_width, 100.0f);
    EXPECT_EQ(m.sample_length, 8.0f);
    EXPECT_EQ(m.minisamples, 16);
    EXPECT_EQ(m.level, 4);
    // The randomize level is held in the model and in the magnet's gradients, and Cancel has to
    // restore both.
    EXPECT_EQ(magnet_gradients.level, 4);
    painted();
    // 129 is 8 times 16 plus 1, in line with the restored sample length and minisamples rather
    // than the typed 2 and 3.
    EXPECT_EQ(QEL_sample_count(), 129);
}

}  // namespace
}  // namespace kavo_test
