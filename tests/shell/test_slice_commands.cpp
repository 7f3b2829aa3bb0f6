// The slice arithmetic as typed: SUM and PJ leave the 2D display before they make one slice, the
// pair combinations and Y0-Y9 fail the command when they do nothing, and the macro's DO
// EXTRACT_PPM cuts the data.
#include <cmath>
#include <string>
#include <vector>

#include "data/units.h"
#include "data/view_range.h"
#include "data/zoom_store.h"
#include "display/axes.h"
#include "display/display_2d.h"
#include "display/ip_levels.h"
#include "display/mapping.h"
#include "display/ppm_lines.h"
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
        ASSERT_TRUE(enter_2D_display(hWndMain).ok());
        set_2D_contour_mode(1);
        EXPECT_EQ(interpret(line), 1);
        EXPECT_EQ(is_2D_display(), 0);
        EXPECT_EQ(get_2D_contour_mode(), 0);
        EXPECT_EQ(headerA.points[1], 1);
        EXPECT_TRUE(boxes().empty());
    }
    // A refused sum leaves the display as it was.
    make_arrayed(LEVEL_COMPLEX, 4, 8);
    ASSERT_TRUE(enter_2D_display(hWndMain).ok());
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
        {">C4", LEVEL_COMPLEX, 1, 0, {"There is no pair of slices to combine: one slice is held."}},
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

// A 13C spectrum of 128K points with its carrier at 100 ppm, its header as a spectrometer writes
// it: SF the carrier's frequency (MHz), O the carrier's offset from the frequency of 0 ppm (Hz).
// The axis, the read-out, a PPM line made at the read-out and DO EXTRACT_PPM all give a point the
// ppm of the one mapping to 1e-6 ppm (a point is 0.0019 ppm here; a float near 100 resolves only
// 7.6e-6 ppm). By SF alone they would lie 0.01 ppm apart.
TEST_F(SliceCommandTest, PpmOfAPointIsOneOnTheAxisTheReadOutTheLinesAndTheExtraction) {
    constexpr int N = 131072;
    constexpr double TOLERANCE = 1e-6;
    const auto set_up = [] {
        make_fid(N);
        headerA.domain[0] = 1;
        headerA.frequency[0] = 125.770276f;
        headerA.sweep_width[0] = 31250.0f;
        headerA.offset[0] = 12575.77f;
        for (int k = 0; k < N; ++k) show.cvNMRdata[k] = fcomplex(float(k), 0.0f);
    };
    set_up();
    ASSERT_NEAR(point_to_ppm_d(headerA, 0, N / 2), 100.0, 1e-4);
    const double ppm_per_point = point_to_ppm_d(headerA, 0, 0) - point_to_ppm_d(headerA, 0, 1);
    for (int p : {1000, 40000, N / 2, 100000, 130000}) {
        SCOPED_TRACE(p);
        set_up();
        const double ppm = point_to_ppm_d(headerA, 0, p);
        show_record zoomed = show;
        zoomed.display_layout = LAYOUT_ZOOM;
        zoomed.zoom_x0 = p;
        zoomed.zoom_x1 = p + 10;
        EXPECT_NEAR(axis_limits_1(hWndMain, AXIS_PPM, headerA, zoomed).start, ppm, TOLERANCE);
        const double hz = point_to_hz_d(p, headerA.sweep_width[0], N, headerA.offset[0]);
        const double read_out = readout_hz_to_ppm(hz, 0, 0.0);
        EXPECT_NEAR(read_out, ppm, TOLERANCE);
        // A PPM line made where the read-out stands keeps its ppm and is drawn on the point.
        reset_PPM_lines_state();
        set_PPM_line_cursor(read_out, 0.0);
        add_PPM_line(1);
        ASSERT_EQ(get_PPM_lines().size(), 1u);
        EXPECT_NEAR(get_PPM_lines()[0].ppm, ppm, TOLERANCE);
        EXPECT_NEAR(PPM_line_ppm_to_point(get_PPM_lines()[0].ppm, headerA.frequency[0],
                                          headerA.sweep_width[0], N, headerA.offset[0]),
                    p, TOLERANCE / ppm_per_point);
        reset_PPM_lines_state();
        // 1e-6 ppm inside the ppm of points p and p + 100 are the 100 points from p.
        char line[96];
        std::snprintf(line, sizeof line, "DO EXTRACT_PPM %.9f %.9f\n", ppm - TOLERANCE,
                      point_to_ppm_d(headerA, 0, p + 100) + TOLERANCE);
        const std::string macro = path("cut.mac");
        kavo_test::write_file_bytes(macro, std::string("KAVOMACRO\n") + line);
        ASSERT_EQ(run_macro(hWndMain, macro.c_str()), 1);
        ASSERT_TRUE(settle());
        EXPECT_EQ(status(), "Macro Completed Successfully");
        ASSERT_EQ(headerA.points[0], 100);
        EXPECT_EQ(show.cvNMRdata[0], fcomplex(float(p), 0.0f));
    }
}

// The commands that keep some of the points and move the carrier's offset with them (a ppm cut, XT
// of the zoom region, a stored zoom region, zero filling) leave every kept point at its ppm, to
// 1e-6 ppm; SET SHIFT puts the tallest point at the shift asked for and moves every point by that
// one amount. A 1H spectrum at 400 MHz, its carrier 2000 Hz above 0 ppm: an offset moved without
// the frequency would move the shifts of the points kept by up to 3e-5 ppm.
TEST_F(SliceCommandTest, CommandsThatMoveTheOffsetKeepTheShiftsOfThePointsTheyKeep) {
    constexpr int N = 16384;
    constexpr double TOLERANCE = 1e-6;
    const auto set_up = [] {
        make_fid(N);
        headerA.domain[0] = 1;
        headerA.acquisition_mode[0] = 1;
        headerA.frequency[0] = 400.0f;
        headerA.sweep_width[0] = 8000.0f;
        headerA.offset[0] = 2000.0f;
        // Each point holds its own index.
        for (int k = 0; k < N; ++k) show.cvNMRdata[k] = fcomplex(float(k), 0.0f);
        show.display_layout = 0;
    };
    const auto index_of = [](int i) { return int(show.cvNMRdata[i].real()); };
    struct {
        const char* name;
        std::string line;  // typed, or a macro's line after "!"
        bool zoomed;
    } cases[] = {
        {"a ppm cut", "!DO EXTRACT_PPM 9.5 1.25", false},
        {"XT of the zoom region", ">XT", true},
        {"a stored zoom region", ">X3", false},
        {"zero filling", ">ZF", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        set_up();
        std::vector<double> before(N);
        for (int k = 0; k < N; ++k) before[k] = point_to_ppm_d(headerA, 0, k);
        if (c.zoomed) {
            show.display_layout = LAYOUT_ZOOM;
            show.zoom_x0 = 3001;
            show.zoom_x1 = 11999;
        }
        set_zoom_store_x0(3, float(before[7000]));
        set_zoom_store_x1(3, float(before[15000]));
        if (c.line[0] == '!') {
            const std::string macro = path("cut.mac");
            kavo_test::write_file_bytes(macro, "KAVOMACRO\n" + c.line.substr(1) + "\n");
            ASSERT_EQ(run_macro(hWndMain, macro.c_str()), 1);
            ASSERT_TRUE(settle());
            EXPECT_EQ(status(), "Macro Completed Successfully");
        } else {
            ASSERT_EQ(interpret(c.line.c_str()), 1);
        }
        ASSERT_GT(headerA.points[0], 100);
        int checked = 0;
        for (int i = 0; i < headerA.points[0]; ++i) {
            if (show.cvNMRdata[i] == fcomplex(0.0f, 0.0f)) continue;  // a zero filled in
            const int k = index_of(i);
            ASSERT_TRUE(k >= 0 && k < N) << i;
            ASSERT_NEAR(point_to_ppm_d(headerA, 0, i), before[k], TOLERANCE) << "point " << k << " now " << i;
            ++checked;
        }
        EXPECT_GT(checked, 100);
    }

    // SET SHIFT: the tallest point reads the shift asked for; every point moves by the same amount.
    set_up();
    show.cvNMRdata[12000] = fcomplex(1e6f, 0.0f);
    const double tallest = point_to_ppm_d(headerA, 0, 12000);
    std::vector<double> before(N);
    for (int k = 0; k < N; ++k) before[k] = point_to_ppm_d(headerA, 0, k);
    const std::string macro = path("shift.mac");
    kavo_test::write_file_bytes(macro, "KAVOMACRO\nSET SHIFT 1.5\n");
    set_interpolate_peaks(0);
    ASSERT_EQ(run_macro(hWndMain, macro.c_str()), 1);
    ASSERT_TRUE(settle());
    EXPECT_EQ(status(), "Macro Completed Successfully");
    EXPECT_NEAR(point_to_ppm_d(headerA, 0, 12000), 1.5, TOLERANCE);
    for (int k = 0; k < N; k += 97)
        ASSERT_NEAR(point_to_ppm_d(headerA, 0, k) - before[k], 1.5 - tallest, TOLERANCE) << k;
}

// A shipped 2D macro refuses, before it changes anything, every set that is not a raw 2D
// acquisition of its scheme: a 1D set, a set recorded with another scheme or with none (an arrayed
// series), a transformed set, a series of 1D acquisitions (rows with a delay list). TD on a set of
// one slice is refused.
TEST_F(SliceCommandTest, TwoDimensionalMacrosRefuseSetsTheyDoNotFit) {
    const std::string source = KAVO_SOURCE_MAC;
    const std::string raw = "This macro works on a raw 2D acquisition, and ";
    const std::string unchanged = ".\nNothing is changed.";
    struct Case {
        const char* macro;
        int slices;
        const char* scheme;
        int transformed;  // 0, or the dimension (1 or 2) already transformed
        int delays;       // delays of the D1 list above 0
        std::string says;
    } cases[] = {
        {"2d_states.mac", 1, "1D", 0, 0,
         "This macro works on a 2D set, and the set in memory has 1 slice.\nNothing is changed."},
        {"2d_magnitude.mac", 1, "1D", 0, 0,
         "This macro works on a 2D set, and the set in memory has 1 slice.\nNothing is changed."},
        {"2d_states.mac", 4, "2D_ECHOANTIECHO", 0, 0,
         "This macro is for 2D_HYPERCOMPLEX sets, and the set in memory is 2D_ECHOANTIECHO.\nNothing is "
         "changed."},
        {"2d_echo_antiecho.mac", 4, "2D_TPPI", 0, 0,
         "This macro is for 2D_ECHOANTIECHO or 2D_HYPERCOMPLEX sets, and the set in memory is "
         "2D_TPPI.\nNothing "
         "is changed."},
        {"2d_magnitude.mac", 4, "1D", 0, 0,
         raw +
             "the set in memory records no 2D scheme (an arrayed series, or a format that does not say):\n"
             "if it is a 2D acquisition, give it its scheme with PT first" +
             unchanged},
        {"2d_magnitude.mac", 4, "2D_MAGNITUDE", 1, 0,
         raw + "dimension 1 of the set in memory is transformed already (a spectrum, not a FID)" + unchanged},
        {"2d_jres.mac", 4, "2D_MAGNITUDE", 2, 0,
         raw + "dimension 2 of the set in memory is transformed already (a spectrum, not a FID)" + unchanged},
        {"2d_magnitude.mac", 4, "2D_MAGNITUDE", 0, 4,
         raw + "the set in memory is a series of 1D acquisitions (its rows have a delay list)" + unchanged},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.macro) + " on " + c.scheme + ", transformed " +
                     std::to_string(c.transformed) + ", delays " + std::to_string(c.delays));
        make_arrayed(LEVEL_COMPLEX, c.slices, 8, 1);
        headerA.set_process_type(c.scheme);
        if (c.transformed) headerA.domain[c.transformed - 1] = 1;
        for (int i = 0; i < D1_LIST_SIZE; ++i)
            headerA.d1_list[i] = i < c.delays ? 0.5f * float(i + 1) : -1.0f;
        const std::vector<fcomplex> before(show.cvNMRdata, show.cvNMRdata + 8);
        clear_box_log();
        run_macro(hWndMain, (source + "/" + c.macro).c_str());
        settle();
        EXPECT_EQ(boxes(), Strings{c.says});
        EXPECT_NE(status(), "Macro Completed Successfully");
        EXPECT_EQ(std::vector<fcomplex>(show.cvNMRdata, show.cvNMRdata + 8), before);
        headerA.domain[0] = headerA.domain[1] = 0;
        for (float& t : headerA.d1_list) t = 0.0f;
    }
    make_arrayed(LEVEL_COMPLEX, 1, 8, 1);
    clear_box_log();
    EXPECT_EQ(interpret(">TD 2"), 0);
    EXPECT_EQ(boxes(), Strings{"Not a 2D file"});
    EXPECT_EQ(headerA.points[0], 8);
}

}  // namespace
