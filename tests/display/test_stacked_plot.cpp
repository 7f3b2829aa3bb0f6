// The stacked plot: its offsets and SP_Box, entering and leaving it, the pixel of a value, the
// hidden-line segment, and the paint: planes, whitewash, caption-only layout, the abort key and
// slices read from a read-only file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "data/memory.h"
#include "data/slice.h"
#include "data/subroutine_state.h"
#include "display/geometry.h"
#include "display/mapping.h"
#include "display/pens.h"
#include "display/stacked_plot.h"
#include "display/text_metrics.h"
#include "display_2d_fixture.h"
#include "platform/headless.h"

namespace {

using kavo_test::services;

// The lines a piece of the plot drew, as segments in drawing order.
struct segment {
    dc_point from, to;
};

std::vector<segment> segments_of(const std::vector<dc_record>& records) {
    std::vector<segment> out;
    for (const dc_record& r : records)
        if (r.op == dc_op::polyline)
            for (size_t i = 0; i + 1 < r.points.size(); ++i) out.push_back({r.points[i], r.points[i + 1]});
    return out;
}

class StackedPlotTest : public kavo_test::Display2DTest {
   protected:
    void SetUp() override {
        Display2DTest::SetUp();
        set_2D_display(0);
        reset_stacked_plot();
        while (subroutine_depth(-1) > 0) {
        }
    }
    void TearDown() override {
        reset_stacked_plot();
        while (subroutine_depth(-1) > 0) {
        }
        Display2DTest::TearDown();
    }

    void paint(int w, int h) {
        dc.clear();
        draw_stacked_plot(view(), nullptr, dc, w, h);
    }

    // The segments drawn in RealPen: the planes, not the axes.
    std::vector<segment> plane_segments() const {
        log_pen real{};
        get_object(RealPen, &real);
        std::vector<dc_record> drawn;
        bool on = false;
        for (const dc_record& r : dc.records()) {
            if (r.op == dc_op::select_pen) on = r.pen.color == real.color && r.pen.style == real.style;
            if (on && r.op == dc_op::polyline) drawn.push_back(r);
        }
        return segments_of(drawn);
    }
    int plane_polylines() const {
        log_pen real{};
        get_object(RealPen, &real);
        int n = 0;
        bool on = false;
        for (const dc_record& r : dc.records()) {
            if (r.op == dc_op::select_pen) on = r.pen.color == real.color;
            n += on && r.op == dc_op::polyline;
        }
        return n;
    }
};

// ---- Offsets --------------------------------------------------------------------------------------------

TEST_F(StackedPlotTest, OffsetsOutsideTheirRangeStoreZero) {
    struct {
        float x_percent, y;
        float want_x, want_y;
    } cases[] = {
        {10.0f, 1.0f, 0.1f, 1.0f},   {150.0f, 2.5f, 0.0f, 2.5f}, {99.9f, 10.0f, 0.999f, 10.0f},
        {100.0f, 10.5f, 0.0f, 0.0f}, {-1.0f, -2.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 0.0f},
        {NAN, NAN, 0.0f, 0.0f},  // "nan" set by a macro
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x_percent);
        set_SP_x_offset(c.x_percent);
        set_SP_y_offset(c.y);
        EXPECT_FLOAT_EQ(get_SP_x_offset(), c.want_x);
        EXPECT_FLOAT_EQ(get_SP_y_offset(), c.want_y);
    }
}

// The fields show the offsets; a typed value outside its range beeps and is brought inside; OK
// keeps the edited values and Cancel none.
TEST_F(StackedPlotTest, SPBoxHoldsTypedOffsetsInsideTheirRanges) {
    struct {
        const char* script;
        int result;
        float want_x, want_y;
        int beeps;
    } cases[] = {
        {"set 617 \"150\"; click 1", 1, 0.99f, 1.0f, 1},
        {"set 617 \"-5\"; click 1", 1, 0.05f, 1.0f, 1},
        {"set 617 \"25\"; set 618 \"-3\"; click 1", 1, 0.25f, 3.0f, 1},
        {"set 618 \"12\"; click 1", 1, 0.1f, 10.0f, 1},
        {"set 617 \"-500\"; click 1", 1, 0.99f, 1.0f, 2},
        {"set 617 \"40\"; set 618 \"4\"; click 2", 0, 0.1f, 1.0f, 0},
        {"set 617 \"nan\"; set 618 \"nan\"; click 1", 1, 0.0f, 0.0f, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        reset_stacked_plot();
        services().reset();
        std::string error;
        ASSERT_TRUE(headless::script_dialog("SP_Box", c.script, &error)) << error;
        EXPECT_EQ(SP_box_dialog(nullptr), c.result);
        EXPECT_FLOAT_EQ(get_SP_x_offset(), c.want_x);
        EXPECT_FLOAT_EQ(get_SP_y_offset(), c.want_y);
        EXPECT_EQ(services().beeps, c.beeps);
        const dialog_record& box = headless::dialogs().back();
        EXPECT_EQ(box.opened.text(617), "  10.0");
        EXPECT_EQ(box.opened.text(618), "   1.0");
        EXPECT_EQ(box.opened.focus, 617);
        EXPECT_TRUE(box.opened.focus_all_selected);
    }
}

// ---- The sub-routine -----------------------------------------------------------------------------------

TEST_F(StackedPlotTest, EnteringWidensTheUnzoomedSlicesAndLeavingUndoesItOnce) {
    load_plane(8, 6, [](int s, int) { return s == 5 ? 700.0f : 1.0f; });
    show.zoom_y0 = 0;
    show.zoom_y1 = 1;
    show.slices_max = 0.0f;
    EXPECT_EQ(SP_command(nullptr, "SP").result(), 1);
    EXPECT_EQ(is_SP_mode(), 1);
    EXPECT_EQ(is_stacked_plot(), 1);
    EXPECT_EQ(show.zoom_y1, 5);
    EXPECT_STREQ(subroutine_title, "Stacked Plot");
    EXPECT_EQ(services().menus.back(), MODE_MENU_SP);
    EXPECT_EQ(subroutine_depth(0), 1);
    EXPECT_EQ(services().exit_all_subroutines_calls, 0) << "other sub-routines stay on";

    EXPECT_TRUE(SP_command(nullptr, "SP").ok());
    EXPECT_EQ(subroutine_depth(0), 1) << "entering again changes nothing";

    leave_SP(nullptr);
    EXPECT_EQ(is_SP_mode(), 0);
    EXPECT_STREQ(subroutine_title, base_title);
    EXPECT_EQ(services().menus.back(), -1);
    EXPECT_EQ(subroutine_depth(0), 0);
    EXPECT_EQ(show.slices_max, 700.0f) << "the tallest slice is found again";
    const size_t menus = services().menus.size();
    leave_SP(nullptr);
    EXPECT_EQ(services().menus.size(), menus) << "leaving when off does nothing";

    show.zoom_y0 = 2;
    show.zoom_y1 = 3;
    enter_SP(nullptr);
    EXPECT_EQ(show.zoom_y1, 3) << "a zoomed range stays";
}

// ---- Pixels and the hidden-line segment
// --------------------------------------------------------------------

TEST_F(StackedPlotTest, AValueFarOffThePlaneIsDrawnAtTheWindowEdge) {
    struct {
        float value, scale;
        int want;
    } cases[] = {
        {10.0f, 2.0f, 380}, {-10.0f, 2.0f, 420},   {0.0f, 5.0f, 400},      {5000.0f, 2.0f, 0},
        {1e30f, 1.0f, 0},   {-5000.0f, 2.0f, 600}, {4999.5f, 2.0f, -9599}, {-4999.5f, 2.0f, 10399},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(SP_plane_ypixel(c.value, c.scale, 450, 50, 0, 600), c.want);
    }
}

// A horizon of 11 columns with a skyline at y 100: the polylines a segment draws and the skyline
// after it.
TEST_F(StackedPlotTest, ASegmentShowsOnlyAboveTheSkyline) {
    using line = std::vector<dc_point>;
    struct {
        const char* name;
        int x0, y0, x1, y1;
        std::vector<line> drawn;
        std::vector<int> horizon;  // columns 0..4 after the segment
    } cases[] = {
        {"entirely below", 0, 150, 4, 120, {}, {100, 100, 100, 100, 100}},
        {"entirely above",
         0,
         50,
         4,
         90,
         {{{0, 50}, {1, 60}, {2, 70}, {3, 80}, {4, 90}}},
         {50, 60, 70, 80, 90}},
        {"rising through", 0, 140, 4, 60, {{{2, 100}, {3, 80}, {4, 60}}}, {100, 100, 100, 80, 60}},
        {"falling through", 0, 60, 4, 140, {{{0, 60}, {1, 80}}}, {60, 80, 100, 100, 100}},
        {"vertical, both above", 2, 90, 2, 40, {{{2, 90}, {2, 40}}}, {100, 100, 40, 100, 100}},
        {"vertical, both below", 2, 130, 2, 110, {}, {100, 100, 100, 100, 100}},
        {"vertical, rising out", 2, 130, 2, 70, {{{2, 100}, {2, 70}}}, {100, 100, 70, 100, 100}},
        {"vertical, falling in", 2, 70, 2, 130, {{{2, 70}, {2, 100}}}, {100, 100, 70, 100, 100}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<int> horizon(11, 100);
        dc.clear();
        {
            SP_pen pen(dc);
            pen.move_to(c.x0, c.y0);
            draw_SP_segment(pen, c.x0, c.y0, c.x1, c.y1, horizon);
            EXPECT_EQ(pen.position(), (dc_point{c.x1, c.y1}));
        }
        std::vector<line> drawn;
        for (const dc_record& r : records(dc, dc_op::polyline)) drawn.push_back(r.points);
        EXPECT_EQ(drawn, c.drawn);
        EXPECT_EQ(std::vector<int>(horizon.begin(), horizon.begin() + 5), c.horizon);
    }
}

// Many points in one pixel column draw what the column's extremes draw: the pen keeps at most
// four of them (entry, extremes, last), so a trace costs what its width does.
TEST_F(StackedPlotTest, PointsSharingAPixelColumnFoldToItsExtremes) {
    using line = std::vector<dc_point>;
    struct {
        const char* name;
        line points;  // the first is moved to, the others lined to
        line drawn;
    } cases[] = {
        {"rising in one column", {{0, 10}, {0, 12}, {0, 15}, {0, 20}}, {{0, 10}, {0, 20}}},
        {"falling in one column", {{0, 20}, {0, 15}, {0, 10}, {0, 5}}, {{0, 20}, {0, 5}}},
        {"zigzag in one column", {{0, 10}, {0, 30}, {0, 0}, {0, 15}}, {{0, 10}, {0, 0}, {0, 30}, {0, 15}}},
        {"one point a column", {{0, 10}, {1, 30}, {2, 0}}, {{0, 10}, {1, 30}, {2, 0}}},
        {"two columns",
         {{0, 10}, {0, 30}, {0, 0}, {1, 5}, {1, 25}, {1, 12}},
         {{0, 10}, {0, 30}, {0, 0}, {1, 5}, {1, 25}, {1, 12}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dc.clear();
        {
            SP_pen pen(dc);
            pen.move_to(c.points[0].x, c.points[0].y);
            for (size_t i = 1; i < c.points.size(); ++i) pen.line_to(c.points[i].x, c.points[i].y);
            EXPECT_EQ(pen.position(), c.points.back());
        }
        const std::vector<dc_record> polylines = records(dc, dc_op::polyline);
        ASSERT_EQ(polylines.size(), 1u);
        EXPECT_EQ(polylines[0].points, c.drawn);
    }
    dc.clear();
    {
        SP_pen pen(dc);
        pen.move_to(0, 0);
        for (int k = 1; k < 100000; ++k) pen.line_to(k / 1000, (k * 7919) % 401);
    }
    const std::vector<dc_record> polylines = records(dc, dc_op::polyline);
    ASSERT_EQ(polylines.size(), 1u);
    EXPECT_LE(polylines[0].points.size(), 4u * 100) << "100000 points over 100 columns";
}

// ---- The paint ------------------------------------------------------------------------------------------

// One segment per point step on a plot where planes lie on each other: a plane lower than the
// front one is hidden whole; a back peak shows only where it rises above the front.
TEST_F(StackedPlotTest, TheWhitewashHidesWhatLiesBehindTheFrontPlane) {
    const int w = 200, h = 400;
    set_SP_x_offset(0.0f);
    set_SP_y_offset(0.0f);
    const auto peak = [](int k) {
        return 10.0f + std::max(0.0f, 80.0f - 2.0f * static_cast<float>(std::abs(k - 100)));
    };

    load_plane(w + 1, 2, [](int s, int) { return s == 0 ? 50.0f : 10.0f; });
    set_SP_whitewash(1);
    paint(w, h);
    const std::vector<segment> front = plane_segments();
    EXPECT_EQ(plane_polylines(), 1) << "the back plane draws nothing";
    ASSERT_EQ(front.size(), static_cast<size_t>(w - 1)) << "the last point is not joined";
    const int front_y = front[0].from.y;
    set_SP_whitewash(0);
    paint(w, h);
    EXPECT_EQ(plane_segments().size(), 2u * (w - 1)) << "without whitewash both planes are drawn";

    load_plane(w + 1, 2, [&](int s, int k) { return s == 0 ? 50.0f : peak(k); });
    set_SP_whitewash(1);
    paint(w, h);
    const std::vector<segment> all = plane_segments();
    ASSERT_GT(all.size(), front.size());
    int left = w, right = 0;
    for (size_t i = front.size(); i < all.size(); ++i) {
        for (const dc_point& p : {all[i].from, all[i].to}) {
            left = std::min(left, p.x);
            right = std::max(right, p.x);
            EXPECT_LE(p.y, front_y) << "at x " << p.x;
        }
    }
    EXPECT_GE(left, 79) << "the peak crosses the skyline at point 80";
    EXPECT_LE(right, 121);
    EXPECT_LE(left, 82);
    EXPECT_GE(right, 118);
}

// The planes step right and up by the offsets; the axes belong to the front plane.
TEST_F(StackedPlotTest, EachPlaneStepsRightAndUp) {
    const int w = 400, h = 300;
    load_plane(11, 5, [](int, int) { return 0.0f; });
    set_SP_x_offset(20.0f);
    set_SP_y_offset(2.0f);
    paint(w, h);
    const int p = get_plot_height(h);
    const int d = scale_percent(h, show.dc_offset);
    const std::vector<segment> segs = plane_segments();
    ASSERT_EQ(segs.size(), 5u * 9u);
    for (int s = 0; s < 5; ++s) {
        SCOPED_TRACE(s);
        const segment& first = segs[static_cast<size_t>(s) * 9];
        EXPECT_EQ(first.from.x, static_cast<int>(static_cast<float>(s) * 80.0f / 4.0f));
        const float base =
            static_cast<float>(p) - static_cast<float>(s) * (static_cast<float>(p / 2) / 5.0f * 2.0f);
        EXPECT_NEAR(first.from.y, static_cast<int>(base) - d, 1);
        EXPECT_EQ(segs[static_cast<size_t>(s) * 9 + 8].to.x - first.from.x, static_cast<int>(9.0f * 32.0f))
            << "x step 320 / 10 within a plane";
    }

    // One slice: a single trace, shifted by nothing.
    load_plane(11, 1, [](int, int) { return 0.0f; });
    set_arrayed_level(LEVEL_NONE);
    show.cvNMRdata = cvmxSlices[0];
    paint(w, h);
    EXPECT_EQ(plane_segments().size(), 9u);
    EXPECT_EQ(plane_segments()[0].from.x, 0);
    set_arrayed_level(LEVEL_COMPLEX);
}

// With real and imaginary side by side only the caption is drawn; a value far above its plane is
// drawn at the top edge.
TEST_F(StackedPlotTest, LayoutZeroDrawsOnlyTheCaptionAndFarValuesMeetTheEdge) {
    load_plane(16, 3, [](int s, int k) { return s == 1 && k == 5 ? 1e9f : 0.0f; });
    show.slices_max = 100.0f;
    show.display_layout = LAYOUT_BOTH;
    set_arrayed_level(LEVEL_4D);
    plane_index = 2;
    cube_index = 1;
    paint(500, 400);
    EXPECT_EQ(texts(dc), (std::vector<std::string>{"Y or D4 = 2 ", "Z or D3 = 3 "}));
    EXPECT_TRUE(records(dc, dc_op::polyline).empty());
    EXPECT_TRUE(records(dc, dc_op::line_to).empty());
    plane_index = cube_index = 0;
    set_arrayed_level(LEVEL_COMPLEX);

    show.display_layout = LAYOUT_REAL;
    paint(500, 400);
    int top = 0;
    for (const segment& s : plane_segments()) top += (s.from.y == 0) + (s.to.y == 0);
    EXPECT_EQ(top, 2) << "point 5 of slice 2, reached and left";
}

// Q between planes stops the planes, not the axes; a zoom region is put in order and the planes
// keep to the data.
TEST_F(StackedPlotTest, TheAbortKeyStopsBetweenPlanesAndAZoomIsHeldToTheData) {
    load_plane(16, 4, [](int, int) { return 0.0f; });
    services().abort_polls_until_abort = 2;  // the paint's own poll, then the first plane's
    paint(500, 400);
    EXPECT_EQ(plane_polylines(), 1);
    EXPECT_FALSE(texts(dc).empty()) << "the axis labels";

    services().abort_polls_until_abort = -1;
    show.display_layout = LAYOUT_ZOOM;
    show.zoom_x0 = 40, show.zoom_x1 = 4;
    show.zoom_y0 = 2, show.zoom_y1 = 90;
    paint(500, 400);
    EXPECT_EQ(plane_polylines(), 2) << "slices 2..3";
    EXPECT_EQ(plane_segments().size(), 2u * 10u) << "points 4..15, the last not joined";
    EXPECT_EQ(std::vector<int>({show.zoom_x0, show.zoom_x1, show.zoom_y0, show.zoom_y1}),
              std::vector<int>({4, 15, 2, 3}));

    // The zoom layout numbers the points of both halves: a region in the imaginary half stays,
    // and the planes read no point past the slice.
    show.layout_points = 32;
    show.zoom_x0 = 10, show.zoom_x1 = 30;
    paint(500, 400);
    EXPECT_EQ(show.zoom_x1, 30);
    EXPECT_EQ(plane_segments().size(), 2u * 4u) << "points 10..15, the last not joined";
}

// At level 0 the slices come from File A, which may be read-only, and the current slice in memory
// is left alone; a file that cannot be opened leaves only the axes.
TEST_F(StackedPlotTest, SlicesAreReadFromAReadOnlyFileAndAMissingFileLeavesTheAxes) {
    load_plane(16, 5, [](int s, int k) { return static_cast<float>(s * k); });
    ASSERT_NO_FATAL_FAILURE(reread_plane_read_only("stack.nmr"));
    show.cvNMRdata[3] = fcomplex(-1.0f, 0.0f);  // unsaved work in the current slice
    const long current = slice_index;
    {
        const kavo_test::plain_user_files as_a_user;
        paint(500, 400);
    }
    EXPECT_TRUE(services().boxes.empty());
    EXPECT_EQ(plane_polylines(), 5);
    EXPECT_EQ(show.cvNMRdata[3].real(), -1.0f);
    EXPECT_EQ(slice_index, current);

    std::snprintf(fileA_name, PATH_SIZE, "%s", path("gone.nmr").c_str());
    paint(500, 400);
    EXPECT_EQ(services().box_texts(),
              std::vector<std::string>{"Could not open file " + path("gone.nmr") + " for the stacked plot."});
    EXPECT_EQ(plane_polylines(), 0);
    EXPECT_FALSE(texts(dc).empty()) << "the axes are still drawn";
}

}  // namespace
