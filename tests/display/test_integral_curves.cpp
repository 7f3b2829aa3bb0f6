// The integral curves and labels the 1D painter draws, the read-out of the integral cursor, and
// the two scroll bars that scale and lift the curves.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "analysis/integrals.h"
#include "analysis/settings.h"
#include "data/subroutine_state.h"
#include "data/window_state.h"
#include "display/geometry.h"
#include "display/integral_display.h"
#include "display_fixture.h"
#include "platform/scrollbar.h"
#include "platform/window.h"

namespace {

using kavo_test::DisplayTest;

constexpr int PLOT_HEIGHT = 400;

class IntegralCurveTest : public DisplayTest {
   protected:
    void SetUp() override {
        DisplayTest::SetUp();
        reset_integral_state();
        reset_integral_display_state();
        ID_label_position = 1;
        ID_bias = ID_slope = 0;
        full_integrals = 0;
        load(std::vector<float>(100, 1.0f));
    }
    void TearDown() override {
        reset_integral_state();
        reset_integral_display_state();
        ID_label_position = 1;
        ID_active = 0;
        DisplayTest::TearDown();
    }
    static void add(int start, int end, int label_position = 1) {
        ASSERT_EQ(add_integral(), 1);
        integral* r = get_current_integral();
        r->start = start;
        r->end = end;
        r->value = static_cast<float>(end - start + 1);
        r->label_position = label_position;
    }
    // The curves over all 100 points, 10 pixels a point, baseline 400 and the zero lift of the
    // show record; scale 1: each point raises its curve by one pixel.
    void draw(float scale = 1.0f) {
        dc.clear();
        draw_integrals(dc, PLOT_HEIGHT, scale, 10.0f, 0, 100, draw_width, PLOT_HEIGHT);
    }
    std::vector<dc_record> of(dc_op op) const { return records(dc, op); }
    // y of the zero line: the baseline less the lift, less the running sum's start.
    static int zero_line() {
        return PLOT_HEIGHT - PLOT_HEIGHT * show.integral_zero / 100 -
               static_cast<int>(static_cast<float>(line_height) +
                                static_cast<float>(show.integral_zero * line_height) / PLOT_HEIGHT);
    }
    recording_dc dc;
};

// With the list empty one running integral spans what is shown, one line a pixel column at most;
// the pending baseline offset and tilt bend it.
TEST_F(IntegralCurveTest, EmptyListDrawsOneRunningIntegralWithTheBaselineCorrection) {
    struct Case {
        const char* name;
        float bias, slope;
        int last_y;  // above the zero line
    } cases[] = {
        {"plain", 0, 0, 100},
        {"offset", 1.0f, 0, 200},
        // tilt 100 over 100 points adds i at point i: 99 * 100 / 2 more
        {"tilt", 0, 100.0f, 100 + 4950},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ID_bias = c.bias;
        ID_slope = c.slope;
        draw(c.name == std::string("tilt") ? 0.01f : 1.0f);
        const auto moves = of(dc_op::move_to);
        const auto lines = of(dc_op::line_to);
        ASSERT_EQ(moves.size(), 1u);
        EXPECT_EQ(moves[0].args[0], 0);
        ASSERT_EQ(lines.size(), 99u);
        EXPECT_EQ(lines.back().args[0], 990);
        const float scale = c.name == std::string("tilt") ? 0.01f : 1.0f;
        const float expected = static_cast<float>(c.last_y) * scale;
        const int y = lines.back().args[1];
        // The lift and the wrap keep y on the plot; the height above the zero line is the sum.
        EXPECT_NEAR(static_cast<float>(zero_line() - y), expected, 1.0f);
    }
}

// In the mode, the painter scales the running integral of the whole spectrum to end three
// quarters of the plot height (less five text lines) above its zero line.
TEST_F(IntegralCurveTest, PainterScalesTheFullIntegralToThePlot) {
    ID_active = 1;
    draw_spectrum(view(), dc, draw_width, draw_height);
    const auto lines = of(dc_op::line_to);
    ASSERT_FALSE(lines.empty());
    const int y0 = get_plot_height(draw_height);
    const float zero = static_cast<float>(show.integral_zero);
    const int top =
        y0 - draw_height * show.integral_zero / 100 -
        static_cast<int>(static_cast<float>(line_height) +
                         zero * static_cast<float>(line_height) / static_cast<float>(draw_height));
    EXPECT_NEAR(static_cast<float>(top - lines.back().args[1]),
                0.75f * static_cast<float>(y0 - 5 * line_height), 1.5f);
}

// A curve that climbs past the top comes in again from the bottom of the plot; an integral's first
// point, lying above the tool bar, comes down by whole drawing heights.
TEST_F(IntegralCurveTest, CurvesRunningOffTheTopWrapRound) {
    draw(10.0f);  // 1000 pixels over 100 points
    for (const dc_record& r : of(dc_op::line_to)) {
        EXPECT_GE(r.args[1], 0);
        EXPECT_LT(r.args[1], PLOT_HEIGHT);
    }
    add(10, 19);
    const float scale = 1000.0f;
    draw(scale);
    const auto moves = of(dc_op::move_to);
    ASSERT_EQ(moves.size(), 1u);
    const float base =
        static_cast<float>(line_height) + static_cast<float>(show.integral_zero * line_height) / PLOT_HEIGHT;
    const int unwrapped =
        PLOT_HEIGHT - PLOT_HEIGHT * show.integral_zero / 100 - static_cast<int>(base + scale);
    ASSERT_LT(unwrapped, toolbar_height);
    const int y = moves[0].args[1];
    EXPECT_EQ((y - unwrapped) % draw_height, 0);
    EXPECT_GE(y, toolbar_height);
    EXPECT_LT(y - draw_height, toolbar_height);
}

// Each integral is its own curve from its start to its end; its value label stands above the
// middle (TOP), at the curve's end shifted by its own position (END) or under the baseline
// (BOTTOM). An integral from point 0 is left out; without a scale there is no label.
TEST_F(IntegralCurveTest, IntegralsAndTheirLabels) {
    REL_VALUE = 2.0f;
    add(10, 19, 2);
    add(0, 5);
    const int x10 = point_to_xpixel(10, draw_width);
    struct Case {
        const char* name;
        int position;
        int x, y;  // of the label; y -1: the end of the curve plus one line
    } cases[] = {
        {"top", 0, x10 + (x10 + 100 - x10) / 2, 2},
        {"end", 1, x10 + 100, -1},
        {"bottom", 2, x10 + 50, PLOT_HEIGHT + line_height / 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ID_label_position = static_cast<int16_t>(c.position);
        draw();
        const auto moves = of(dc_op::move_to);
        ASSERT_EQ(moves.size(), 1u) << "one curve only";
        EXPECT_EQ(moves[0].args[0], x10);
        const auto lines = of(dc_op::line_to);
        ASSERT_EQ(lines.size(), 9u);
        const auto labels = of(dc_op::text_out);
        ASSERT_EQ(labels.size(), 1u);
        EXPECT_EQ(labels[0].text, "20.00");
        EXPECT_EQ(labels[0].args[0], c.x);
        EXPECT_EQ(labels[0].args[1], c.y < 0 ? lines.back().args[1] + line_height : c.y);
    }
    REL_VALUE = 0.0f;
    draw();
    EXPECT_TRUE(of(dc_op::text_out).empty());
    EXPECT_EQ(of(dc_op::move_to).size(), 1u);
}

// A label position read from a saved list may be any number: far ones put the label far below or
// above the curve's end, without overflowing the pixel arithmetic.
TEST_F(IntegralCurveTest, LabelPositionsFarOffStillDraw) {
    REL_VALUE = 1.0f;
    for (int position : {INT32_MAX, INT32_MIN, 1 << 28, -(1 << 28)}) {
        SCOPED_TRACE(position);
        reset_integral_state();
        REL_VALUE = 1.0f;
        add(10, 19, position);
        draw();
        const auto labels = of(dc_op::text_out);
        ASSERT_EQ(labels.size(), 1u);
        if (position > 0)
            EXPECT_GT(labels[0].args[1], PLOT_HEIGHT);
        else
            EXPECT_LT(labels[0].args[1], 0);
    }
    REL_VALUE = 0.0f;
}

// In the zoom layout only integrals strictly inside the zoom region are drawn: one touching either
// edge is left out, though it stays in the list.
TEST_F(IntegralCurveTest, ZoomRegionBoundsTheIntegralsDrawn) {
    add(20, 30);
    add(40, 50);
    add(50, 60);
    show.display_layout = LAYOUT_ZOOM;
    show.zoom_x0 = 20;
    show.zoom_x1 = 60;
    draw();
    EXPECT_EQ(of(dc_op::move_to).size(), 1u);
}

// While a start is fixed the read-out adds the integral line; once the begun integral is dropped
// (Q) or forgotten (the list cleared, cut or read under it) the read-out is the plain one again.
TEST_F(IntegralCurveTest, ReadoutLosesTheIntegralLineWithTheBegunIntegral) {
    HWND window = kavo_test::create_test_window(draw_width, draw_height);
    // The strip right of the start column, which the start line itself crosses.
    auto readout_at_300 = [&] {
        show_ID_cursor_readout(window, 300);
        std::vector<COLORREF> strip;
        const std::vector<COLORREF> all = kavo_test::window_pixels(window, draw_width, draw_height);
        for (int y = 0; y < draw_height; ++y)
            for (int x = 50; x < draw_width; ++x)
                strip.push_back(all[static_cast<size_t>(y * draw_width + x)]);
        return strip;
    };
    // The first read-out makes the fonts a test before may have released, and with them the line
    // height and capital width that place the box; the plain one is taken after it.
    readout_at_300();
    const std::vector<COLORREF> plain = readout_at_300();
    for (const char* end : {"abandon", "forget"}) {
        SCOPED_TRACE(end);
        cursor_mode = 2;
        begin_integral(window, 5);
        ASSERT_NE(get_integral_list(), nullptr);
        EXPECT_NE(readout_at_300(), plain);
        if (end == std::string("abandon")) {
            abandon_integral();
            EXPECT_EQ(get_integral_list(), nullptr);
        } else {
            clear_integrals();
            forget_begun_integral();
        }
        cursor_mode = 0;
        EXPECT_EQ(readout_at_300(), plain);
    }
    destroy_window(window);
}

// The scale bar shows minus the scale offset: at its top (+100) the curves are 1024 times lower,
// at -100 1024 times higher; the zero bar likewise lifts the zero line.
TEST_F(IntegralCurveTest, ScrollBarsSetTheScaleOffsetAndZeroPosition) {
    HWND window = kavo_test::create_test_window(draw_width, draw_height);
    enter_ID(window);
    create_ID_zero_scroll_bar(window);
    HWND scale_bar = find_child(window, 401);
    HWND zero_bar = find_child(window, 402);
    ASSERT_NE(scale_bar, nullptr);
    ASSERT_NE(zero_bar, nullptr);
    EXPECT_EQ(get_scroll_pos(zero_bar, SCROLL_BAR_CONTROL), -10);
    const float at_0 = integral_scale(PLOT_HEIGHT);
    ASSERT_GT(at_0, 0.0f);
    struct Case {
        unsigned code;
        int position;
        int offset;
    } cases[] = {
        {SCROLL_LINE_DOWN, 0, -1}, {SCROLL_PAGE_DOWN, 0, -11},    {SCROLL_LINE_UP, 0, -10},
        {SCROLL_PAGE_UP, 0, 0},    {SCROLL_THUMB_TRACK, 37, -37}, {SCROLL_THUMB_POSITION, -5, 5},
        {SCROLL_BOTTOM, 0, 0},     {SCROLL_TOP, 0, -100},         {SCROLL_PAGE_DOWN, 0, -100},
        {SCROLL_END, 0, -100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        scroll_ID_scroll_bar(window, make_word_pair(c.code, static_cast<unsigned>(c.position)), 401);
        EXPECT_EQ(show.integral_offset, c.offset);
        EXPECT_EQ(get_scroll_pos(scale_bar, SCROLL_BAR_CONTROL), -c.offset);
    }
    EXPECT_FLOAT_EQ(integral_scale(PLOT_HEIGHT), at_0 / 1024.0f);
    scroll_ID_scroll_bar(window, make_word_pair(SCROLL_THUMB_TRACK, static_cast<unsigned>(-100)), 401);
    EXPECT_FLOAT_EQ(integral_scale(PLOT_HEIGHT), at_0 * 1024.0f);
    scroll_ID_zero_scroll_bar(window, make_word_pair(SCROLL_PAGE_UP, 0), 402);
    EXPECT_EQ(show.integral_zero, 20);
    destroy_ID_zero_scroll_bar();
    EXPECT_EQ(find_child(window, 402), nullptr);
    EXPECT_EQ(is_ID_zero_scroll_bar(), 0);
    exit_ID(window);
    EXPECT_EQ(find_child(window, 401), nullptr);
    destroy_window(window);
}

}  // namespace
