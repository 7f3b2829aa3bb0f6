// What automatic integration and the DR sub-routine show and do on the window side: the marked
// segments' bands, GR over a series of slices, entering DR without usable times, and the DR plot.
#include <string>
#include <vector>

#include "analysis/auto_integrate.h"
#include "analysis/integrals.h"
#include "analysis/relaxation.h"
#include "data/dataset.h"
#include "data/memory.h"
#include "display/ai_overlay.h"
#include "display/dr_display.h"
#include "display/mapping.h"
#include "display_fixture.h"
#include "platform/clipboard.h"
#include "support/recording_services.h"

namespace {

using kavo_test::DisplayTest;
using kavo_test::services;

// Checks the window side of automatic integration and DR through recorded drawing calls, result
// state, the clipboard and message boxes. The relaxation, AI and integral results, the slice
// matrix, the arrayed level and the File A name are program-wide state, so the fixture resets
// relaxation and AI before each test and clears all of them afterwards. Each test then sets up
// only the data or header times it needs before calling the code under test.
class DRDisplayTest : public DisplayTest {
   protected:
    void SetUp() override {
        DisplayTest::SetUp();
        reset_relaxation_state();
        reset_AI_state();
    }
    void TearDown() override {
        reset_relaxation_state();
        reset_AI_state();
        reset_integral_state();
        // The matrix belongs to the test that allocated it; clearing the pointer after the free
        // keeps a later teardown from freeing it twice.
        if (cvmxSlices) free_cvmx(cvmxSlices);
        cvmxSlices = nullptr;
        set_arrayed_level(LEVEL_NONE);
        fileA_name[0] = 0;
        DisplayTest::TearDown();
    }
};

TEST_F(DRDisplayTest, AIOverlayInvertsTheMarkedSegments) {
    recording_dc none;
    draw_AI_segments(none);
    EXPECT_TRUE(records(none, dc_op::pat_blt).empty()) << "no run, no table";

    std::vector<float> real(2048, 0.0f);
    // A ripple of plus and minus 0.01 averages to zero, so only the four points at 200 to 203
    // stand out as a peak.
    for (int i = 0; i < 2048; ++i) real[size_t(i)] = i % 2 ? -0.01f : 0.01f;
    for (int i = 200; i < 204; ++i) real[size_t(i)] = 100.0f;
    load(real);
    ASSERT_EQ(auto_integrate(show.cvNMRdata, 2048), 1);
    recording_dc dc;
    draw_AI_segments(dc);
    const std::vector<dc_record> bands = records(dc, dc_op::pat_blt);
    ASSERT_EQ(bands.size(), 1u);
    // The marked segment runs past the last high point, 203, to 207, and its band is one pixel
    // narrower than the distance between the two ends.
    const int x0 = point_to_xpixel(200, draw_width), x1 = point_to_xpixel(207, draw_width);
    EXPECT_EQ(bands[0].args,
              (std::vector<int>{x0, 0, x1 - x0 - 1, draw_height - 4 * line_height, PATINVERT}));
}

TEST_F(DRDisplayTest, GRTakesOneValuePerSliceUpToTheTableSize) {
    // 80 slices against the 64 entries expected in the table, so the last 16 must be dropped.
    const int n = 16, slices = 80;
    cvmxSlices = alloc_cvmx(slices, n);
    ASSERT_NE(cvmxSlices, nullptr);
    // Slice s holds s + 1 at all 16 points, so its sum over the 15 measured points is 15 * (s +
    // 1): 15 for the first, 960 for the 64th.
    for (int s = 0; s < slices; ++s)
        for (int k = 0; k < n; ++k) cvmxSlices[s][k] = {float(s + 1), 0.0f};
    set_arrayed_level(LEVEL_COMPLEX);
    headerA.points[0] = n;
    headerA.points[1] = slices;
    show.cvNMRdata = cvmxSlices[0];
    std::snprintf(fileA_name, PATH_SIZE, "%s", "series.dat");
    for (int i = 0; i < 64; ++i) headerA.d1_list[i] = 0.1f * float(i + 1);
    EXPECT_TRUE(collect_DR_data(nullptr).ok());
    const relaxation_data& d = get_relaxation_data();
    ASSERT_EQ(d.count, 64);
    EXPECT_FLOAT_EQ(d.values[0], 15.0f) << "the last point is not measured";
    EXPECT_FLOAT_EQ(d.values[63], 64.0f * 15.0f);
    EXPECT_EQ(d.T, -1);
    std::string text;
    ASSERT_TRUE(clipboard_get_text(&text));
    EXPECT_NE(text.find("PEAK #     TIME      AREA\r\n   1\t  0.100000\t       15\r\n"), std::string::npos)
        << text;
    EXPECT_NE(text.find("  64\t  6.400000\t      960\r\n"), std::string::npos);
}

TEST_F(DRDisplayTest, EnteringWithoutPositiveTimesLeavesAgain) {
    get_relaxation_data().count = 2;
    // Zero and a negative time cover both kinds of unusable value.
    headerA.d1_list[0] = 0;
    headerA.d1_list[1] = -1;
    EXPECT_FALSE(enter_DR(nullptr).ok());
    EXPECT_EQ(is_DR_active(), 0);
    EXPECT_EQ(services().box_texts(), std::vector<std::string>{"All time values are zero or less."});
}

TEST_F(DRDisplayTest, PlotShowsTheResultsAndCopesWithAllZeroValues) {
    relaxation_data& d = get_relaxation_data();
    d.count = 3;
    for (int i = 0; i < 3; ++i) headerA.d1_list[i] = float(i + 1);
    // One negative time among positive ones must not stop the fit from starting.
    headerA.d1_list[2] = -3.0f;
    set_DR_active(1);
    ASSERT_TRUE(init_DR_fit().ok());
    EXPECT_EQ(d.largest_value, 0.0f);
    recording_dc dc;
    paint_DR(view(), dc, 0, 640, 480);
    const std::vector<std::string> t = texts(dc);
    ASSERT_EQ(t.size(), 3u);
    // The fitted T is formatted from the state itself, so the test pins the layout of the line and
    // not the number.
    EXPECT_EQ(t[0], "T1 = " + std::string([&] {
                        char b[32];
                        std::snprintf(b, sizeof b, "% 12.6f", double(d.T));
                        return std::string(b);
                    }()) +
                        " sec ");
    EXPECT_EQ(t[1], "A(inf) =       0.00");
    EXPECT_EQ(t[2], "Inversion =   100.00 %");
    // A largest value of zero must give 0 and not a division by zero.
    EXPECT_EQ(DR_value_to_y(200, 5.0f, 0.0f), 0);
    EXPECT_EQ(DR_value_to_y(200, 5.0f, 10.0f), -40);
    EXPECT_EQ(DR_time_to_x(400, 1.0f, 4.0f), 100);
}

}  // namespace
