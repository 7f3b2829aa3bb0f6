// Points, pixels, slices, Hz and ppm; the zoom region's rule, the mouse zoom and the XOR box.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "data/view_range.h"
#include "display/geometry.h"
#include "display/mapping.h"
#include "display/previous_zoom.h"
#include "display_fixture.h"
#include "platform/dc_devices.h"
#include "platform/window.h"

namespace {

using kavo_test::DisplayTest;
using kavo_test::services;

// The rule is neither truncation nor rounding to nearest: 2.51 goes up to 3 but 2.5 stays 2, and
// -2.7 gives -2. Putting std::lround in its place would turn those last two into 3 and -3.
TEST(DisplayRounding, RoundsUpOnlyAboveAHalfAndNegativesTowardZero) {
    const struct {
        float x;
        int rounded;
    } cases[] = {{2.5f, 2}, {2.51f, 3}, {-2.7f, -2}, {-2.51f, -2},
                 {0.0f, 0}, {3.0f, 3},  {2.49f, 2},  {99.6f, 100}};
    for (const auto& c : cases) EXPECT_EQ(display_round(c.x), c.rounded) << c.x;
}

// Converting a float beyond the int range, or NaN, to int is undefined in C++, so the values have
// to be caught before the cast. For the huge ones only sign and rough size are required; NaN must
// be exactly 0.
TEST(DisplayRounding, HoldsValuesBeyondTheIntRangeAndNaN) {
    EXPECT_GT(display_round(1e30f), 1000000);
    EXPECT_LT(display_round(-1e30f), -1000000);
    EXPECT_EQ(display_round(std::numeric_limits<float>::quiet_NaN()), 0);
}

class MappingTest : public DisplayTest {
   protected:
    void SetUp() override {
        DisplayTest::SetUp();
        load(std::vector<float>(100, 1.0f));
        // With 100 data points and 200 layout points, a plot 1000 pixels wide gives a point 10
        // pixels in the real layout and 5 where both halves are shown.
        show.layout_points = 200;
    }
};

// The two directions treat a bad argument differently: a pixel outside the plot is held at point 0
// or 99, even where the layout is 200 points wide or zoomed to 10..60, while a point outside the
// data gives -1 instead of an edge.
TEST_F(MappingTest, PixelsBeyondThePlotAreTheLastPointInEveryLayout) {
    for (int layout : {LAYOUT_BOTH, LAYOUT_REAL, LAYOUT_IMAG, LAYOUT_ZOOM}) {
        SCOPED_TRACE(layout);
        show.display_layout = layout;
        show.zoom_x0 = 10;
        show.zoom_x1 = 60;
        EXPECT_EQ(xpixel_to_point(5000), 99);
        EXPECT_EQ(xpixel_to_point(-5000), 0);
        EXPECT_EQ(point_to_xpixel(100, draw_width), -1);
        EXPECT_EQ(point_to_xpixel(150, draw_width), -1);
        EXPECT_EQ(point_to_xpixel(-1, draw_width), -1);
    }
}

// Worked positions on the 1000-pixel width: real 50 * 1000 / 100 = 500; both 50 * 1000 / 200 =
// 250; zoom (35 - 10) * 1000 / (60 - 10) = 500. In the imaginary layout the real point 0 lies a
// whole plot width to the left, at -1000. An unknown layout such as 7 gives 0.
TEST_F(MappingTest, PointsLieAcrossThePlotByLayout) {
    const struct {
        int layout;
        long point;
        int x;
    } cases[] = {
        {LAYOUT_REAL, 50, 500},
        {LAYOUT_BOTH, 50, 250},
        {LAYOUT_ZOOM, 35, 500},
        {LAYOUT_IMAG, 0, -1000},
        {7, 50, 0},
    };
    show.zoom_x0 = 10;
    show.zoom_x1 = 60;
    for (const auto& c : cases) {
        show.display_layout = c.layout;
        EXPECT_EQ(point_to_xpixel(c.point, draw_width), c.x) << c.layout;
    }
}

// A region from 40 to 40 has width 0, which cannot be divided by. The left edge is that of the
// target: 0 for the full width, 10 for the rectangle that starts at 10, even for point 70 outside
// the region.
TEST_F(MappingTest, AnEmptyZoomRegionMapsEveryPointToTheLeftEdge) {
    show.display_layout = LAYOUT_ZOOM;
    show.zoom_x0 = show.zoom_x1 = 40;
    EXPECT_EQ(point_to_xpixel(40, draw_width), 0);
    EXPECT_EQ(point_to_xpixel_rect(70, dc_rect{10, 0, 110, 50}), 10);
}

// The points lie SW/N apart from the high edge: the last one a step above the low edge.
TEST_F(MappingTest, FrequencyEdgesAreTheFirstAndLastPoint) {
    // The high edge is 200 + 1000 / 2 = 700 Hz, at point 0. A step is 1000 / 101, about 9.9 Hz, so
    // point 100 lies near -290 Hz, one step above the low edge of -300.
    headerA.points[0] = 101;
    headerA.sweep_width[0] = 1000.0f;
    headerA.offset[0] = 200.0f;
    EXPECT_EQ(hz_to_point(700.0f), 0);
    EXPECT_EQ(hz_to_point(700.0f - 100 * 1000.0f / 101), 100);
    EXPECT_FLOAT_EQ(point_to_hz(100.0f, 1000.0f, 101, 200.0f), 700.0f - 100 * 1000.0f / 101);
    // The way back must round to the nearest point: a float error that leaves a result just under
    // p would lose a point if it were cut off.
    for (int p = 0; p <= 100; p += 7)
        EXPECT_EQ(hz_to_point(point_to_hz(static_cast<float>(p), 1000.0f, 101, 200.0f)), p) << p;
    EXPECT_TRUE(services().boxes.empty());
}

TEST_F(MappingTest, FrequenciesOutsideAreHeldAndReportedOnlyInDebugMode) {
    headerA.points[0] = 101;
    EXPECT_EQ(hz_to_point(900.0f), 0);
    EXPECT_EQ(hz_to_point(-900.0f), 100);
    EXPECT_TRUE(services().boxes.empty());
    // The flag adds only the message; the points returned stay 0 and 100 as before.
    set_debug_messages(1);
    EXPECT_EQ(hz_to_point(900.0f), 0);
    EXPECT_EQ(hz_to_point(-900.0f), 100);
    // The text serves as the format for both expected messages. The number is padded to 12
    // characters, so 900.000 gets five blanks in front and -900.000 four, and the boxes must match
    // to the blank, in call order.
    const std::string text =
        "Requested frequency %12.3f Hz is outside legal points\nReturning closest legal data point.";
    char above[200], below[200];
    std::snprintf(above, sizeof above, text.c_str(), 900.0);
    std::snprintf(below, sizeof below, text.c_str(), -900.0);
    EXPECT_EQ(services().box_texts(), (std::vector<std::string>{above, below}));
}

// One point or none has no spacing, and a ppm value cannot be formed with a spectrometer frequency
// of 0, so these calls return 0 without dividing. The slice lookup differs: with a single slice it
// answers 1.
TEST_F(MappingTest, DegenerateDimensionsGiveFixedAnswers) {
    EXPECT_EQ(point_to_hz(3.0f, 1000.0f, 1, 50.0f), 0.0f);
    EXPECT_EQ(point_to_hz_d(3.0, 1000.0, 0, 50.0), 0.0);
    EXPECT_EQ(point_to_ppm(0.0f, 3.0f, 1000.0f, 100, 50.0f), 0.0f);
    headerA.points[1] = 1;
    EXPECT_EQ(hz_to_slice(10.0f), 1);
    // A sweep width of 0 leaves no distance between points: every frequency is point 0.
    headerA.sweep_width[0] = 0.0f;
    EXPECT_EQ(hz_to_point(123.0f), 0);
    EXPECT_EQ(ppm_to_point(1.0f, 100.0f, 0.0f, 100, 0.0f), 0);
    EXPECT_EQ(hz_to_point_f(1.0f, 0.0f, 100, 0.0f), 0.0f);
}

// The argument order changes between the two calls: the frequency comes first going to ppm, second
// coming back. The tolerance is a thousandth of a point, since the result is compared unrounded.
TEST_F(MappingTest, PpmAndPointsRoundTrip) {
    const float sw = 5000.0f, sf = 500.0f, o = 1000.0f;
    for (int p : {0, 1, 37, 99}) {
        const float ppm = point_to_ppm(sf, static_cast<float>(p), sw, 100, o);
        EXPECT_NEAR(PPM_line_ppm_to_point(ppm, sf, sw, 100, o), static_cast<float>(p), 1e-3f) << p;
    }
}

TEST_F(MappingTest, ValuesGoUpThePlotFromTheZeroLine) {
    data[10] = {1.0f, 0.0f};
    data[20] = {-1.0f, 0.0f};
    // The points were written straight into the data, so the range has to be found again. It
    // becomes -1 to 1, and a value of 1 is then half the range and rises half the plot height.
    find_data_min_max();
    const int base = get_plot_height(draw_height);
    EXPECT_EQ(point_to_ypixel(10, draw_height), base - base / 2);
    EXPECT_EQ(point_to_ypixel(20, draw_height), base + base / 2);
    // The offset is a percentage of the whole drawing height, not of the plot height: 50 lifts the
    // trace by draw_height / 2.
    show.dc_offset = 50.0f;
    EXPECT_EQ(point_to_ypixel(10, draw_height), base - draw_height / 2 - base / 2);
    EXPECT_EQ(point_to_ypixel(100, draw_height), -1);
}

// All points are equal, so there is no range to scale by and the value itself drops out. The
// offset still applies: 10 percent of a height of 600 is 60 pixels.
TEST_F(MappingTest, FlatDataLieOnTheZeroLine) {
    const int base = get_plot_height(draw_height);
    EXPECT_EQ(point_to_ypixel(10, draw_height), base);
    show.dc_offset = 10.0f;
    EXPECT_EQ(point_to_ypixel(10, draw_height), base - 60);
}

TEST_F(MappingTest, PercentOfAnEmptyRangeIsZero) {
    show.data_max = show.data_min = 5.0f;
    EXPECT_EQ(ypixel_to_percent(100), 0.0f);
    // The range is now 0 to 5, and half the plot height reads as 50 percent; the tolerance covers
    // base / 2 losing half a pixel when base is odd. A scale of 0 gives 0, as the empty range
    // does.
    show.data_min = 0.0f;
    show.vscale = 1.0f;
    const int base = get_plot_height(draw_height);
    EXPECT_NEAR(ypixel_to_percent(base / 2), 50.0f, 0.5f);
    show.vscale = 0.0f;
    EXPECT_EQ(ypixel_to_percent(base / 2), 0.0f);
}

// Each half has 100 points, so a zoom region reaching 50..150 crosses into the imaginary half, and
// one starting at 100 lies wholly in it. An unknown layout counts as both.
TEST_F(MappingTest, ShownPartsFollowTheLayoutAndTheZoomRegion) {
    const struct {
        int layout, x0, x1, parts;
    } cases[] = {
        {LAYOUT_REAL, 0, 1, SHOWN_REAL},
        {LAYOUT_BOTH, 0, 1, SHOWN_BOTH},
        {LAYOUT_IMAG, 0, 1, SHOWN_IMAG},
        {LAYOUT_ZOOM, 10, 50, SHOWN_REAL},
        {LAYOUT_ZOOM, 50, 150, SHOWN_BOTH},
        {LAYOUT_ZOOM, 100, 150, SHOWN_IMAG},
        {9, 0, 1, SHOWN_BOTH},
    };
    for (const auto& c : cases) {
        show_record s;
        s.display_layout = c.layout;
        s.zoom_x0 = c.x0;
        s.zoom_x1 = c.x1;
        EXPECT_EQ(shown_parts(headerA, s), c.parts) << c.layout << " " << c.x0;
    }
}

// Equal ends open downward, 5..5 to 4..5, except at 0, where the region becomes 0..1. In the
// layout of both halves a region past the end slides back with its width: 1900..2100 starts at
// 2048 - 200 = 1848. In the zoom layout only the end is cut, 120..500 to 120..199.
TEST_F(MappingTest, ZoomRegionIsPutInOrderAndInsideTheData) {
    headerA.points[1] = 8;
    const struct {
        int layout, layout_points, x0, x1, y0, y1;
        int want_x0, want_x1, want_y0, want_y1;
    } cases[] = {
        {LAYOUT_REAL, 200, 0, 0, 0, 0, 0, 1, 0, 1},
        {LAYOUT_REAL, 200, 5, 5, 3, 3, 4, 5, 2, 3},
        {LAYOUT_REAL, 200, 80, 20, 9, -2, 20, 80, 0, 7},
        {LAYOUT_REAL, 200, -5, 300, 0, 4, 0, 99, 0, 4},
        {LAYOUT_BOTH, 2048, 1900, 2100, 0, 1, 1848, 2047, 0, 1},
        // A region as wide as a damaged file may store: wider than an int holds.
        {LAYOUT_BOTH, 2048, -2000000000, 2000000000, 0, 1, 0, 2047, 0, 1},
        // The zoom layout counts as layout 0 does: a region in the imaginary half stays there.
        {LAYOUT_ZOOM, 200, 120, 180, 0, 1, 120, 180, 0, 1},
        {LAYOUT_ZOOM, 200, 120, 500, 0, 1, 120, 199, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.x0) + " " + std::to_string(c.x1));
        show.display_layout = c.layout;
        show.layout_points = c.layout_points;
        show.zoom_x0 = c.x0, show.zoom_x1 = c.x1, show.zoom_y0 = c.y0, show.zoom_y1 = c.y1;
        check_zoom_region();
        EXPECT_EQ(std::vector<int>({show.zoom_x0, show.zoom_x1, show.zoom_y0, show.zoom_y1}),
                  std::vector<int>({c.want_x0, c.want_x1, c.want_y0, c.want_y1}));
    }
}

// Pixels 100 and 500 are points 10 and 50 at 10 pixels a point, and the slices open from 0..1 to
// all four.
TEST_F(MappingTest, MouseRectangleBecomesTheZoomRegionOnce) {
    headerA.points[1] = 4;
    show.zoom_y0 = 0;
    show.zoom_y1 = 1;
    zoom_to_rect(100, 500, 7, 9);
    EXPECT_EQ(std::vector<int>({show.zoom_x0, show.zoom_x1, show.zoom_y0, show.zoom_y1}),
              std::vector<int>({10, 50, 0, 3}));
    // The altered start shows whether the call acts: a repeat of the last rectangle is ignored and
    // 3 stays. Swapped edges count as a new rectangle and are put in order.
    show.zoom_x0 = 3;
    zoom_to_rect(100, 500, 7, 9);
    EXPECT_EQ(show.zoom_x0, 3);
    zoom_to_rect(500, 100, 7, 9);
    EXPECT_EQ(std::vector<int>({show.zoom_x0, show.zoom_x1}), std::vector<int>({10, 50}));
}

TEST_F(MappingTest, MouseZoomKeepsTheRegionItReplacesForLZ) {
    headerA.points[1] = 4;
    show.zoom_x0 = 5, show.zoom_x1 = 60, show.zoom_y0 = 1, show.zoom_y1 = 2;
    // This is the same rectangle as in the test before, so it takes effect only if the remembered
    // one does not carry over between tests.
    zoom_to_rect(100, 500, 7, 9);
    EXPECT_EQ(
        std::vector<int>({get_prev_zoom_x0(), get_prev_zoom_x1(), get_prev_zoom_y0(), get_prev_zoom_y1()}),
        std::vector<int>({5, 60, 1, 2}));
    swap_previous_zoom();
    EXPECT_EQ(std::vector<int>({show.zoom_x0, show.zoom_x1, show.zoom_y0, show.zoom_y1}),
              std::vector<int>({5, 60, 1, 2}));
}

// ---- The XOR box on a window ------------------------------------------------------------------

class ZoomBoxTest : public MappingTest {
   protected:
    void SetUp() override {
        MappingTest::SetUp();
        window = kavo_test::create_test_window(200, 150);
        ASSERT_NE(window, nullptr);
    }
    void TearDown() override {
        destroy_window(window);
        MappingTest::TearDown();
    }
    std::vector<COLORREF> pixels() const {
        std::vector<COLORREF> out;
        std::unique_ptr<DC> dc = get_window_dc(window);
        // Reading every second pixel each way cuts the work to a quarter, but a one-pixel vertical
        // line at an odd x goes unseen.
        for (int y = 0; y < draw_height; y += 2)
            for (int x = 0; x < draw_width; x += 2) out.push_back(dc->get_pixel(x, y));
        return out;
    }
    HWND window = nullptr;
};

// XOR drawing restores the picture when the same box is drawn twice. The check that the pixels
// differ in between matters: a box that drew nothing would pass the comparison after the erase.
TEST_F(ZoomBoxTest, ABoxDrawnAndErasedLeavesThePictureAsItWas) {
    const std::vector<COLORREF> before = pixels();
    draw_region_box(window, 20, 60, 0, 0);
    EXPECT_EQ(is_zoom_box_shown(), 1);
    EXPECT_NE(pixels(), before);
    EXPECT_EQ(get_zoom_box_left(), point_to_xpixel(20, draw_width));
    erase_zoom_box(window);
    EXPECT_EQ(pixels(), before);
    EXPECT_EQ(is_zoom_box_shown(), 0);
}

TEST_F(ZoomBoxTest, EraseAfterARepaintThatWipedTheBoxDoesNothing) {
    // The edges are given right to left and must be stored in order, 30 and 150.
    draw_zoom_box(window, 150, 30, 0, 0);
    EXPECT_EQ(get_zoom_box_left(), 30);
    EXPECT_EQ(get_zoom_box_right(), 150);
    // No repaint runs here, so the box's pixels are still on the window and belong to the picture
    // taken next. An erase that drew its XOR regardless of the forgotten state would remove them
    // and fail the comparison.
    forget_zoom_box();
    const std::vector<COLORREF> after_repaint = pixels();
    erase_zoom_box(window);
    EXPECT_EQ(pixels(), after_repaint);
}

}  // namespace
