// The DR sub-routine in the running program: its parameter dialog DR_Box, opened by keys F, K and
// X, with what it shows for each fit function, what it takes and what Cancel puts back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analysis/relaxation.h"
#include "platform/dialog.h"
#include "platform/headless.h"
#include "resources/dr_box_dialog.h"
#include "test_subroutines_fixture.h"

namespace {

using kavo_test::SubroutineTest;

class RelaxationModeTest : public SubroutineTest {
   protected:
    void SetUp() override {
        SubroutineTest::SetUp();
        reset_relaxation_state();
        clear_dialog_log();
        make_fid(64);
        relaxation_data& d = get_relaxation_data();
        const float times[] = {0.1f, 0.5f, 1.0f, 2.0f, 4.0f};
        const float values[] = {-800, -300, 200, 700, 950};
        d.count = 5;
        for (int i = 0; i < 5; ++i) {
            headerA.d1_list[i] = times[i];
            d.values[i] = values[i];
        }
    }
    void TearDown() override {
        if (is_DR_active()) type("\r");
        reset_relaxation_state();
        SubroutineTest::TearDown();
    }
    static void script(const std::string& text) {
        std::string error;
        ASSERT_TRUE(headless::script_dialog("DR_Box", text, &error)) << error;
    }
};

// The fields shown depend on the fit function: kinetics show the rate, the single decay no
// amplitude or inversion; the X scale field has the focus with its text selected.
TEST_F(RelaxationModeTest, TheBoxShowsTheFieldsOfTheFitFunction) {
    type("DR");
    ASSERT_EQ(is_DR_active(), 1);
    relaxation_data& d = get_relaxation_data();
    d.T = 2.5f;
    d.A_inf = 950;
    d.W = 0.9f;
    d.x_scale = 0.5f;
    d.selection_type = DR_POINT_HEIGHT;
    struct Case {
        int function;
        char key;
        const char *x, *t, *amp, *inversion, *rate;
    } const cases[] = {
        {DR_T1_3IR, 'F', "  50.0", "   2.5", " 950.0", "   0.9", ""},
        {DR_T1_IR, 'k', "  50.0", "   2.5", " 950.0", "   0.9", ""},
        {DR_T2_SINGLE, 'X', "  50.0", "   2.5", "", "", ""},
        {DR_PRODUCT, 'x', "  50.0", "", "", "", "  0.40"},
        {DR_REACTANT, 'f', "  50.0", "", "", "", "  0.40"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.function);
        d.fit_function = c.function;
        clear_dialog_log();
        type(std::string(1, c.key));
        ASSERT_EQ(dialog_log().size(), 1u);
        const dialog_record& r = dialog_log().back();
        EXPECT_EQ(r.name, "DR_Box");
        const dialog_snapshot& s = r.opened;
        EXPECT_EQ(s.text(DR_BOX_X_SCALE), c.x);
        EXPECT_EQ(s.text(DR_BOX_RELAXATION_TIME), c.t);
        EXPECT_EQ(s.text(DR_BOX_MAXIMUM_AMP), c.amp);
        EXPECT_EQ(s.text(DR_BOX_INVERSION), c.inversion);
        EXPECT_EQ(s.text(DR_BOX_RATE_CONSTANT), c.rate);
        EXPECT_TRUE(s.checked(c.function));
        EXPECT_TRUE(s.checked(DR_POINT_HEIGHT));
        EXPECT_FALSE(s.checked(DR_AREA));
        EXPECT_EQ(s.focus, DR_BOX_X_SCALE);
        EXPECT_TRUE(s.focus_all_selected);
        EXPECT_EQ(unavailable(), "");
    }
}

// OK keeps every change; an X scale below 1 % beeps and is held at 1 %; a rate sets T to its
// reciprocal. Cancel, Escape or a dialog nobody answers put all six settings back.
TEST_F(RelaxationModeTest, OkKeepsTheChangesAndCancelPutsThemBack) {
    type("DR");
    ASSERT_EQ(is_DR_active(), 1);
    const std::string edits =
        "click 1366; click 132; set 338 \"0.5\"; set 335 \"12\"; set 337 \"0.25\"; set 336 \"3\"; set 1367 "
        "\"4\"; ";
    struct Case {
        std::string script;
        bool kept;
    } const cases[] = {
        {edits + "click 1", true},
        {edits + "click 2", false},
        {edits + "escape", false},
        {edits, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        relaxation_data& d = get_relaxation_data();
        d.fit_function = DR_T1_3IR;
        d.selection_type = DR_AREA;
        d.x_scale = 1;
        d.T = 1.5f;
        d.A_inf = 950;
        d.W = 1;
        clear_beep_log();
        script(c.script);
        type("X");
        EXPECT_EQ(beep_count(), 1u) << "an X scale of 0.5 % is refused with a beep";
        if (c.kept) {
            EXPECT_EQ(d.fit_function, DR_REACTANT);
            EXPECT_EQ(d.selection_type, DR_INTERPOLATED_HEIGHT);
            EXPECT_FLOAT_EQ(d.x_scale, 0.01f);
            EXPECT_FLOAT_EQ(d.A_inf, 12);
            EXPECT_FLOAT_EQ(d.W, 0.25f);
            EXPECT_FLOAT_EQ(d.T, 0.25f) << "the rate typed last gives T = 1/4";
        } else {
            EXPECT_EQ(d.fit_function, DR_T1_3IR);
            EXPECT_EQ(d.selection_type, DR_AREA);
            EXPECT_FLOAT_EQ(d.x_scale, 1);
            EXPECT_FLOAT_EQ(d.T, 1.5f);
            EXPECT_FLOAT_EQ(d.A_inf, 950);
            EXPECT_FLOAT_EQ(d.W, 1);
        }
        EXPECT_EQ(is_DR_active(), 1);
    }
    // A scale of 1 % or more is taken as typed, without a beep; a rate of 0 leaves T.
    clear_beep_log();
    script("set 338 \"40\"; set 1367 \"0\"; click 1");
    type("F");
    EXPECT_EQ(beep_count(), 0u);
    EXPECT_FLOAT_EQ(get_relaxation_data().x_scale, 0.4f);
    EXPECT_FLOAT_EQ(get_relaxation_data().T, 1.5f);
}

}  // namespace
