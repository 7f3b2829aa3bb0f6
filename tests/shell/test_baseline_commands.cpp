// The baseline, noise and referencing commands typed into the running program: their replies on
// the command line, SN's value, the tallest point referenced by SZ, PR and SET SHIFT, and the 2A
// dialog.
#include <limits>
#include <string>

#include "data/units.h"
#include "display/referencing.h"
#include "processing/baseline.h"
#include "test_keys_fixture.h"

namespace {

using kavo_test::KeyRoadTest;
using kavo_test::write_file_bytes;

class BaselineCommands : public KeyRoadTest {
   protected:
    void SetUp() override {
        KeyRoadTest::SetUp();
        set_zero_pts(0);
        set_points_to_average(0);
        set_SZ_ppm(0);
        show.display_layout = 0;
    }
    void TearDown() override {
        set_zero_pts(0);
        set_points_to_average(0);
        set_SZ_ppm(0);
        show.zoom_x0 = show.zoom_x1 = 0;
        KeyRoadTest::TearDown();
    }
    // A spectrum of n points of small alternating noise with one tall point at `peak`.
    static void make_spectrum(int n, int peak) {
        make_fid(n);
        headerA.domain[0] = 1;
        headerA.offset[0] = 250.0f;
        for (int i = 0; i < n; ++i) show.cvNMRdata[i] = fcomplex(i % 2 ? -0.5f : 0.5f, 0.0f);
        show.cvNMRdata[peak] = fcomplex(-80.0f, 0.0f);  // tallest by its absolute value
    }
    static float hz_of(int point) {
        return point_to_hz(float(point), headerA.sweep_width[0], headerA.points[0], headerA.offset[0]);
    }
    std::string run_macro_lines(const std::string& lines) {
        const std::string macro = path("m.mac");
        write_file_bytes(macro, "KAVOMACRO\n" + lines + "\n");
        EXPECT_EQ(run_macro(hWndMain, macro.c_str()), 1);
        EXPECT_TRUE(settle());
        return status();
    }
};

TEST_F(BaselineCommands, RepliesOnTheCommandLine) {
    struct Case {
        const char* line;
        int result;
        const char* shown;
    } cases[] = {
        {">BR ZeroPts 1", 1, ">BR ZeroPts 1   ZeroPts set to 1"},
        {">JEOL ZeroPts -3", 1, ">JEOL ZeroPts -3   ZeroPts set to 0"},
        {">BR Pts", 0, ">BR Pts   Pts argument without following value"},
        {">BRUKER foo", 0, ">BRUKER foo   Arguments:  ZeroPts / Pts "},
        {">BZ x", 0, ">BZ x   Usage: BZ [ all ]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        make_spectrum(4096, 100);
        EXPECT_EQ(interpret(c.line), c.result);
        EXPECT_EQ(line(), c.shown);
    }
    EXPECT_EQ(get_zero_pts(), 0);
}

// SN replaces the line with the ratio; 0 when the zoom region's end lies past the data.
TEST_F(BaselineCommands, SignalToNoiseShowsTheRatio) {
    make_spectrum(1024, 100);
    show.cvNMRdata[100] = fcomplex(80.0f, 0.0f);
    const float noise = 0.5f * std::sqrt(16.0f / 15.0f);  // 64 segments of 16 alternating points
    char want[32];
    std::snprintf(want, sizeof want, " = %5.1f", 80.0 / noise / 2);
    show.zoom_x0 = 0;
    show.zoom_x1 = 1024;
    EXPECT_EQ(interpret(">SN"), 1);
    EXPECT_EQ(line(), want);
    show.zoom_x1 = 1025;
    EXPECT_EQ(interpret(">SN"), 1);
    EXPECT_EQ(line(), " =   0.0");
}

// SZ puts the tallest point at 0 Hz, PR at the stored shift, SET SHIFT at the shift given, each
// converted with SF - O/1e6; a tallest point at point 0 is never referenced, nor a point that is not
// a finite number (SZ put 0 Hz on an infinite point).
TEST_F(BaselineCommands, TheTallestPointGetsTheShift) {
    struct Case {
        const char* name;
        int peak;
        double ppm;
        const char* typed;  // else the macro line
        const char* macro;
        float other = 0;  // put at point 500 when not 0
    } cases[] = {
        {"SZ", 300, 0.0, "SZ", nullptr},
        {"SZ with the tallest point at 0", 0, -1, "SZ", nullptr},
        {"PR", 300, 2.0, "PR", nullptr},
        {"SET SHIFT", 700, 4.7, nullptr, "SET SHIFT 4.7"},
        {"SET SHIFT with the tallest point at 0", 0, -1, nullptr, "SET SHIFT 4.7"},
        {"SZ beside an infinite point", 300, 0.0, "SZ", nullptr, std::numeric_limits<float>::infinity()},
        {"PR beside a NaN", 300, 2.0, "PR", nullptr, std::numeric_limits<float>::quiet_NaN()},
        {"SET SHIFT beside an infinite point", 700, 4.7, nullptr, "SET SHIFT 4.7",
         -std::numeric_limits<float>::infinity()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        make_spectrum(1024, c.peak);
        if (c.other != 0) show.cvNMRdata[500] = fcomplex(c.other, 0.0f);
        headerA.frequency[0] = 400.0f;
        const double hz = c.ppm * (400.0 - 250.0 / 1e6);
        if (c.ppm > 0) set_SZ_ppm(c.ppm);
        if (c.typed) {
            type(c.typed);
            EXPECT_EQ(previous(), std::string(">") + c.typed);
        } else {
            EXPECT_EQ(run_macro_lines(c.macro), "Macro Completed Successfully");
        }
        if (c.ppm < 0)
            EXPECT_EQ(headerA.offset[0], 250.0f);
        else
            EXPECT_NEAR(hz_of(c.peak), hz, 1e-3);
    }
}

// 2A: the count typed is kept with OK and put back with Cancel.
TEST_F(BaselineCommands, PointsToAverageDialog) {
    struct Case {
        const char* last;
        int kept;
    } cases[] = {{"click 1", 12}, {"click 2", 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.last);
        set_points_to_average(5);
        std::string error;
        ASSERT_TRUE(headless::script_dialog("PTS2AVE", std::string("set 551 \"12\"; ") + c.last, &error))
            << error;
        type("2A");
        EXPECT_EQ(previous(), ">2A");
        EXPECT_EQ(get_points_to_average(), c.kept);
    }
    EXPECT_EQ(run_macro_lines("SET POINTS_TO_AVERAGE -4"), "Macro Completed Successfully");
    EXPECT_EQ(get_points_to_average(), 0);
}

}  // namespace
