// Processing values given on the command line, the minimum peak height, the acquisition order,
// the clipboard-text and expert-mode switches, and the commands that wait or reply.
#include <algorithm>

#include "analysis/calculator.h"
#include "analysis/settings.h"
#include "data/subroutine_state.h"
#include "data/view_range.h"
#include "data/window_state.h"
#include "display/geometry.h"
#include "display/scale_settings.h"
#include "platform/dialog.h"
#include "platform/headless.h"
#include "platform/system.h"
#include "processing/phase.h"
#include "resources/calc_dialog.h"
#include "shell/help.h"
#include "simulation/water.h"
#include "test_inline_fixture.h"

namespace {

using kavo_test::InlineTest;

class InlineSettingTest : public InlineTest {
   protected:
    void TearDown() override {
        pin_clock(std::nullopt);
        show.data_max = show.data_min = 0;
        InlineTest::TearDown();
    }
};

TEST_F(InlineSettingTest, MinimumHeight) {
    struct {
        const char* line;
        float noise, max, min;  // of the shown slice
        int result;
        float height;  // MH afterwards
    } cases[] = {
        {">MH 3 rms", 10, 1000, 0, 1, 3},   // three times the noise, in percent of the height
        {">MH 2 RMS", 5, 400, -100, 1, 2},  // 100 x 2 x 5 / 500
        {">MH 3 rms", 10, 50, 50, 1, 3},    // no range: the value is kept as given
        {">MH 3 rms", 10, 0, 0, 1, 3},       {">MinHt -7", 10, 1000, 0, 1, 7},
        {">MH 500", 10, 1000, 0, 1, 100},    {">MH 0", 10, 1000, 0, 1, 1e-7f},
        {">MH 4 other", 10, 1000, 0, 0, 20}, {">MH -p maybe", 10, 1000, 0, 0, 20},
        {">MH -p", 10, 1000, 0, 0, 20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        MH = 20;
        show.noise_level = c.noise;
        show.data_max = c.max;
        show.data_min = c.min;
        EXPECT_EQ(interpret(c.line), c.result);
        EXPECT_FLOAT_EQ(MH, c.height);
    }
}

TEST_F(InlineSettingTest, PeakPickingWithTheMinimumHeight) {
    MH = 20;
    EXPECT_EQ(interpret(">MH -p on"), 1);
    EXPECT_EQ(do_pp_with_m, 1);
    EXPECT_EQ(interpret(">MH -p OFF"), 1);
    EXPECT_EQ(do_pp_with_m, 0);
    EXPECT_FLOAT_EQ(MH, 20);  // the switch leaves the height alone
    // A word too many is refused before the switch is touched.
    EXPECT_EQ(interpret(">MH -p on 5"), 0);
    EXPECT_EQ(do_pp_with_m, 0);
    EXPECT_EQ(line(), ">MH -p on 5   MH -p: one word too many, \"5\"");
}

// Without a value the processing dialog chooses it, opened on that value's field, and the log gets
// the value as it then stands (Cancel: the value it had).
TEST_F(InlineSettingTest, ValuesChosenInTheDialogAreLogged) {
    set_command_logging(1);
    set_default_PB(-12.5f);
    MH = 3;
    clear_dialog_log();
    ASSERT_TRUE(headless::script_dialog("ProcessBox", "set 523 \"40\"; click 1"));
    type("PB");
    ASSERT_TRUE(headless::script_dialog("ProcessBox", "set 366 \"-8\"; click 2"));
    type("MH");
    ASSERT_EQ(headless::dialogs().size(), 2u);
    EXPECT_EQ(headless::dialogs()[0].opened.focus, 523);
    EXPECT_EQ(headless::dialogs()[1].opened.focus, 366);
    EXPECT_FLOAT_EQ(static_cast<float>(get_default_phase().B), 40.0f);
    EXPECT_FLOAT_EQ(MH, 3);
    const std::vector<std::string> lines = log_lines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "PB 40.000000"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "MH 3.000000"), lines.end());
    set_command_logging(0);
}

TEST_F(InlineSettingTest, AcquisitionOrder) {
    struct {
        const char* line;
        int result;
        int order[4];  // afterwards
        const char* reply;
    } cases[] = {
        {">ACQORDER 4 3 2 1", 2, {4, 3, 2, 1}, " - Dimensional Acquisition Order Reset to = 4, 3, 2, 1"},
        {">ACQORDER 1,2,3,4", 2, {1, 2, 3, 4}, " - Dimensional Acquisition Order Reset to = 1, 2, 3, 4"},
        {">ACQORDER 2,\t1 4 3", 2, {2, 1, 4, 3}, " - Dimensional Acquisition Order Reset to = 2, 1, 4, 3"},
        {">ACQORDER 1 2 3", 0, {1, 3, 2, 4}, "   Usage - ACQORDER <four dimensions, each 1 to 4>"},
        {">ACQORDER 1 2 3 5", 0, {1, 3, 2, 4}, "   ACQORDER 5: each dimension must be 1 to 4."},
        {">ACQORDER 0 2 3 4", 0, {1, 3, 2, 4}, "   ACQORDER 0: each dimension must be 1 to 4."},
        {">ACQORDER 1 1 1 1",
         0,
         {1, 3, 2, 4},
         "   ACQORDER 1: dimension 1 is named twice; each of 1 to 4 comes once."},
        {">ACQORDER 2 1 4 1",
         0,
         {1, 3, 2, 4},
         "   ACQORDER 1: dimension 1 is named twice; each of 1 to 4 comes once."},
        {">ACQORDER x 2 3 4", 0, {1, 3, 2, 4}, "   ACQORDER: \"x\" is not a whole number"},
        {">ACQORDER", 2, {1, 3, 2, 4}, " - Dimensional Acquisition Order = 1, 3, 2, 4"},
        {">ACQORDER ?", 2, {1, 3, 2, 4}, " - Dimensional Acquisition Order = 1, 3, 2, 4"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const int32_t before[5] = {0, 1, 3, 2, 4};
        std::copy(before, before + 5, headerA.acq_order);
        EXPECT_EQ(interpret(c.line), c.result);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(headerA.acq_order[i + 1], c.order[i]) << i;
        EXPECT_EQ(line(), std::string(c.line) + c.reply);
    }
}

TEST_F(InlineSettingTest, ClipboardTextAndExpertMode) {
    struct {
        const char* line;
        int result;
        int clipboard;  // afterwards
    } cases[] = {
        {">CB", 1, 1},
        {">CB", 1, 0},
        {">clipboard on", 1, 1},
        {">CB ON", 1, 1},
        {">CB off", 1, 0},
        {">CB off", 1, 0},
        {">CB maybe", 0, 0},
        // A word too many is refused before the switch is touched.
        {">CB on", 1, 1},
        {">CB off 5", 0, 1},
        {">CB off", 1, 0},
        {">CB maybe", 0, 0},
    };
    clipboard_text_off(nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(interpret(c.line), c.result);
        EXPECT_EQ(is_clipboard_text_on(), c.clipboard);
    }
    EXPECT_EQ(line(), ">CB maybe   Usage -- clipboard [CB] [on/off]");

    expert_mode = 0;
    EXPECT_EQ(interpret(">ExpertMode On"), 1);
    EXPECT_EQ(get_expert_mode(), 1);
    EXPECT_EQ(interpret(">ExpertMode maybe"), 0);
    EXPECT_EQ(get_expert_mode(), 1);
    EXPECT_EQ(interpret(">ExpertMode off"), 1);
    EXPECT_EQ(get_expert_mode(), 0);
    EXPECT_EQ(interpret(">ExpertMode"), 0);
    EXPECT_EQ(line(), ">ExpertModeUsage - ExpertMode [On/Off]");
}

TEST_F(InlineSettingTest, SleepAndStardate) {
    EXPECT_EQ(interpret(">Sleep"), 0);
    EXPECT_EQ(line(), ">SleepUsage -- sleep [milliseconds]");
    EXPECT_EQ(beep_count(), 0u);
    // A negative time is refused (it must not become a wait without end), and nothing beeps.
    EXPECT_EQ(interpret(">Sleep -1"), 0);
    EXPECT_EQ(line(), ">Sleep -1   Sleep: -1 is outside 0 to 2147483647");
    EXPECT_EQ(beep_count(), 0u);
    EXPECT_EQ(interpret(">Sleep 5"), 1);
    EXPECT_EQ(beep_count(), 1u);

    pin_clock(1264680000);  // 2010-01-28 12:00:00 UTC: 2010 + 28.5 / 365
    EXPECT_EQ(interpret(">Stardate"), 2);
    EXPECT_EQ(line(), ">Stardate   Stardate =  2010.07808219");
}

// MA: the calculator, closed with OK, puts register 0 into the line.
TEST_F(InlineSettingTest, CalculatorAnswerGoesToTheLine) {
    make_fid(8);
    set_register(0, 3.0);
    headless::script_dialog(
        "CALC", {headless::set_field(CALC_FIRST_REGISTER + 1, "12"), headless::click(CALC_DIVIDE)});
    headless::script_dialog("CALC", {headless::click(DIALOG_ID_OK)});
    EXPECT_EQ(interpret(">MA"), 1);
    EXPECT_EQ(line(), " = 4.000000");
    reset_calculator();
}

// Water: its usage refuses a missing word; a word that needs a value and has none fails.
TEST_F(InlineSettingTest, WaterUsageAndMissingValue) {
    make_fid(8);
    EXPECT_EQ(interpret(">water"), 0);
    EXPECT_EQ(line(), ">water  -- Useage: water <freq> <lifetime> <linewidth>");
    EXPECT_EQ(interpret(">wat LT"), 0);
    EXPECT_EQ(interpret(">water RATE 250"), 1);
    EXPECT_FLOAT_EQ(water_state.lifetime, 0.004f);
    reset_water_state();
}

// AC: the configured factor while a macro or link runs, else the amplitude dialog.
TEST_F(InlineSettingTest, AmplitudeChange) {
    make_fid(8);
    AC_factor = 0.8f;
    struct {
        int link, macro;
        float scale;         // vscale afterwards, from 2
        int scroll;          // its scroll position: 100 x whole doublings
        const char* script;  // typed: the user gives the factor in the AC_Box dialog
    } cases[] = {{1, 0, 1.6f, 0, ""},
                 {0, 1, 1.6f, 0, ""},
                 {0, 0, 4, 200, "set 20 \"2\"; click 1"},
                 {0, 0, 2, 100, "set 20 \"2\"; click 2"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "link " << c.link << " macro " << c.macro << " " << c.script);
        clear_dialog_log();
        show.vscale = 2;
        show.vscale_scroll = 77;
        link_running = c.link;
        macro_running = c.macro;
        if (*c.script) {
            ASSERT_TRUE(headless::script_dialog("AC_Box", c.script));
        }
        EXPECT_EQ(interpret(">AC"), 1);
        link_running = macro_running = 0;
        EXPECT_FLOAT_EQ(show.vscale, c.scale);
        EXPECT_EQ(show.vscale_scroll, c.scroll);
        EXPECT_EQ(headless::dialogs().size(), *c.script ? 1u : 0u);
        if (*c.script) {
            EXPECT_EQ(headless::dialogs()[0].opened.text(20), "  1.000");
        }
    }
}

// In the 1D display 1D has nothing to leave; in the 2D display it leaves it.
TEST_F(InlineSettingTest, BackTo1DAndScaleReset) {
    struct {
        int display_2D;
        int result;
        bool redraw;
    } cases[] = {
        {0, 1, false},
        {1, 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "2D " << c.display_2D);
        ASSERT_TRUE(settle());
        display_2D_on = c.display_2D;
        EXPECT_EQ(interpret(">1D"), c.result);
        EXPECT_EQ(has_pending(hWndMain), c.redraw);
        EXPECT_EQ(display_2D_on, 0);
    }

    show.vscale = 4;
    show.vscale_scroll = 200;
    EXPECT_EQ(interpret(">S0"), 1);
    EXPECT_FLOAT_EQ(show.vscale, 1);
    EXPECT_EQ(show.vscale_scroll, 0);
}

// Inline entries that other modules carry out, reached through the table.
TEST_F(InlineSettingTest, TotalPhaseReplyAndZeroFillIn2D) {
    make_fid(8);
    headerA.phase_A[0] = 12.5f;
    headerA.phase_B[0] = -3;
    headerA.phase_C[0] = 0;
    EXPECT_EQ(interpret(">TP ?"), 2);
    EXPECT_EQ(
        line(),
        ">TP ? - Total Phase -- Zero Order =   12.50    First Order =   -3.00    Second Order =    0.00");

    display_2D_on = 1;
    clear_box_log();
    EXPECT_EQ(interpret(">ZF"), 0);
    EXPECT_TRUE(boxes().empty());
    EXPECT_EQ(headerA.points[0], 8);
    display_2D_on = 0;
}

}  // namespace
