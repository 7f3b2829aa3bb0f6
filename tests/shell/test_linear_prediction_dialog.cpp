// The LN_Parm dialog in the running program, and LN typed: the dialog decides the direction and
// parameters, Cancel ends the command without prediction.
#include <cmath>
#include <string>

#include "data/cmdlog.h"
#include "processing/linear_prediction.h"
#include "resources/ln_parm_dialog.h"
#include "shell/ln_parm_dialog.h"
#include "test_keys_fixture.h"

namespace {

using kavo_test::KeyRoadTest;

class LNParmDialog : public KeyRoadTest {
   protected:
    void SetUp() override {
        KeyRoadTest::SetUp();
        clear_dialog_log();
        put_back();
    }
    void TearDown() override {
        set_command_logging(0);
        put_back();
        KeyRoadTest::TearDown();
    }
    static void put_back() {
        LNpts = 2;
        LNmdim = 64;
        LNnsig = -1;
        LNdirection = 0;
    }
    static void script(const std::string& text) {
        std::string error;
        ASSERT_TRUE(headless::script_dialog("LN_Parm", text, &error)) << error;
    }
    // A 1D decay of two damped complex sinusoids, n points.
    static void make_decay(int n) {
        make_fid(n);
        for (int i = 0; i < n; ++i) {
            const std::complex<double> v = std::polar(std::exp(-i / 900.0), 0.37 * i) +
                                           std::polar(0.8 * std::exp(-i / 700.0), -1.21 * i);
            cvmxSlices[0][i] = fcomplex(float(v.real()), float(v.imag()));
        }
    }
};

TEST_F(LNParmDialog, OpensOnTheParametersWithTheDirectionChecked) {
    LNpts = 5;
    LNmdim = 32;
    LNnsig = 4;
    LNdirection = 1;
    EXPECT_EQ(show_LN_Parm(hWndMain), 0);
    const dialog_snapshot& opened = headless::dialogs().back().opened;
    EXPECT_EQ(opened.text(LN_PARM_POINTS), "5");
    EXPECT_EQ(opened.text(LN_PARM_MDIM), "32");
    EXPECT_EQ(opened.text(LN_PARM_NSIG), "4");
    EXPECT_TRUE(opened.checked(LN_PARM_FORWARD));
    EXPECT_FALSE(opened.checked(LN_PARM_BACKWARD));
    EXPECT_EQ(opened.focus, LN_PARM_POINTS);
    EXPECT_TRUE(opened.focus_all_selected);
}

// Fields are stored as typed (negative values too); OK keeps them, Cancel and a dialog nobody
// answers put all four back.
TEST_F(LNParmDialog, EditsAreKeptByOkAndUndoneByCancel) {
    const std::string edits = "set 630 \"-3\"; set 631 \"0\"; set 632 \"-1\"; click 633; ";
    struct Case {
        std::string script;
        int result;
        bool kept;
    } const cases[] = {
        {edits + "click 1", 1, true},
        {edits + "click 2", 0, false},
        {edits + "escape", 0, false},
        {edits, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        put_back();
        LNnsig = 3;
        script(c.script);
        EXPECT_EQ(show_LN_Parm(hWndMain), c.result);
        EXPECT_EQ(LNpts, c.kept ? -3 : 2);
        EXPECT_EQ(LNmdim, c.kept ? 0 : 64);
        EXPECT_EQ(LNnsig, c.kept ? -1 : 3);
        EXPECT_EQ(LNdirection, c.kept ? 1 : 0);
    }
}

// LN typed asks the dialog: OK runs the prediction it chose and logs it; Cancel changes nothing;
// an order of 0 typed into the dialog is refused, not run.
TEST_F(LNParmDialog, TypedLNRunsWhatTheDialogLeaves) {
    set_command_logging(1);
    ASSERT_EQ(open_command_log(), 1);
    make_decay(256);
    script("set 631 \"8\"; click 633; click 1");
    type("LN");
    ASSERT_EQ(headless::dialog_names(), std::vector<std::string>{"LN_Parm"});
    EXPECT_EQ(headerA.points[0], 512);
    EXPECT_EQ(log_lines().back(), "LN forward 8 -1");
    EXPECT_EQ(boxes(), std::vector<std::string>{});

    script("set 631 \"16\"; click 2");
    type("LN");
    EXPECT_EQ(headerA.points[0], 512);
    EXPECT_EQ(LNmdim, 8);

    make_decay(256);
    const fcomplex first = cvmxSlices[0][0];
    clear_box_log();
    script("set 631 \"0\"; click 634; click 1");
    type("LN");
    EXPECT_EQ(cvmxSlices[0][0], first);
    EXPECT_EQ(boxes(),
              (std::vector<std::string>{"matDimen = 0\nmatDimen less than one", "Failed checkLinPredFrst"}));
}

}  // namespace
