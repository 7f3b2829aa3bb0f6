// The slice arithmetic as typed: SUM and PJ leave the 2D display before they make one slice, the
// pair combinations and Y0-Y9 fail the command when they do nothing, and the macro's DO
// EXTRACT_PPM cuts the data.
#include <cmath>
#include <string>

#include "data/units.h"
#include "data/view_range.h"
#include "data/zoom_store.h"
#include "display/axes.h"
#include "display/display_2d.h"
#include "display/ip_levels.h"
#include "display/mapping.h"
#include "display/readout.h"
#include "shell/macros.h"
#include "test_inline_fixture.h"

namespace {

using kavo_test::InlineTest;

class SliceCommandTest : public InlineTest {
   protected:
    void TearDown() override {
        if (is_2D_display()) leave_2D_display(hWndMain);
        display_2D_on = 0;
        reset_zoom_store();
        InlineTest::TearDown();
    }
};

TEST_F(SliceCommandTest, SumAndProjectionLeaveThe2DDisplayAsAnIntensityMap) {
    for (const char* line : {">SUM", ">PJ"}) {
        SCOPED_TRACE(line);
        make_arrayed(LEVEL_COMPLEX, 4, 8);
        ASSERT_EQ(enter_2D_display(hWndMain), 1);
        set_2D_contour_mode(1);
        EXPECT_EQ(interpret(line), 1);
        EXPECT_EQ(is_2D_display(), 0);
        EXPECT_EQ(get_2D_contour_mode(), 0);
        EXPECT_EQ(headerA.points[1], 1);
        EXPECT_TRUE(boxes().empty());
    }
    // A refused sum leaves the display as it was.
    make_arrayed(LEVEL_COMPLEX, 4, 8);
    ASSERT_EQ(enter_2D_display(hWndMain), 1);
    EXPECT_EQ(interpret(">SUM 3 9"), 0);
    EXPECT_EQ(is_2D_display(), 1);
}

TEST_F(SliceCommandTest, PairCombinationsAndBlockAveragesFailWhenTheyDoNothing) {
    struct {
        const char* line;
        int level, slices;
        int result;
        Strings boxes;
    } cases[] = {
        {">C1", LEVEL_COMPLEX, 4, 1, {}},
        {">C4", LEVEL_COMPLEX, 3, 0, {"Must be an even number of slices."}},
        {">Y3", LEVEL_COMPLEX, 4, 1, {}},
        {">y3", LEVEL_3D, 2, 0, {"Block averaging not supported Arrayed mode level 3"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        make_arrayed(c.level, c.slices, 4, 2);
        clear_box_log();
        EXPECT_EQ(interpret(c.line), c.result);
        EXPECT_EQ(boxes(), c.boxes);
        if (c.result) {
            EXPECT_LT(headerA.points[1], c.slices);
        }
    }
}

TEST_F(SliceCommandTest, AMacroCutsTheSpectrumToAPpmRange) {
    make_fid(16);
    headerA.frequency[0] = 100.0f;
    headerA.sweep_width[0] = 1600.0f;
    headerA.offset[0] = 0.0f;
    headerA.domain[0] = 1;
    for (int k = 0; k < 16; ++k) show.cvNMRdata[k] = fcomplex(float(k), 0.0f);
    const std::string macro = path("cut.mac");
    kavo_test::write_file_bytes(macro, "KAVOMACRO\nDO EXTRACT_PPM 1 5\n");
    ASSERT_EQ(run_macro(hWndMain, macro.c_str()), 1);
    ASSERT_TRUE(settle());
    EXPECT_EQ(status(), "Macro Completed Successfully");
    ASSERT_EQ(headerA.points[0], 5);
    EXPECT_EQ(show.cvNMRdata[0], fcomplex(3.0f, 0.0f));
    EXPECT_EQ(show.cvNMRdata[4], fcomplex(7.0f, 0.0f));
}

// A 13C spectrum of 64K points with its carrier at 100 ppm: the axis, the PPM line cursor and the
// points a ppm names (a PPM line, DO EXTRACT_PPM) all map by the frequency of 0 ppm, SF - O / 1e6.
// By SF alone they would lie 0.01 ppm (2.6 points) apart here.
TEST_F(SliceCommandTest, PpmOfAPointIsOneOnTheAxisTheLinesAndTheExtraction) {
    constexpr int N = 65536;
    make_fid(N);
    headerA.domain[0] = 1;
    headerA.frequency[0] = 100.6f;
    headerA.sweep_width[0] = 25000.0f;
    // The carrier (point N/2) at 100 ppm: O / (SF - O / 1e6) = 100.
    headerA.offset[0] = static_cast<float>(100.0 * 100.6 / (1.0 + 100.0 / 1e6));
    for (int k = 0; k < N; ++k) show.cvNMRdata[k] = fcomplex(float(k), 0.0f);
    EXPECT_NEAR(point_to_ppm_d(headerA, 0, N / 2), 100.0, 1e-4);
    for (int p : {1000, 20000, 40000}) {
        SCOPED_TRACE(p);
        const double ppm = point_to_ppm_d(headerA, 0, p);
        show_record zoomed = show;
        zoomed.display_layout = LAYOUT_ZOOM;
        zoomed.zoom_x0 = p;
        zoomed.zoom_x1 = p + 10;
        // The axis and the read-out hold floats: they agree to the float's resolution there.
        const double resolution = 2.0 * (std::nextafter(float(ppm), 1e9f) - float(ppm));
        EXPECT_NEAR(axis_limits_1(hWndMain, AXIS_PPM, headerA, zoomed).start, ppm, resolution);
        const float hz = point_to_hz(float(p), headerA.sweep_width[0], N, headerA.offset[0]);
        EXPECT_NEAR(readout_hz_to_ppm(hz, 0, 0.0f), ppm, resolution);
        EXPECT_NEAR(PPM_line_ppm_to_point(float(ppm), headerA.frequency[0], headerA.sweep_width[0], N,
                                          headerA.offset[0]),
                    p, 0.01);
    }
    // The range from the ppm between points 20000 and 20001 to that between 20100 and 20101 is
    // the 101 points from 20000.
    const double from = point_to_ppm_d(headerA, 0, 20000.5), to = point_to_ppm_d(headerA, 0, 20100.5);
    char line[96];
    std::snprintf(line, sizeof line, "DO EXTRACT_PPM %.9f %.9f\n", from, to);
    const std::string macro = path("cut.mac");
    kavo_test::write_file_bytes(macro, std::string("KAVOMACRO\n") + line);
    ASSERT_EQ(run_macro(hWndMain, macro.c_str()), 1);
    ASSERT_TRUE(settle());
    EXPECT_EQ(status(), "Macro Completed Successfully");
    ASSERT_EQ(headerA.points[0], 101);
    EXPECT_EQ(show.cvNMRdata[0], fcomplex(20000.0f, 0.0f));
}

// A shipped 2D macro refuses a 1D set, and a set recorded with another scheme, before it changes
// anything; TD on a set of one slice is refused.
TEST_F(SliceCommandTest, TwoDimensionalMacrosRefuseSetsTheyDoNotFit) {
    const std::string source = KAVO_SOURCE_MAC;
    struct Case {
        const char* macro;
        int slices;
        const char* scheme;
        const char* says;
    } cases[] = {
        {"2d_states.mac", 1, "1D",
         "This macro works on a 2D set, and the set in memory has 1 slice.\nNothing is changed."},
        {"2d_magnitude.mac", 1, "1D",
         "This macro works on a 2D set, and the set in memory has 1 slice.\nNothing is changed."},
        {"2d_states.mac", 4, "2D_ECHOANTIECHO",
         "This macro is for 2D_HYPERCOMPLEX sets, and the set in memory is 2D_ECHOANTIECHO.\nNothing is "
         "changed."},
        {"2d_echo_antiecho.mac", 4, "2D_TPPI",
         "This macro is for 2D_ECHOANTIECHO or 2D_HYPERCOMPLEX sets, and the set in memory is "
         "2D_TPPI.\nNothing "
         "is changed."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.macro) + " on " + c.scheme);
        make_arrayed(LEVEL_COMPLEX, c.slices, 8, 1);
        headerA.set_process_type(c.scheme);
        const std::vector<fcomplex> before(show.cvNMRdata, show.cvNMRdata + 8);
        clear_box_log();
        run_macro(hWndMain, (source + "/" + c.macro).c_str());
        settle();
        EXPECT_EQ(boxes(), Strings{c.says});
        EXPECT_NE(status(), "Macro Completed Successfully");
        EXPECT_EQ(std::vector<fcomplex>(show.cvNMRdata, show.cvNMRdata + 8), before);
    }
    make_arrayed(LEVEL_COMPLEX, 1, 8, 1);
    clear_box_log();
    EXPECT_EQ(interpret(">TD 2"), 0);
    EXPECT_EQ(boxes(), Strings{"Not a 2D file"});
    EXPECT_EQ(headerA.points[0], 8);
}

}  // namespace
