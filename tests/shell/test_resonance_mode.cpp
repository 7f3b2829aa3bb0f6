// Resonance extraction and the single Lorentzian fit through the program started headless: the
// RE mode's keys and parameter box, RE in a macro, and the lfit command typed.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "analysis/lorentzian_fit.h"
#include "analysis/resonance.h"
#include "platform/dialog.h"
#include "platform/headless.h"
#include "resources/re_parm_dialog.h"
#include "shell/macros.h"
#include "test_subroutines_fixture.h"

namespace {

using kavo_test::SubroutineTest;

// The data is one resonance made by RE_model from known parameters, so the tests can compare what
// RE finds and removes with what was put in. TearDown types Enter first because a test that stops
// early can leave the mode on.
class ResonanceModeTest : public SubroutineTest {
   protected:
    void SetUp() override {
        SubroutineTest::SetUp();
        reset_resonance_state();
        make_fid(512);
        // The second value is the angular frequency, 2 pi times 6 Hz or about 37.7 rad/s, which
        // key R has to find again.
        const float x[] = {500.0f, 2.0f * 3.1415927f * 6.0f, 0.3f, 15.0f, 5.0f};
        for (int i = 0; i < 512; ++i) cvmxSlices[0][i] = RE_model(x, i);
        data_modified = 0;
    }
    void TearDown() override {
        if (is_RE_active()) type("\r");
        reset_resonance_state();
        reset_lfit_state();
        SubroutineTest::TearDown();
    }
};

TEST_F(ResonanceModeTest, ParameterBoxShowsHertzAndCancelRestores) {
    type("RE");
    ASSERT_EQ(is_RE_active(), 1);
    // omega is held in radians per second but shown in hertz: 62.83 / (2 pi) reads 10.0, and 100
    // typed in the box gives 628.3.
    RE_parameters.omega = 62.831855f;
    headless::script_dialog("RE_Parm",
                            {headless::set_field(RE_FREQUENCY, "100"), headless::click(DIALOG_ID_OK)});
    type("E");
    EXPECT_EQ(dialog_log().back().opened.text(RE_FREQUENCY), "  10.0");
    EXPECT_FLOAT_EQ(RE_parameters.omega, 628.31855f);
    // The phase is typed in degrees and held in radians, so 90 becomes pi/2 with OK, while Escape
    // must leave the old value.
    headless::script_dialog("RE_Parm", {headless::set_field(RE_PHASE, "90"), headless::escape()});
    const RE_parameter_set kept = RE_parameters;
    type("E");
    EXPECT_EQ(RE_parameters.phase, kept.phase);
    headless::script_dialog("RE_Parm", {headless::set_field(RE_PHASE, "90"), headless::click(DIALOG_ID_OK)});
    type("E");
    EXPECT_FLOAT_EQ(RE_parameters.phase, 3.1415927f / 2.0f);

    type("R");
    EXPECT_NEAR(RE_parameters.omega, 2.0f * 3.1415927f * 6.0f, 0.5f) << "the frequency of the first points";
    type("F");
    type("D");
    EXPECT_EQ(show.cvNMRdata[0], fcomplex(0.0f, 0.0f));
    EXPECT_EQ(data_modified, 1);
    type("\r");
    EXPECT_EQ(is_RE_active(), 0);
}

TEST_F(ResonanceModeTest, MacroExtractsTheResonance) {
    double before = 0;
    for (int i = 2; i < 512; ++i) before += std::norm(show.cvNMRdata[i]);
    const std::string macro = temp_folder() + "/re.mac";
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // run_macro reads it.
    std::ofstream(macro) << "KAVOMACRO\nRE\n";
    run_macro(hWndMain, macro.c_str());
    ASSERT_TRUE(settle());
    EXPECT_EQ(is_RE_active(), 0);
    double after = 0;
    for (int i = 2; i < 512; ++i) after += std::norm(show.cvNMRdata[i]);
    EXPECT_LT(after, 0.01 * before);
    EXPECT_EQ(show.cvNMRdata[0], fcomplex(0.0f, 0.0f));
}

TEST_F(ResonanceModeTest, LorentzianFitTyped) {
    // The line has height 40 and its centre between two points. Three points from the centre the
    // divisor is 1 + 4 * 0.25 = 2, so the full width at half height is 6 points.
    for (int i = 0; i < 512; ++i)
        cvmxSlices[0][i] = fcomplex(40.0f / (1.0f + 4.0f * std::pow((float(i) - 100.4f) / 6.0f, 2.0f)), 0.0f);
    set_two_letter_mode(0);
    type("lfit\r");
    EXPECT_NEAR(lfit_result.amplitude, 40.0, 1e-3);
    EXPECT_NEAR(lfit_result.width_hz, 6.0 * 1000.0 / 512.0, 1e-3);  // 6 points of SW/N
    show.display_layout = 3;
    show.zoom_x0 = 10;
    show.zoom_x1 = 11;
    clear_box_log();
    type("LorentzianFit\r");
    EXPECT_EQ(headless::box_texts(), std::vector<std::string>{"LFIT routine returned an error"});
}

}  // namespace
