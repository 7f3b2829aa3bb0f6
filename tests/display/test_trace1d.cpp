// The 1D painter: the trace in every layout, the quick display, show points, and what the trace
// carries (line fits, slice captions, spin simulation, the running integral).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

#include "analysis/settings.h"
#include "data/slice.h"
#include "data/subroutine_state.h"
#include "data/view_slices.h"
#include "display/geometry.h"
#include "display/trace1d.h"
#include "display_fixture.h"

namespace {

using kavo_test::DisplayTest;
using kavo_test::services;

// The tests load a slice through the fixture, paint it into dc and judge the result from the
// recorded calls: polyline sizes, point positions and pen colours.
class TraceTest : public DisplayTest {
   protected:
    // The printing flag and the column limit outlive a test, so both are put back here, even when
    // an ASSERT has ended the test early.
    void TearDown() override {
        set_printing(0);
        set_quick_display_column_limit(1 << 24);
        DisplayTest::TearDown();
    }
    // Clearing first keeps the records of an earlier paint out of the checks, so a test can paint
    // several times.
    void paint(int width = 1000) {
        dc.clear();
        draw_spectrum_1D(view(), dc, width, draw_height);
    }
    // The colour of the pen each polyline was drawn with.
    std::vector<COLORREF> pen_colours() const {
        // Walks the records in drawing order and carries the last selected pen forward, giving one
        // colour per polyline; a polyline before any pen selection would count as 0.
        std::vector<COLORREF> out;
        COLORREF pen = 0;
        for (const dc_record& r : dc.records()) {
            if (r.op == dc_op::select_pen) pen = r.pen.color;
            if (r.op == dc_op::polyline) out.push_back(pen);
        }
        return out;
    }
    // Joined runs repeat their shared point, so the number of points equals the number of data
    // points only when each trace fits in one run, up to 256 points.
    std::vector<dc_point> all_points() const {
        std::vector<dc_point> out;
        for (const dc_record& r : records(dc, dc_op::polyline))
            out.insert(out.end(), r.points.begin(), r.points.end());
        return out;
    }
    recording_dc dc;
};

// A slow sine times i % 7: the values fall back to 0 at every seventh point, so neighbouring
// points differ and a column of several points has a real spread.
std::vector<float> ramp(int n) {
    std::vector<float> v(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        v[static_cast<size_t>(i)] = std::sin(0.001f * static_cast<float>(i)) * (i % 7);
    return v;
}

TEST_F(TraceTest, LargeSpectrumGoesThroughTheQuickDisplayInRunsOf64Columns) {
    load(ramp(65536));
    paint(1000);
    // A column gives four points, so a run of 64 columns has 256. 1000 columns make 15 full runs
    // (960 columns) and leave 40, whose polyline has one point fewer than 160.
    std::vector<int> want(15, 256);
    want.push_back(40 * 4 - 1);
    EXPECT_EQ(polyline_sizes(dc), want);
    EXPECT_EQ(quick_display, 1);
}

TEST_F(TraceTest, WithoutQuickDisplayOrWhilePrintingEveryPointIsDrawnInRunsOf256) {
    load(ramp(65536));
    std::vector<int> want(1, 256);
    // The first run has 256 points; each later one adds 256 and repeats the point before it, hence
    // 257. 256 + 255 * 256 = 65536, so no remainder is left.
    want.insert(want.end(), 255, 257);
    quick_display = 0;
    paint(1000);
    EXPECT_EQ(polyline_sizes(dc), want);
    quick_display = 1;
    // Quick display is on again here, so printing alone has to force the point by point drawing.
    set_printing(1);
    paint(1000);
    EXPECT_EQ(polyline_sizes(dc), want);
}

TEST_F(TraceTest, RunsLeaveTheRemainderForALastPolylineStartingWhereTheRunsEnded) {
    const struct {
        int n;
        std::vector<int> sizes;
    } cases[] = {{100, {100}}, {256, {256}}, {257, {256, 2}}, {600, {256, 257, 89}}};
    for (const auto& c : cases) {
        load(ramp(c.n));
        paint(1000);
        EXPECT_EQ(polyline_sizes(dc), c.sizes) << c.n;
        const std::vector<dc_record> lines = records(dc, dc_op::polyline);
        for (size_t i = 1; i < lines.size(); ++i)
            EXPECT_EQ(lines[i].points.front(), lines[i - 1].points.back());
        EXPECT_NEAR(lines.back().points.back().x, 1000, 1) << "the last point lies at the right edge";
    }
}

TEST_F(TraceTest, QuickDisplayColumnsHoldTheExtremesOfTheirPoints) {
    // 10007 points do not divide evenly over 333 columns (30 each leaves 17), so column borders
    // fall unevenly and a point lost at a border could show up.
    const int n = 10007, columns = 333;
    std::vector<float> v = ramp(n);
    v[5000] = 1e6f;
    v[9000] = -1e6f;
    load(v);
    ASSERT_EQ(alloc_quick_display(columns), 1);
    // The columns must be allocated before they are filled; the range is given by its first and
    // last point, both included.
    ASSERT_EQ(fill_quick_display(columns, 0, n - 1, data.data()), 1);
    const quick_display_column* q = get_quick_display();
    // Every point belongs to the column its running position falls in; the extremes of the
    // whole trace survive in some column.
    float top = -1e38f, bottom = 1e38f;
    for (int j = 0; j < columns; ++j) {
        EXPECT_LE(q[j].smallest, q[j].first);
        EXPECT_GE(q[j].largest, q[j].first);
        EXPECT_LE(q[j].smallest, q[j].last);
        EXPECT_GE(q[j].largest, q[j].last);
        top = std::max(top, q[j].largest);
        bottom = std::min(bottom, q[j].smallest);
    }
    EXPECT_EQ(top, 1e6f);
    EXPECT_EQ(bottom, -1e6f);
    EXPECT_EQ(q[0].first, v[0]);
}

TEST_F(TraceTest, NothingIsDrawnWithoutData) {
    paint();
    EXPECT_TRUE(dc.records().empty());
}

TEST_F(TraceTest, EqualValuesGiveAFlatLineOverTheZeroLine) {
    load(std::vector<float>(50, 3.0f));
    show.dc_offset = 10.0f;
    paint();
    // With equal values the range is 0 and cannot scale anything: the value 3 adds no height, and
    // only the offset lifts the line, by 60 pixels.
    const int want = get_plot_height(draw_height) - 60;
    for (const dc_point& p : all_points()) EXPECT_EQ(p.y, want);
}

TEST_F(TraceTest, RealTimeDomainDataInTheBothPartsLayoutFillTheWidthWithTheRealPart) {
    load(ramp(100), ramp(100), 0, 0);
    show.display_layout = LAYOUT_BOTH;
    paint();
    // The imaginary part is loaded but not laid out: 100 points over 1000 pixels step by 10, which
    // puts the last one at 99 * 10 = 990.
    EXPECT_EQ(show.layout_points, 100);
    const std::vector<COLORREF> pens = pen_colours();
    EXPECT_EQ(std::count(pens.begin(), pens.end(), get_imag_color()), 0);
    EXPECT_EQ(all_points().size(), 100u);
    EXPECT_EQ(all_points().back().x, 990);
}

TEST_F(TraceTest, ComplexDataInTheBothPartsLayoutShowTheImaginaryHalfInItsPen) {
    load(ramp(100), std::vector<float>(100, 2.0f));
    show.display_layout = LAYOUT_BOTH;
    paint();
    EXPECT_EQ(show.layout_points, 200);
    const std::vector<dc_record> lines = records(dc, dc_op::polyline);
    ASSERT_EQ(lines.size(), 2u);
    // Both halves share the width: 200 points step by 5 pixels, so the first imaginary point,
    // number 100, starts at 500.
    EXPECT_EQ(lines[1].points.front().x, 500);
    EXPECT_EQ(pen_colours(), (std::vector<COLORREF>{get_real_color(), get_imag_color()}));
}

TEST_F(TraceTest, ZoomRegionInTheImaginaryHalfIsDrawnAcrossTheWidthInTheImaginaryPen) {
    load(ramp(100), std::vector<float>(100, 2.0f));
    show.layout_points = 200;
    show.display_layout = LAYOUT_ZOOM;
    // Layout points from 100 on are the imaginary half, so 120 to 179 are its points 20 to 79, 60
    // in all. The paint must not pull the region back into the 100 real points.
    show.zoom_x0 = 120;
    show.zoom_x1 = 179;
    paint();
    EXPECT_EQ(show.zoom_x0, 120);
    EXPECT_EQ(pen_colours(), std::vector<COLORREF>{get_imag_color()});
    const std::vector<dc_point> points = all_points();
    ASSERT_EQ(points.size(), 60u);
    EXPECT_EQ(points.front().x, 0);
    EXPECT_GT(points.back().x, 970);
}

TEST_F(TraceTest, ShowPointsDrawsSquaresOnlyForTheRealPart) {
    load(ramp(40), ramp(40));
    set_show_points(1);
    paint();
    EXPECT_EQ(records(dc, dc_op::rectangle).size(), 40u);
    EXPECT_TRUE(polyline_sizes(dc).empty());
    show.display_layout = LAYOUT_BOTH;
    paint();
    EXPECT_TRUE(records(dc, dc_op::rectangle).empty());
    EXPECT_FALSE(polyline_sizes(dc).empty());
}

TEST_F(TraceTest, FailedQuickDisplayFallsBackForOnePaint) {
    load(ramp(5000));
    // A limit of 10 makes the allocation for 1000 columns fail. The setting itself stays on, so
    // the next paint tries again.
    set_quick_display_column_limit(10);
    paint(1000);
    EXPECT_EQ(services().box_texts(),
              std::vector<std::string>{"Could not allocate memory for Quick Display bp!\nQuick Display( QD / "
                                       "SD toggle ) turned off (SD)."});
    EXPECT_EQ(polyline_sizes(dc).front(), 256);
    EXPECT_EQ(quick_display, 1);
    set_quick_display_column_limit(1 << 24);
    paint(1000);
    EXPECT_EQ(polyline_sizes(dc).front(), 256 * 1);
    // The first run has 256 points on either path, so the count tells them apart: 1000 columns
    // take 16 polylines, 5000 single points would take 20.
    EXPECT_EQ(polyline_sizes(dc).size(), 16u);
}

TEST_F(TraceTest, ViewSlicesCaptionsNameThePosition) {
    const int n = 20, slices = 8;
    cvmxSlices = alloc_cvmx(slices, n);
    set_arrayed_level(LEVEL_COMPLEX);
    headerA.points[0] = n;
    headerA.points[1] = slices;
    std::snprintf(fileA_name, sizeof fileA_name, "%s", "slices.nmr");
    slice_index = 2;
    show.cvNMRdata = cvmxSlices[slice_index];
    ASSERT_TRUE(view_slices_command(nullptr).ok());
    // Set after the command, so the captions depend on these values alone. Indices count from 0
    // and captions from 1: 2, 4 and 6 read as 3, 5 and 7.
    slice_index = 2, plane_index = 4, cube_index = 6;
    const struct {
        int d2, d3, d4;
        std::vector<std::string> captions;
    } cases[] = {
        {8, 1, 1, {"Slice # 3"}},
        {8, 5, 1, {"Slice # 3", "Plane # 5"}},
        {8, 5, 7, {"D4 or Y Index = 7", "D3 or Z Index = 5", "D2 or X Index = 3"}},
        {1, 1, 1, {}},
    };
    for (const auto& c : cases) {
        // Only the header's dimensions change, and they choose the wording; the trace painted
        // remains the same 20 points of slice 2.
        headerA.points[1] = c.d2, headerA.points[2] = c.d3, headerA.points[3] = c.d4;
        paint();
        EXPECT_EQ(texts(dc), c.captions);
    }
    clear_view_slices();
    // This pointer leads into the slices, so it is cleared before they are freed.
    show.cvNMRdata = nullptr;
    free_arrayed_data();
    fileA_name[0] = '\0';
}

// The running integral is scaled by the magnitude of the real sum, which the paint keeps positive.
TEST_F(TraceTest, IntegralScaleFollowsTheSumOfTheRealParts) {
    set_show_integrals(1);
    const float room = static_cast<float>(draw_height - 5 * line_height);
    struct {
        const char* name;
        std::vector<float> real;
        int offset;
        float sum, scale;
    } cases[] = {
        {"negative data", std::vector<float>(10, -2.0f), 0, 20.0f, room / 20.0f * 0.75f},
        {"ten offset steps double it", std::vector<float>(10, 1.0f), 10, 10.0f, room / 10.0f * 1.5f},
        // Data summing to 0 have nothing to integrate: the scale is 0, not a division by zero.
        {"zero sum", {1.0f, -1.0f, 2.0f, -2.0f}, 0, 0.0f, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        show.integral_offset = c.offset;
        load(c.real);
        // The scale is read after the paint because it uses the sum as the paint leaves it: ten
        // points of -2 must count as 20.
        paint();
        EXPECT_EQ(show.real_sum, c.sum);
        EXPECT_FLOAT_EQ(integral_scale(draw_height), c.scale);
    }
    show.integral_offset = 0;
}

}  // namespace
