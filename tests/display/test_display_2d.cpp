// The 2D display: entering and leaving it, the plot rectangle, the intensity map in its cell and
// pixel forms, the contour lines, the abort key, reading slices from disk and the slice trace.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "analysis/settings.h"
#include "data/file.h"
#include "data/memory.h"
#include "data/services.h"
#include "data/slice.h"
#include "data/subroutine_state.h"
#include "display/axes.h"
#include "display/contours.h"
#include "display/display_2d.h"
#include "display/ip_levels.h"
#include "display_2d_fixture.h"
#include "display_fixture.h"
#include "platform/dc_devices.h"
#include "platform/window.h"

namespace {

using kavo_test::DisplayTest;
using kavo_test::services;

constexpr COLORREF NO_COLOUR = CLR_INVALID;

using kavo_test::Display2DTest;

// ---- Entering and leaving --------------------------------------------------------------------------

TEST_F(Display2DTest, OnlyASetOfTwoOrMoreSlicesEntersAndTheModeIsKept) {
    set_2D_display(0);
    load_plane(8, 1, [](int, int) { return 0.0f; });
    set_2D_contour_mode(1);
    EXPECT_FALSE(enter_2D_display(nullptr).ok());
    EXPECT_EQ(is_2D_display(), 0);
    ASSERT_EQ(services().boxes.size(), 1u);
    EXPECT_EQ(services().boxes[0].text, "Not a 2D file");
    EXPECT_EQ(services().beeps, 1);
    EXPECT_EQ(services().exit_all_subroutines_calls, 0);

    services().reset();
    load_plane(8, 2, [](int, int) { return 0.0f; });
    EXPECT_TRUE(enter_2D_display(nullptr).ok());
    EXPECT_EQ(is_2D_display(), 1);
    EXPECT_STREQ(subroutine_title, "2D Display");
    EXPECT_EQ(services().menus, std::vector<int>{MODE_MENU_IP});
    EXPECT_EQ(services().exit_all_subroutines_calls, 1);
    EXPECT_EQ(get_2D_contour_mode(), 1);
    EXPECT_TRUE(services().boxes.empty());

    leave_2D_display(nullptr);
    EXPECT_EQ(is_2D_display(), 0);
    EXPECT_EQ(get_2D_contour_mode(), 0);
    EXPECT_STREQ(subroutine_title, base_title);
    EXPECT_EQ(services().menus.back(), -1);
}

// ---- The plot rectangle ------------------------------------------------------------------------------

TEST_F(Display2DTest, PrintingWithSquare2DMakesThePlotSquareAboutItsCentre) {
    struct {
        const char* name;
        int printing, square, w, h;
        dc_rect want;
    } cases[] = {
        {"wide page", 1, 1, 600, 400, {100, 0, 500, 400}},
        {"tall page", 1, 1, 400, 600, {0, 100, 400, 500}},
        {"odd difference", 1, 1, 401, 400, {0, 0, 401, 400}},
        {"square off", 1, 0, 600, 400, {0, 0, 600, 400}},
        {"on the screen", 0, 1, 600, 400, {0, 0, 600, 400}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        set_printing(c.printing);
        set_square_2D(c.square);
        EXPECT_EQ(layout_2D_plot_rect(c.w, c.h + 4 * line_height), c.want);
    }
    set_printing(0);
    set_left_2D_margin(0.2f);
    set_right_2D_margin(0.1f);
    set_top_2D_margin(0.25f);
    set_bottom_2D_margin(0.5f);
    EXPECT_EQ(layout_2D_plot_rect(1000, 400 + 4 * line_height), (dc_rect{200, 100, 900, 200}));
}

// ---- Levels of the intensity map -----------------------------------------------------------------------

// With the slices' range 200 and MH 20 the levels lie at 40, 80, 160, 320 ... (20 %, 40 %, 80 %
// ... of the range); each point gets the colour of the highest level it reaches.
TEST_F(Display2DTest, EachValueIsPaintedInItsLevelsColourInBothForms) {
    struct {
        const char* name;
        float value;
        int sign, levels;
        COLORREF want;
    } cases[] = {
        {"50 %: level 2", 100.0f, 0, 11, RGB(128, 128, 128)},
        {"-90 %: level -3", -180.0f, 0, 11, RGB(192, 0, 0)},
        {"on the first threshold", 40.0f, 0, 11, RGB(192, 192, 192)},
        {"on the first negative threshold", -40.0f, 0, 11, RGB(64, 0, 0)},
        {"below the first level", 39.0f, 0, 11, NO_COLOUR},
        {"far above: black", 2000.0f, 0, 11, RGB(0, 0, 0)},
        {"three levels only", 2000.0f, 0, 4, RGB(64, 64, 64)},
        {"negative only hides positives", 100.0f, -1, 11, NO_COLOUR},
        {"negative only keeps negatives", -180.0f, -1, 11, RGB(192, 0, 0)},
        {"positive only hides negatives", -180.0f, 1, 11, NO_COLOUR},
    };
    struct {
        const char* name;
        int points, slices;
    } forms[] = {{"cells", 3, 3}, {"pixels", 300, 2}};
    for (const auto& form : forms) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(form.name) + ": " + c.name);
            set_contour_sign(c.sign);
            set_color_level_count(c.levels);
            load_plane(form.points, form.slices, [&](int, int) { return c.value; });
            show.slices_min = -100.0f, show.slices_max = 100.0f;
            paint(100, 50);
            std::set<COLORREF> used;
            for (const auto& [at, colour] : painted(dc)) used.insert(colour);
            if (c.want == NO_COLOUR) {
                EXPECT_TRUE(used.empty());
            } else {
                EXPECT_EQ(used, std::set<COLORREF>{c.want});
            }
        }
    }
}

TEST_F(Display2DTest, MorePointsThanPixelsTakeOnePointPerPixel) {
    // Only every tenth point is high: a 100-pixel row of 1000 points must land on each of them.
    load_plane(1000, 2, [](int, int k) { return k % 10 == 0 ? 100.0f : 0.0f; });
    paint(100, 20);
    const auto pixels = painted(dc);
    EXPECT_EQ(pixels.size(), 100u * 20u);
    EXPECT_EQ(pixels.begin()->first, std::make_pair(0, 1)) << "rows from the bottom up to one below the top";
    EXPECT_EQ(pixels.rbegin()->first, std::make_pair(99, 20));
    // The ten pixel rows that show one slice go as one band, its one colour as one run.
    EXPECT_EQ(records(dc, dc_op::fill_rect).size(), 2u);
    EXPECT_TRUE(records(dc, dc_op::set_pixel).empty());
}

// On paper or in a recorded picture the plot has many more pixel rows than a wide plane of a
// pseudo-2D series has slices: the rows that show one slice are one band, and each band as many
// runs as its colour changes, however tall the plot.
TEST_F(Display2DTest, ABandOfPixelRowsShowsOneSliceWithOneRunPerColour) {
    load_plane(400, 4, [](int s, int k) { return k < 100 * (s + 1) ? 100.0f : 0.0f; });
    for (const int h : {64, 1024}) {
        SCOPED_TRACE(h);
        paint(200, h);
        const auto runs = records(dc, dc_op::fill_rect);
        ASSERT_EQ(runs.size(), 4u) << "one run of the level's colour for each slice";
        for (size_t s = 0; s < runs.size(); ++s) {
            EXPECT_EQ(runs[s].args[2] - runs[s].args[0], 50 * static_cast<int>(s + 1));
            EXPECT_EQ(runs[s].args[3] - runs[s].args[1], h / 4);
        }
        EXPECT_EQ(painted(dc).size(), static_cast<size_t>((50 + 100 + 150 + 200) * h / 4));
    }
}

TEST_F(Display2DTest, FewerDataThanPixelsFillOneRectangleForEachCell) {
    load_plane(50, 50, [](int, int) { return 100.0f; });
    paint(100, 100);
    const std::vector<dc_record> cells = records(dc, dc_op::fill_rect);
    ASSERT_EQ(cells.size(), 49u * 49u);
    long area = 0;
    int left = 100, right = 0, top = 100, bottom = 0;
    for (const dc_record& r : cells) {
        area += long(r.args[2] - r.args[0]) * (r.args[3] - r.args[1]);
        left = std::min(left, r.args[0]), top = std::min(top, r.args[1]);
        right = std::max(right, r.args[2]), bottom = std::max(bottom, r.args[3]);
    }
    EXPECT_EQ(area, 100 * 100) << "the cells tile the plot without gaps or overlaps";
    EXPECT_EQ((dc_rect{left, top, right, bottom}), (dc_rect{0, 0, 100, 100}));
}

// ---- Contour lines ---------------------------------------------------------------------------------------

class ContourTest : public Display2DTest {
   protected:
    // A grid of rows x points nodes, `spacing` pixels apart, row 0 at the bottom.
    std::vector<contour_node> grid(int points, int rows, float spacing,
                                   const std::function<float(int j, int k)>& value) {
        std::vector<contour_node> g;
        for (int j = 0; j < rows; ++j)
            for (int k = 0; k < points; ++k)
                g.push_back({k * spacing, (rows - 1 - j) * spacing, value(j, k)});
        return g;
    }
    void draw(const std::vector<contour_node>& g, int points, int rows, std::vector<float> thresholds,
              int sign = 0) {
        threshold = std::move(thresholds);
        threshold.insert(threshold.begin(), 0.0f);
        colour.assign(threshold.size(), RGB(0, 0, 255));
        colour_minus.assign(threshold.size(), RGB(255, 0, 0));
        dc.clear();
        draw_contours(dc, g.data(), points, rows,
                      contour_levels{int(threshold.size()), sign, threshold.data(), colour.data(),
                                     colour_minus.data(), nullptr, nullptr});
    }
    // The drawn segments, as (start, end).
    std::vector<std::pair<dc_point, dc_point>> segments() const {
        std::vector<std::pair<dc_point, dc_point>> out;
        dc_point at;
        for (const dc_record& r : dc.records()) {
            if (r.op == dc_op::move_to) at = {r.args[0], r.args[1]};
            if (r.op == dc_op::line_to) {
                out.push_back({at, {r.args[0], r.args[1]}});
                at = {r.args[0], r.args[1]};
            }
        }
        return out;
    }
    std::vector<float> threshold;
    std::vector<COLORREF> colour, colour_minus;
};

TEST_F(ContourTest, ACellOnTheThresholdDrawsNothingAndOneHighCornerOneSegment) {
    draw(grid(2, 2, 20, [](int, int) { return 5.0f; }), 2, 2, {5.0f});
    EXPECT_TRUE(dc.records().empty());

    // Corner A (bottom left) alone above 5: the line cuts the bottom and the left edge.
    draw(grid(2, 2, 20, [](int j, int k) { return j == 0 && k == 0 ? 10.0f : 0.0f; }), 2, 2, {5.0f});
    ASSERT_EQ(segments().size(), 1u);
    EXPECT_EQ(segments()[0].first, (dc_point{10, 20}));
    EXPECT_EQ(segments()[0].second, (dc_point{0, 10}));
    EXPECT_EQ(records(dc, dc_op::set_pixel).size(), 1u) << "the end pixel the line leaves out";
}

// Two slices make one row of cells; a level between the rows runs across it as one joined line
// through the left edge, the diagonal and the right edge of every cell.
TEST_F(ContourTest, ALevelAcrossOneRowOfCellsIsOneJoinedLine) {
    draw(grid(5, 2, 10, [](int j, int) { return j == 0 ? 0.0f : 10.0f; }), 5, 2, {3.0f});
    // The level lies 70 % of the way down from the upper row (10) to the lower (0).
    std::vector<std::pair<int, int>> spans;
    for (const auto& [a, b] : segments()) {
        EXPECT_EQ(a.y, 7);
        EXPECT_EQ(b.y, 7);
        spans.push_back({std::min(a.x, b.x), std::max(a.x, b.x)});
    }
    ASSERT_EQ(spans.size(), 8u) << "one segment for each of the eight triangles";
    std::sort(spans.begin(), spans.end());
    EXPECT_EQ(spans.front().first, 0);
    EXPECT_EQ(spans.back().second, 40);
    for (size_t i = 1; i < spans.size(); ++i)
        EXPECT_EQ(spans[i].first, spans[i - 1].second) << "gap at " << i;
}

// Inside the grid every crossing is shared by the two triangles on either side of its edge, so
// every end of a segment away from the border is the end of an even number of segments.
TEST_F(ContourTest, LinesInsideTheGridHaveNoLooseEnds) {
    const auto bump = [](int j, int k) {
        const auto g = [&](float cj, float ck, float w) {
            return std::exp(-((j - cj) * (j - cj) + (k - ck) * (k - ck)) / w);
        };
        return 100.0f * g(6.3f, 5.2f, 8.0f) - 70.0f * g(2.6f, 9.1f, 3.0f) + 0.37f * float(k);
    };
    const int n = 13;
    draw(grid(n, n, 17, bump), n, n, {9.7f, 31.3f, 52.9f, 77.1f});
    const auto s = segments();
    ASSERT_GT(s.size(), 40u);
    std::map<std::pair<int, int>, int> degree;
    for (const auto& [a, b] : s) {
        ++degree[{a.x, a.y}];
        ++degree[{b.x, b.y}];
    }
    const int far = (n - 1) * 17;
    for (const auto& [p, d] : degree) {
        if (p.first > 0 && p.first < far && p.second > 0 && p.second < far) {
            EXPECT_EQ(d % 2, 0) << "loose end at " << p.first << "," << p.second;
        }
    }
}

TEST_F(ContourTest, TheContourSignChoosesWhichLevelsAreDrawn) {
    const auto hill_and_pit = [](int j, int k) {
        return j == 1 && k == 1 ? 50.0f : j == 3 && k == 3 ? -50.0f : 0.0f;
    };
    struct {
        int sign;
        std::set<COLORREF> want;
    } cases[] = {{1, {RGB(0, 0, 255)}}, {-1, {RGB(255, 0, 0)}}, {0, {RGB(0, 0, 255), RGB(255, 0, 0)}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sign);
        draw(grid(5, 5, 10, hill_and_pit), 5, 5, {20.0f}, c.sign);
        std::set<COLORREF> used;
        for (const dc_record& r : records(dc, dc_op::set_pixel)) used.insert(COLORREF(r.args[2]));
        EXPECT_EQ(used, c.want);
    }
}

TEST_F(ContourTest, ASegmentEndsInItsPixelAndAPointIsOneDotNotRepeated) {
    reset_contour_dot();
    draw_contour_segment(dc, RGB(1, 2, 3), 0, 0, 5, 5);
    draw_contour_segment(dc, RGB(1, 2, 3), 7, 7, 7, 7);
    draw_contour_segment(dc, RGB(1, 2, 3), 7, 7, 7, 7);
    draw_contour_segment(dc, RGB(1, 2, 3), 8, 8, 8, 8);
    draw_contour_segment(dc, RGB(1, 2, 3), 7, 7, 7, 7);
    const std::vector<std::string> want = {"move_to 0 0",
                                           "line_to 5 5",
                                           "set_pixel 5 5 rgb(1,2,3)",
                                           "set_pixel 7 7 rgb(1,2,3)",
                                           "set_pixel 8 8 rgb(1,2,3)",
                                           "set_pixel 7 7 rgb(1,2,3)"};
    EXPECT_EQ(dc.log(), want);
}

TEST_F(ContourTest, TheContourPlotDrawsOnlyTheLevelsInUse) {
    set_2D_contour_mode(1);
    set_color_level_count(4);
    load_plane(20, 20, [](int s, int k) { return 30.0f * float(s + k); });
    paint(200, 200);
    std::set<COLORREF> used;
    for (const dc_record& r : records(dc, dc_op::set_pixel)) used.insert(COLORREF(r.args[2]));
    EXPECT_EQ(used, (std::set<COLORREF>{RGB(192, 192, 192), RGB(128, 128, 128), RGB(64, 64, 64)}));
}

// The lowest levels in the noise: a ripple that every level up to 16 crosses in every cell, under a
// peak. Drawn from the plot's grid its lines would ink the plot several times over; they come from
// a grid folded until they ink at most half of it, and the peak's own levels are still drawn (plots
// of normal data, drawn from the full grid as before, are in the golden images).
TEST_F(ContourTest, LinesThatWouldInkMostOfThePlotAreDrawnFromACoarserGrid) {
    set_2D_contour_mode(1);
    set_contour_sign(0);
    MH = 0.2f;  // level k at 0.2 % of the range (1140) times 1, 2, 4, ... 512: 2.3 ... 1167
    const auto peak = [](int s, int k) {
        const float d = float((s - 128) * (s - 128) + (k - 128) * (k - 128));
        return 1000.0f * std::exp(-d / 400.0f);
    };
    // The ink of the lines drawn: each segment as long as its longer side, from where the last
    // move or line left the pen.
    const auto ink = [&] {
        long total = 0;
        dc_point at{0, 0};
        for (const dc_record& r : dc.records()) {
            if (r.op != dc_op::move_to && r.op != dc_op::line_to) continue;
            const dc_point to{r.args[0], r.args[1]};
            if (r.op == dc_op::line_to) total += std::max(std::abs(to.x - at.x), std::abs(to.y - at.y));
            at = to;
        }
        return total;
    };
    load_plane(256, 256, [&](int s, int k) { return peak(s, k) + ((s + k) % 2 ? 40.0f : -40.0f); });
    paint(256, 256);
    EXPECT_LE(ink(), 256 * 256 / 2);
    EXPECT_GT(ink(), 0);
    const std::set<COLORREF> top_levels{level_colour(8), level_colour(9)};  // 292 and 584 of 1040
    std::set<COLORREF> used;
    for (const dc_record& r : records(dc, dc_op::set_pixel)) used.insert(COLORREF(r.args[2]));
    for (COLORREF c : top_levels) EXPECT_TRUE(used.count(c)) << "the peak's levels near its top";
}

// ---- Abort key, slices on disk, zoom regions -------------------------------------------------------------

TEST_F(Display2DTest, TheAbortKeyStopsTheMapButNotTheAxes) {
    load_plane(400, 400, [](int, int) { return 100.0f; });
    services().abort_polls_until_abort = 3;  // the paint's own first poll, then two rows
    paint(100, 100);
    EXPECT_EQ(painted(dc).size(), 2u * 100u);
    ASSERT_FALSE(records(dc, dc_op::text_out).empty()) << "the axis labels";

    set_2D_contour_mode(1);
    services().abort_polls_until_abort = 1;
    paint(100, 100);
    EXPECT_TRUE(painted(dc).empty());
    EXPECT_FALSE(records(dc, dc_op::text_out).empty());
}

// At level 0 the slices come from File A (opened for reading only, so a read-only file does)
// into a buffer of the painter's own: the current slice in memory, which may hold unsaved work, is left as it
// was.
TEST_F(Display2DTest, SlicesOnDiskAreDrawnWithoutTouchingTheCurrentSlice) {
    load_plane(16, 6, [](int s, int k) { return s == 4 && k == 9 ? 100.0f : 0.0f; });
    ASSERT_NO_FATAL_FAILURE(reread_plane_read_only("on_disk.nmr"));
    ASSERT_EQ(get_arrayed_level(), LEVEL_NONE);
    show.slices_min = -100.0f, show.slices_max = 100.0f;
    fcomplex* current = show.cvNMRdata;
    current[3] = fcomplex(-7.0f, 0.0f);  // unsaved work
    {
        const kavo_test::plain_user_files as_a_user;
        paint(160, 100);
    }
    const auto cells = records(dc, dc_op::fill_rect);
    ASSERT_EQ(cells.size(), 1u);
    EXPECT_EQ(cells[0].args[0], static_cast<int>(9.0f * (160.0f / 15.0f)));
    EXPECT_EQ(cells[0].args[3], 100 - 4 * 100 / 5);
    EXPECT_EQ(show.cvNMRdata, current);
    EXPECT_EQ(current[3], fcomplex(-7.0f, 0.0f));
    EXPECT_TRUE(services().boxes.empty());

    std::snprintf(fileA_name, PATH_SIZE, "%s", path("gone.nmr").c_str());
    paint(160, 100);
    ASSERT_EQ(services().boxes.size(), 1u);
    EXPECT_EQ(services().boxes[0].text, "Could not open file " + path("gone.nmr") + " in IP.CPP");
    EXPECT_TRUE(records(dc, dc_op::fill_rect).empty());
    EXPECT_FALSE(records(dc, dc_op::text_out).empty()) << "the axes are still drawn";
}

// After any change of the data the levels are shares of the data's own extremes, found over every
// slice before the map is drawn, whatever the program held before (here a set a thousand times
// taller). At level 0 the unsaved current slice counts as it is in memory and stays as it is.
TEST_F(Display2DTest, TheFirstPaintAfterAChangeTakesTheSlicesOwnExtremes) {
    for (const bool on_disk : {false, true}) {
        SCOPED_TRACE(on_disk ? "level 0" : "level 1");
        load_plane(16, 6, [](int s, int k) {
            return s == 4 && k == 9 ? 100.0f : (s == 2 && k == 3 ? -40.0f : 0.0f);
        });
        if (on_disk) {
            ASSERT_NO_FATAL_FAILURE(reread_plane_read_only("extremes.nmr"));
        }
        fcomplex* current = show.cvNMRdata;
        if (on_disk) current[5] = fcomplex(-50.0f, 0.0f);  // unsaved work in slice 0
        show.slices_max = 1e5f, show.slices_min = -1e5f;
        redraw_after_command(nullptr);
        paint(160, 100);
        EXPECT_EQ(show.slices_max, 100.0f);
        EXPECT_EQ(show.slices_max_slice, 4);
        EXPECT_EQ(show.slices_min, on_disk ? -50.0f : -40.0f);
        EXPECT_EQ(show.slices_min_slice, on_disk ? 0 : 2);
        // The map shows the slices as the file holds them.
        EXPECT_EQ(records(dc, dc_op::fill_rect).size(), 2u) << "each value above a level";
        EXPECT_EQ(show.cvNMRdata, current);
        if (on_disk) {
            EXPECT_EQ(current[5], fcomplex(-50.0f, 0.0f));
        }

        // Without a change, a paint does not look again.
        show.slices_max = 1e5f;
        paint(160, 100);
        EXPECT_EQ(show.slices_max, 1e5f);
    }
}

// A zoom region may come reversed or reaching beyond the data (typed in, or read from a file): the
// painters draw the part that lies in the data and leave the stored region alone.
TEST_F(Display2DTest, AZoomRegionBeyondTheDataIsHeldToItWhenPainting) {
    load_plane(8, 4, [](int, int) { return 100.0f; });
    show.display_layout = LAYOUT_ZOOM;
    show.zoom_x0 = 20, show.zoom_x1 = -5;
    show.zoom_y0 = 2, show.zoom_y1 = 90;
    for (int mode : {0, 1}) {
        SCOPED_TRACE(mode);
        set_2D_contour_mode(mode);
        paint(100, 100);
    }
    EXPECT_EQ(records(dc, dc_op::fill_rect).size(), 0u) << "a flat plane has no contour lines";
    set_2D_contour_mode(0);
    paint(100, 100);
    EXPECT_EQ(records(dc, dc_op::fill_rect).size(), 7u * 1u) << "points 0..7 by slices 2..3";
    EXPECT_EQ(std::vector<int>({show.zoom_x0, show.zoom_x1, show.zoom_y0, show.zoom_y1}),
              std::vector<int>({20, -5, 2, 90}));
}

// ---- The slice trace --------------------------------------------------------------------------------------

TEST_F(Display2DTest, TheSliceTraceDrawnTwiceAtOneRowLeavesTheWindowAsItWas) {
    HWND window = kavo_test::create_test_window(300, 200);
    ASSERT_NE(window, nullptr);
    load_plane(64, 8, [](int s, int k) { return 90.0f * std::sin(0.3f * float(k + s)); });
    {
        std::unique_ptr<DC> wdc = get_window_dc(window);
        ASSERT_TRUE(wdc);
        set_drawing_mapping(*wdc, draw_width, draw_height);
        paint_2D(view(), window, *wdc, draw_width, draw_height);
    }
    const dc_rect plot = *get_2D_plot_rect();
    ASSERT_FALSE(plot.empty());
    const auto snapshot = [&] {
        std::vector<COLORREF> pixels;
        std::unique_ptr<DC> wdc = get_window_dc(window);
        for (int y = plot.top; y <= plot.bottom; ++y)
            for (int x = plot.left; x <= plot.right; ++x)
                pixels.push_back(wdc->get_pixel(x, y + toolbar_height));
        return pixels;
    };
    const std::vector<COLORREF> before = snapshot();
    set_2D_cursor_state(1);
    const int y = plot.top + plot.height() / 3;
    draw_slice_trace_at(window, y);
    EXPECT_NE(snapshot(), before) << "the trace is drawn";
    EXPECT_EQ(slice_index, ypixel_to_slice(y, plot));
    draw_slice_trace_at(window, y);
    EXPECT_EQ(snapshot(), before) << "and removed again";
    set_2D_cursor_state(0);
    destroy_window(window);
}

}  // namespace
