// RD, DF and TJ in the running program: typed, with the ROTATION dialog played by a script, and
// from a macro with the SET RDpts and RDdirection settings.
#include <string>

#include "processing/group_delay.h"
#include "resources/rotation_dialog.h"
#include "shell/macros.h"
#include "test_keys_fixture.h"

namespace {

using kavo_test::KeyRoadTest;
using kavo_test::write_file_bytes;

class DelayCommands : public KeyRoadTest {
   protected:
    void SetUp() override {
        KeyRoadTest::SetUp();
        clear_dialog_log();
        RD_points = RD_direction = 0;
    }
    void TearDown() override {
        RD_points = RD_direction = 0;
        KeyRoadTest::TearDown();
    }
    // A decay of n points 0, 1, 2, ... carrying a digital filter's delay of 71 points by its table.
    static void make_ramp(int n) {
        make_fid(n);
        for (int i = 0; i < n; ++i) cvmxSlices[0][i] = fcomplex(float(i), 0);
        headerA.decimation = 16;
        headerA.dsp_firmware = 12;
        data_modified = 0;
    }
    // A decay that is silent before point `onset`.
    static void make_delayed(int onset) {
        make_fid(256);
        for (int i = 0; i < 256; ++i)
            cvmxSlices[0][i] = i < onset
                                   ? fcomplex(0, 0)
                                   : fcomplex(std::polar(std::exp(-(i - onset) / 40.0f), 0.3f * float(i)));
    }
    void run_lines(const std::string& lines) {
        const std::string file = path("rd.mac");
        write_file_bytes(file, "KAVOMACRO\n" + lines + "\n");
        run_macro(hWndMain, file.c_str());
        ASSERT_TRUE(settle());
    }
};

TEST_F(DelayCommands, CommandLinesReachTheirCommands) {
    struct Case {
        const char* line;
        int result;
        const char* reply;  // the end of the command line afterwards
        float first;        // point 0 afterwards
    } cases[] = {
        {">RD 1D 10 right", 1, "", 118.0f},
        {">RotateData 1D 20 left", 1, "", 20.0f},
        {">RD 1D 200", 0, "     Amount = 200 is outside allowed range.", 0.0f},
        {">RD 1D 3 up", 0, "     3rd Argument = up is not understood.", 0.0f},
        {">RD x", 0, "   Usage:  RD [1D / 2D / 3D / 4D]   [Amount]  <Right or Left>", 0.0f},
        {">TJ ?", 2, "Usage: TJ or JeolFT  [Percent]", 0.0f},
        {">JEOLFT 1", 0, "", 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        make_ramp(128);
        EXPECT_EQ(interpret(c.line), c.result);
        const std::string reply = c.reply;
        EXPECT_EQ(line().substr(line().size() - reply.size()), reply);
        EXPECT_EQ(show.cvNMRdata[0], fcomplex(c.first, 0));
        EXPECT_EQ(headerA.points[0], 128);
    }
    EXPECT_TRUE(headless::dialogs().empty());
}

// RD alone opens the dialog on the table's delay; Cancel shifts nothing but the data count as
// modified, OK shifts by what the dialog shows.
TEST_F(DelayCommands, InteractiveRDAsksTheRotationDialog) {
    struct Case {
        const char* script;
        float first;
        int decimation;
    } cases[] = {{"click 2", 0.0f, 16}, {"click 1", 71.0f, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        make_ramp(128);
        std::string error;
        ASSERT_TRUE(headless::script_dialog("ROTATION", c.script, &error)) << error;
        type("RD");
        ASSERT_FALSE(headless::dialogs().empty());
        EXPECT_EQ(headless::dialogs().back().opened.text(ROTATION_POINTS), "71");
        EXPECT_EQ(show.cvNMRdata[0], fcomplex(c.first, 0));
        EXPECT_EQ(headerA.decimation, c.decimation);
        EXPECT_EQ(data_modified, 1);
        EXPECT_EQ(status(), "");
    }
}

// In a macro RD takes RDpts and RDdirection and asks nothing; a direction other than Right or Left
// is a macro error.
TEST_F(DelayCommands, MacroRotatesBySettingsWithoutTheDialog) {
    make_ramp(128);
    run_lines("SET RDpts -3\nSET RDdirection right\nRD,");
    EXPECT_EQ(status(), "Macro Completed Successfully");
    EXPECT_TRUE(headless::dialogs().empty());
    EXPECT_EQ(RD_points, 3);
    EXPECT_EQ(RD_direction, 1);
    EXPECT_EQ(show.cvNMRdata[0], fcomplex(125.0f, 0));
    EXPECT_EQ(headerA.decimation, 0);

    clear_box_log();
    run_lines("SET RDdirection Up");
    EXPECT_EQ(headless::box_texts(),
              std::vector<std::string>{"Macro error on RDdirection.\nOnly RIGHT or LEFT allowed."});
    EXPECT_EQ(RD_direction, 1);
}

// DF finds the delay and succeeds; a decay that starts at once is refused, untransformed, with the
// point it starts at ("Not a Valid Command" is said only for a word the table does not know).
TEST_F(DelayCommands, TypedDFSucceedsOnlyWhenADelayIsFound) {
    for (int onset : {68, 3}) {
        SCOPED_TRACE(onset);
        make_delayed(onset);
        clear_beep_log();
        type("DF");
        EXPECT_EQ(headerA.domain[0], onset == 68 ? 1 : 0);
        EXPECT_EQ(status(), onset == 68 ? ""
                                        : "DF: the signal starts at point 3, not after a digital filter's "
                                          "delay of 11 to 149 points; nothing is changed.");
        EXPECT_EQ(beep_count(), onset == 68 ? 0u : 1u);
    }
}

}  // namespace
