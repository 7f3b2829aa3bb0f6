// The calculator's window side: a register as a note, the CALC dialog's reopening loop with its
// Cancel, and the CALCULATION dialog.
#include <string>
#include <vector>

#include "analysis/calculator.h"
#include "analysis/settings.h"
#include "analysis/state.h"
#include "display/calculator_display.h"
#include "display/mapping.h"
#include "display/notes.h"
#include "display_fixture.h"
#include "platform/dialog.h"
#include "platform/headless.h"
#include "resources/calc_dialog.h"

namespace {

using kavo_test::DisplayTest;

// Fixture for the calculator's dialogs. A test queues the user's actions first and then opens the
// dialog, which plays them back without a real window.
class CalculatorDisplayTest : public DisplayTest {
   protected:
    void SetUp() override {
        DisplayTest::SetUp();
        reset_analysis_state();
        reset_notes_state();
        // Notes start hidden, so a test can tell that placing one turns them on.
        set_note_show(0);
        // Percent positions are converted to points of the spectrum, so some data has to be
        // loaded.
        load(std::vector<float>(1000, 1.0f));
    }
    void TearDown() override {
        reset_notes_state();
        reset_analysis_state();
        DisplayTest::TearDown();
    }
    // Each call scripts one opening of the CALC dialog, used in the order queued. A button that
    // closes and reopens the dialog therefore needs a further call for the next opening.
    static void calc(std::vector<headless::dialog_action> actions) {
        headless::script_dialog("CALC", std::move(actions));
    }
    struct placed {
        long point;
        float height;
        std::string text;
    };
    static std::vector<placed> notes() {
        std::vector<placed> out;
        // note_at gives null past the last note, which ends the loop.
        for (int k = 0; note_at(k); ++k)
            out.push_back({note_at(k)->point, note_at(k)->height, note_at(k)->text});
        return out;
    }
};

// Coordinates are taken as absolute values, above 100 modulo 100.
TEST_F(CalculatorDisplayTest, RegisterNoteIsPlacedInPercent) {
    set_calc_note_name("Sum");
    set_register(4, 3.25);
    // 150 is reduced to 50 percent and -30 becomes 30 percent, a height of 0.30.
    show_register_note(4, 150, -30);
    ASSERT_EQ(notes().size(), 1u);
    EXPECT_EQ(notes()[0].point, percent_to_point(50));
    EXPECT_FLOAT_EQ(notes()[0].height, 0.30f);
    // The value takes 15 characters with three decimals, after the name and an equals sign.
    EXPECT_EQ(notes()[0].text, "Sum =           3.250");
    EXPECT_EQ(get_note_show(), 1);
    show_register_note(10, 10, 10);  // no such register
    EXPECT_EQ(notes().size(), 1u);
}

// Each computing button closes the dialog and it opens again with the new values; OK gives
// register 0.
TEST_F(CalculatorDisplayTest, ComputingButtonsReopenTheDialogUntilOk) {
    // Register 0 holds 3 and register 1 holds 12, so Subtract gives 12 - 3 = 9. After Enter that 9
    // is found in register 1, with 7 above it and 0 in register 0.
    calc({headless::set_field(CALC_FIRST_REGISTER, "3"), headless::set_field(CALC_FIRST_REGISTER + 1, "12"),
          headless::set_field(CALC_FIRST_REGISTER + 2, "7"), headless::click(CALC_SUBTRACT)});
    calc({headless::click(CALC_ENTER)});
    calc({headless::set_field(CALC_FIRST_MEMORY + 3, "2.5"), headless::set_field(CALC_DECIMALS, "12"),
          headless::click(DIALOG_ID_OK)});
    EXPECT_DOUBLE_EQ(show_calc_dialog(nullptr), 0.0);  // Enter leaves register 0 at 0
    EXPECT_DOUBLE_EQ(get_register(1), 9.0);
    EXPECT_DOUBLE_EQ(get_register(2), 7.0);
    EXPECT_DOUBLE_EQ(get_memory(3), 2.5);
    // The 12 typed for the decimals is limited to 9.
    EXPECT_EQ(calculator.decimals, 9);

    calc({headless::click(CALC_DIVIDE)});
    calc({headless::click(DIALOG_ID_OK)});
    // Scripts run only when the dialog opens, so the registers can still be set after queuing
    // them. Divide takes register 1 by register 0: 12 / 3 = 4.
    set_register(0, 3.0);
    set_register(1, 12.0);
    EXPECT_DOUBLE_EQ(show_calc_dialog(nullptr), 4.0);
}

// Cancel puts back only what changed since the dialog last opened: a Clear All before it stays.
TEST_F(CalculatorDisplayTest, CancelUndoesOnlyTheLastOpening) {
    // The 8 and the 6 are there to be wiped by Clear All in the first opening. If Cancel went back
    // to the state before that, they would reappear in the checks below.
    set_register(0, 8.0);
    set_memory(1, 6.0);
    set_calc_note_name("kept");
    calc({headless::set_field(CALC_FIRST_REGISTER, "1"), headless::click(CALC_CLEAR_ALL)});
    calc({headless::set_field(CALC_FIRST_REGISTER, "5"), headless::set_field(CALC_FIRST_INTEGRAL, "5"),
          headless::set_field(CALC_DECIMALS, "6"), headless::set_field(CALC_COMMENT, "typed"),
          headless::click(DIALOG_ID_CANCEL)});
    EXPECT_DOUBLE_EQ(show_calc_dialog(nullptr), 0.0);
    EXPECT_DOUBLE_EQ(get_memory(1), 0.0);
    EXPECT_DOUBLE_EQ(calculator.integrals[0], 0.0);
    EXPECT_EQ(calculator.decimals, 3);
    // The formatted text is checked as well as the field, so the number format has to go back to
    // three decimals too.
    EXPECT_EQ(calc_value_text(1.0), "          1.000");
    EXPECT_EQ(calculator.note_name, "kept");
}

// "Answer to Note" keeps the dialog open and moves the next note by 5 percent each way.
TEST_F(CalculatorDisplayTest, AnswerToNoteStepsItsPosition) {
    set_register(0, 2.0);
    calc({headless::click(CALC_ANSWER_TO_NOTE), headless::click(CALC_ANSWER_TO_NOTE),
          headless::click(CALC_ANSWER_TO_NOTE), headless::click(DIALOG_ID_OK)});
    EXPECT_DOUBLE_EQ(show_calc_dialog(nullptr), 2.0);
    const std::vector<placed> made = notes();
    ASSERT_EQ(made.size(), 3u);
    // The notes land at 20, 25 and 30 percent, the same figure being used for the position and the
    // height.
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(made[k].point, percent_to_point(20 + 5 * k));
        EXPECT_FLOAT_EQ(made[k].height, (20 + 5 * k) / 100.0f);
    }
}

// Picks the other button and then cancels, once from each starting value, so a restore that always
// gave the same type would fail one half. Cancelling still counts as success for the caller.
TEST_F(CalculatorDisplayTest, CalculationTypeCancelRestores) {
    calculation_type = 0;
    headless::script_dialog("CALCULATION",
                            {headless::click(CALCULATION_NATIVE), headless::click(DIALOG_ID_CANCEL)});
    EXPECT_TRUE(show_calculation_dialog(nullptr).ok());
    EXPECT_EQ(calculation_type, 0);
    calculation_type = 1;
    headless::script_dialog("CALCULATION",
                            {headless::click(CALCULATION_WIN32), headless::click(DIALOG_ID_CANCEL)});
    EXPECT_TRUE(show_calculation_dialog(nullptr).ok());
    EXPECT_EQ(calculation_type, 1);
}

}  // namespace
