// The PH view: the preview trace, the pivot line and the phase texts as drawn on a device.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "display/display.h"
#include "display/geometry.h"
#include "display/pens.h"
#include "display_fixture.h"
#include "processing/phase.h"

namespace {

using kavo_test::DisplayTest;

class PHViewTest : public DisplayTest {
   protected:
    void SetUp() override {
        DisplayTest::SetUp();
        set_mouse_scaling_PH(500);
        set_mouse_direction(0);
    }
    void TearDown() override {
        // Leaving ends the mode; with no data there is no phase to apply, so its outcome is not
        // the teardown's to judge.
        if (is_PH_active()) (void)exit_PH(nullptr);
        DisplayTest::TearDown();
    }
    void paint() {
        dc.clear();
        paint_PH(view(), dc, draw_width, draw_height);
    }
    // The polylines with the colour of the pen they were drawn with.
    struct drawn_line {
        std::vector<dc_point> points;
        COLORREF colour;
    };
    std::vector<drawn_line> polylines() const {
        std::vector<drawn_line> out;
        COLORREF pen = 0;
        for (const dc_record& r : dc.records()) {
            if (r.op == dc_op::select_pen) pen = r.pen.color;
            if (r.op == dc_op::polyline) out.push_back({r.points, pen});
        }
        return out;
    }
    // Full-height vertical lines from the top to the zero line: the pivot line, with its pen colour.
    std::vector<std::pair<int, COLORREF>> pivot_lines() const {
        std::vector<std::pair<int, COLORREF>> out;
        const auto& recs = dc.records();
        COLORREF pen = 0;
        for (size_t i = 0; i + 1 < recs.size(); ++i) {
            if (recs[i].op == dc_op::select_pen) pen = recs[i].pen.color;
            const dc_record& a = recs[i];
            const dc_record& b = recs[i + 1];
            if (a.op == dc_op::move_to && b.op == dc_op::line_to && a.args[1] == 0 &&
                b.args[0] == a.args[0] && b.args[1] == get_plot_height(draw_height))
                out.emplace_back(a.args[0], pen);
        }
        return out;
    }
    recording_dc dc;
};

TEST_F(PHViewTest, ALargeSpectrumShowsTheSampledPreviewAndThePivot) {
    load_peak(16384, 8192, 100.0f);
    ASSERT_EQ(enter_PH(nullptr), 4096);
    set_pivot_from_mouse(250);  // point 4096 of 16384
    paint();

    const auto lines = polylines();
    ASSERT_EQ(lines.size(), 1u);
    const auto& trace = lines[0].points;
    ASSERT_EQ(trace.size(), 4096u);
    EXPECT_EQ(lines[0].colour, get_real_color());
    EXPECT_EQ(trace.front().x, 0);
    EXPECT_LT(trace.back().x, draw_width);
    EXPECT_TRUE(std::is_sorted(trace.begin(), trace.end(),
                               [](const dc_point& a, const dc_point& b) { return a.x < b.x; }));
    // The peak (source point 8192) is the 2048th preview point, in the middle of the window.
    const auto top = std::min_element(trace.begin(), trace.end(),
                                      [](const dc_point& a, const dc_point& b) { return a.y < b.y; });
    EXPECT_EQ(top - trace.begin(), 2048);
    EXPECT_EQ(top->x, draw_width / 2);
    EXPECT_LT(top->y, trace.front().y);

    const auto pivots = pivot_lines();
    ASSERT_EQ(pivots.size(), 1u);
    EXPECT_EQ(pivots[0].first, 250);
    EXPECT_EQ(pivots[0].second, get_axis_color());

    const auto shown = texts(dc);
    for (const char* start : {"A = ", "B = ", "C = ", "Pivot pt = "})
        EXPECT_TRUE(std::any_of(shown.begin(), shown.end(), [&](const std::string& t) {
            return t.rfind(start, 0) == 0;
        })) << start;
}

TEST_F(PHViewTest, FlatDataGiveAFlatTrace) {
    for (float level : {0.0f, 5.0f, -3.0f}) {
        SCOPED_TRACE(level);
        load(std::vector<float>(5000, level));
        ASSERT_GT(enter_PH(nullptr), 0);
        paint();
        const auto lines = polylines();
        ASSERT_EQ(lines.size(), 1u);
        const auto& trace = lines[0].points;
        EXPECT_TRUE(std::all_of(trace.begin(), trace.end(),
                                [&](const dc_point& p) { return p.y == trace.front().y; }));
        EXPECT_TRUE(exit_PH(nullptr).ok());
    }
}

TEST_F(PHViewTest, APivotLineNeedsTwoPoints) {
    struct pivot_case {
        int points;
        bool line;
    };
    for (const pivot_case c : {pivot_case{1, false}, pivot_case{2, true}, pivot_case{3, true}}) {
        SCOPED_TRACE(c.points);
        load(std::vector<float>(size_t(c.points), 1.0f));
        ASSERT_GT(enter_PH(nullptr), 0);
        paint();
        EXPECT_EQ(pivot_lines().size(), c.line ? 1u : 0u);
        EXPECT_TRUE(exit_PH(nullptr).ok());
    }
}

TEST_F(PHViewTest, TurningThePhaseWithTheMouseMovesThePreview) {
    // Real peak at preview point 2048, imaginary peak at preview point 1024.
    std::vector<float> real(16384, 0.0f), imag(16384, 0.0f);
    real[8192] = 100.0f;
    imag[4096] = 100.0f;
    load(real, imag);
    ASSERT_EQ(enter_PH(nullptr), 4096);
    paint();
    const auto before = polylines().at(0).points;
    const int base = before[0].y;
    const int peak = before[2048].y;
    ASSERT_LT(peak, base);
    EXPECT_EQ(before[1024].y, base);

    PH_button_down(0, 0, 0);
    PH_mouse_move(nullptr, 180, 0, 0);  // 180 pixels of 0.5 degrees: A turns by 90 degrees
    paint();
    const auto after = polylines().at(0).points;
    EXPECT_NEAR(after[1024].y, peak, 1);
    EXPECT_NEAR(after[2048].y, base, 1);
    PH_button_up();
}

TEST_F(PHViewTest, NoCurrentVectorDrawsNothing) {
    load(std::vector<float>(16, 1.0f));
    ASSERT_GT(enter_PH(nullptr), 0);
    show.cvNMRdata = nullptr;
    paint();
    EXPECT_TRUE(dc.records().empty());
}

}  // namespace
