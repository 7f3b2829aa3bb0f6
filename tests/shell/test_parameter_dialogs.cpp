// The processing dialog (ProcessBox) and the display dialog (DisplayBox), played by scripts: what
// they show, how each field is taken at once with its limits, which field the commands focus, the
// total line-broadening warning, and what Cancel puts back.
#include <functional>
#include <string>

#include "analysis/settings.h"
#include "data/view_range.h"
#include "platform/messages.h"
#include "platform/window.h"
#include "processing/phase.h"
#include "processing/window.h"
#include "resources/menu_ids.h"
#include "resources/parameter_dialogs.h"
#include "shell/parameter_dialogs.h"
#include "shell/subroutine_keys.h"
#include "test_inline_fixture.h"

namespace {

using kavo_test::InlineTest;

class ParameterDialogTest : public InlineTest {
   protected:
    void SetUp() override {
        InlineTest::SetUp();
        clear_dialog_log();
        make_fid(16);
    }
    static void script(const char* name, const std::string& text) {
        std::string error;
        ASSERT_TRUE(headless::script_dialog(name, text, &error)) << error;
    }
    static const dialog_record& last_dialog() { return headless::dialogs().back(); }
    static float phase(int which) {
        const phase_triple p = get_default_phase();
        return static_cast<float>(which == 0 ? p.A : which == 1 ? p.B : p.C);
    }
    // Known values in every field the processing dialog edits or shows.
    static void known_processing_values() {
        set_LB(1.5f);
        headerA.total_lb[0] = 3.0f;
        set_sine_shift(45.0f);
        set_GF(0.25f);
        set_T1(10);
        set_T2(20);
        MH = 12.5f;
        RM = 3.0f;
        set_default_PA(10.0f);
        set_default_PB(-20.0f);
        set_default_PC(5.0f);
        headerA.phase_A[0] = 30.0f;
        headerA.phase_B[0] = -40.0f;
        headerA.phase_C[0] = 2.0f;
    }
};

// Each field is read as a number when it changes and stored at once, S# and MH within their limits;
// text that is no number stores 0 (MH: its least value).
TEST_F(ParameterDialogTest, ProcessBoxStoresEachFieldWithItsLimits) {
    struct Case {
        int id;
        const char* text;
        std::function<float()> value;
        float expected;
    } cases[] = {
        {PROC_SINE_SHIFT, "120", get_sine_shift, 90.0f},
        {PROC_SINE_SHIFT, "-5", get_sine_shift, 0.0f},
        {PROC_SINE_SHIFT, "33.5", get_sine_shift, 33.5f},
        {PROC_SINE_SHIFT, "nan", get_sine_shift, 0.0f},
        {PROC_MH, "-3", [] { return MH; }, 3.0f},
        {PROC_MH, "0", [] { return MH; }, 1e-7f},
        {PROC_MH, "500", [] { return MH; }, 100.0f},
        {PROC_MH, "abc", [] { return MH; }, 1e-7f},
        {PROC_GF, "1.5", get_GF, 1.5f},  // not limited here
        {PROC_LB, "-2.25", get_LB, -2.25f},
        {PROC_LB, "x", get_LB, 0.0f},
        {PROC_TOTAL_LB, "7", [] { return headerA.total_lb[0]; }, 7.0f},
        {PROC_T1, "12", [] { return float(get_T1()); }, 12.0f},
        {PROC_T2, "-4", [] { return float(get_T2()); }, -4.0f},
        {PROC_T2, "99999999999", [] { return float(get_T2()); }, 2147483647.0f},
        {PROC_RM, "4.5", [] { return RM; }, 4.5f},
        {PROC_PA, "90", [] { return phase(0); }, 90.0f},
        {PROC_PB, "-45.5", [] { return phase(1); }, -45.5f},
        {PROC_PC, "12", [] { return phase(2); }, 12.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.id << " " << c.text);
        known_processing_values();
        headless::answer_box_containing("Total LB", ID_OK);
        script("ProcessBox", "set " + std::to_string(c.id) + " \"" + c.text + "\"; click 1");
        EXPECT_EQ(open_ProcessBox(hWndMain), 0);
        EXPECT_FLOAT_EQ(c.value(), c.expected);
        EXPECT_EQ(last_dialog().result, 0);
    }
}

TEST_F(ParameterDialogTest, ProcessBoxShowsTheValuesAndFocusesLB) {
    known_processing_values();
    open_ProcessBox(hWndMain);
    const dialog_snapshot& s = last_dialog().opened;
    const std::pair<int, const char*> shown[] = {
        {PROC_LB, "  1.5"},       {PROC_TOTAL_LB, "  3.0"}, {PROC_SINE_SHIFT, " 45.0"},
        {PROC_GF, " 0.25"},       {PROC_T1, "10"},          {PROC_T2, "20"},
        {PROC_MH, "  12.5000"},   {PROC_RM, "   3.0000"},   {PROC_PA, " 10.0"},
        {PROC_PB, "-20.0"},       {PROC_PC, "  5.0"},       {PROC_TOTAL_PA, " 30.0"},
        {PROC_TOTAL_PB, "-40.0"}, {PROC_TOTAL_PC, "  2.0"},
    };
    for (const auto& [id, text] : shown) EXPECT_EQ(s.text(id), text) << id;
    EXPECT_EQ(s.focus, PROC_LB);
    EXPECT_TRUE(s.focus_all_selected);
    EXPECT_FLOAT_EQ(get_sine_shift(), 45.0f) << "filling the fields stores nothing";
}

// Cancel (Escape too) puts back every value the dialog could change.
TEST_F(ParameterDialogTest, ProcessBoxCancelPutsEverythingBack) {
    for (const char* close : {"click 2", "escape"}) {
        SCOPED_TRACE(close);
        known_processing_values();
        std::string edits;
        for (int id : {PROC_LB, PROC_TOTAL_LB, PROC_SINE_SHIFT, PROC_GF, PROC_T1, PROC_T2, PROC_MH, PROC_RM,
                       PROC_PA, PROC_PB, PROC_PC})
            edits += "set " + std::to_string(id) + " \"77\"; ";
        script("ProcessBox", edits + close);
        open_ProcessBox(hWndMain);
        EXPECT_EQ(last_dialog().actions_played, 12);
        EXPECT_FLOAT_EQ(get_LB(), 1.5f);
        EXPECT_FLOAT_EQ(headerA.total_lb[0], 3.0f);
        EXPECT_FLOAT_EQ(get_sine_shift(), 45.0f);
        EXPECT_FLOAT_EQ(get_GF(), 0.25f);
        EXPECT_EQ(get_T1(), 10);
        EXPECT_EQ(get_T2(), 20);
        EXPECT_FLOAT_EQ(MH, 12.5f);
        EXPECT_FLOAT_EQ(RM, 3.0f);
        EXPECT_FLOAT_EQ(phase(0), 10.0f);
        EXPECT_FLOAT_EQ(phase(1), -20.0f);
        EXPECT_FLOAT_EQ(phase(2), 5.0f);
        EXPECT_TRUE(boxes().empty()) << "no warning without OK";
    }
}

// A changed Total LB is kept, with one warning on OK; an unchanged one warns of nothing.
TEST_F(ParameterDialogTest, ChangedTotalLineBroadeningWarnsOnOk) {
    known_processing_values();
    script("ProcessBox", "set 697 \"9\"; click 1");
    open_ProcessBox(hWndMain);
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0],
              "You have changed the Total LB Done value!\nYou should NEVER need to do this!\nDo so at your "
              "own risk. ");
    EXPECT_FLOAT_EQ(headerA.total_lb[0], 9.0f);

    clear_box_log();
    script("ProcessBox", "set 697 \"9.0\"; set 448 \"4\"; click 1");
    open_ProcessBox(hWndMain);
    EXPECT_TRUE(boxes().empty());
    EXPECT_FLOAT_EQ(get_LB(), 4.0f);
}

// Each command without a value opens the dialog on its own field (TP on the phase A total, a field
// that is only shown); the flag is used up by that opening.
TEST_F(ParameterDialogTest, CommandsOpenTheProcessBoxOnTheirField) {
    struct Case {
        const char* line;
        int focus;
    } cases[] = {
        {">S#", PROC_SINE_SHIFT}, {">GF", PROC_GF},    {">RM", PROC_RM},       {">T1", PROC_T1},
        {">T2", PROC_T2},         {">LB", PROC_LB},    {">PA", PROC_PA},       {">PhaseB", PROC_PB},
        {">PhaseC", PROC_PC},     {">MinHt", PROC_MH}, {">TP", PROC_TOTAL_PA},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        clear_dialog_log();
        EXPECT_EQ(interpret(c.line), 1);
        ASSERT_EQ(headless::dialogs().size(), 1u);
        EXPECT_EQ(last_dialog().name, "ProcessBox");
        EXPECT_EQ(last_dialog().opened.focus, c.focus);
        EXPECT_TRUE(last_dialog().opened.focus_all_selected);
    }
    open_ProcessBox(hWndMain);
    EXPECT_EQ(last_dialog().opened.focus, PROC_LB) << "no flag is left over";
    // Two flags: the later in the dialog's order wins, whatever order they were set in.
    select_proc_T2();
    select_proc_SN();
    open_ProcessBox(hWndMain);
    EXPECT_EQ(last_dialog().opened.focus, PROC_T2);
}

// The key M of line fitting and the menu item "&Conditions ..." open it too.
TEST_F(ParameterDialogTest, LineFitKeyAndMenuOpenTheDialogs) {
    EXPECT_EQ(run_key_table(hWndMain, LF_KEYS, 'M'), KEY_TAKEN);
    ASSERT_EQ(headless::dialogs().size(), 1u);
    EXPECT_EQ(last_dialog().opened.focus, PROC_MH);
    for (int item : {IDM_CONDITIONS, IDM_DISPLAY_TYPE}) {
        post_message(hWndMain, MSG_COMMAND, make_word_pair(static_cast<unsigned>(item), COMMAND_FROM_MENU),
                     0);
        ASSERT_TRUE(settle());
    }
    EXPECT_EQ(headless::dialog_names(), (std::vector<std::string>{"ProcessBox", "ProcessBox", "DisplayBox"}));
    EXPECT_EQ(status().find("not available"), std::string::npos) << status();
}

// ---- DisplayBox -------------------------------------------------------------------------------------

struct display_state {
    int layout;
    int16_t axis_1, axis_2;
    bool operator==(const display_state&) const = default;
};
display_state displayed() {
    return {show.display_layout, headerA.axis_type[0], headerA.axis_type[1]};
}
void set_displayed(display_state s) {
    show.display_layout = s.layout;
    headerA.axis_type[0] = s.axis_1;
    headerA.axis_type[1] = s.axis_2;
}

// Clicks take effect at once; "&PPM" of Axis 1D sets both dimensions to ppm and leaves the Axis 2D
// marks alone; Cancel puts back all three.
TEST_F(ParameterDialogTest, DisplayBoxClicksAndCancel) {
    struct Case {
        const char* script;
        display_state after;
    } cases[] = {
        {"click 580; click 1", {1, 1, 2}},
        {"click 735; click 1", {3, 1, 2}},
        {"click 533; click 1", {0, 3, 3}},
        {"click 404; click 1", {0, 2, 2}},
        {"click 534; click 501; click 1", {0, 0, 3}},
        {"click 735; click 533; click 2", {0, 1, 2}},
        {"click 735; escape", {0, 1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        set_displayed({0, 1, 2});
        script("DisplayBox", c.script);
        EXPECT_EQ(open_DisplayBox(hWndMain), 0);
        EXPECT_EQ(displayed(), c.after);
    }
    // After "&PPM" of Axis 1D the Axis 2D group still marks Hertz.
    set_displayed({0, 1, 2});
    script("DisplayBox", "click 533; click 1");
    open_DisplayBox(hWndMain);
    const dialog_snapshot& closed = last_dialog().closed;
    EXPECT_TRUE(closed.checked(533));
    EXPECT_TRUE(closed.checked(405));
    EXPECT_FALSE(closed.checked(534));
}

// Opening marks the current value of each group; a value outside 0-3 (axis unit 4, mm) marks none.
TEST_F(ParameterDialogTest, DisplayBoxMarksTheCurrentValues) {
    auto marked = [](const dialog_snapshot& s, const int(&group)[4]) {
        int found = -1;
        for (int v = 0; v < 4; ++v)
            if (s.checked(group[v])) found = v;
        return found;
    };
    set_displayed({3, 4, 1});
    open_DisplayBox(hWndMain);
    const dialog_snapshot& s = last_dialog().opened;
    EXPECT_EQ(marked(s, DISPLAY_LAYOUT_BUTTONS), 3);
    EXPECT_EQ(marked(s, AXIS_1D_BUTTONS), -1);
    EXPECT_EQ(marked(s, AXIS_2D_BUTTONS), 1);
    EXPECT_EQ(s.focus, DISPLAY_LAYOUT_BUTTONS[3]);
    EXPECT_EQ(displayed(), (display_state{3, 4, 1})) << "Cancel of the unscripted dialog";
}

// The Hertz and PPM buttons re-arm the axis warning about a missing sweep width; None and Points
// do not.
TEST_F(ParameterDialogTest, HertzAndPpmReArmTheAxisWarning) {
    struct Case {
        int button;
        bool rearmed;
    } cases[] = {{501, false}, {530, false}, {404, true}, {533, true},
                 {502, false}, {531, false}, {405, true}, {534, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        set_displayed({0, 1, 1});
        set_axis_warning_shown(1);
        script("DisplayBox", "click " + std::to_string(c.button) + "; click 1");
        open_DisplayBox(hWndMain);
        EXPECT_EQ(axis_warning_shown[0] == 0 && axis_warning_shown[1] == 0, c.rearmed);
    }
}

}  // namespace
