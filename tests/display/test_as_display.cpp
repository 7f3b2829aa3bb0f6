// The add/subtract buffer on the 1D plot: the buffer itself, the difference with the spectrum and
// its clamping, and a zoom region of one point.
#include <gtest/gtest.h>

#include <vector>

#include "analysis/as_buffer.h"
#include "data/subroutine_state.h"
#include "display/as_display.h"
#include "display_fixture.h"

namespace kavo_test {
namespace {

class ASDisplayTest : public DisplayTest {
   protected:
    void SetUp() override {
        DisplayTest::SetUp();
        reset_AS_state();
        std::vector<float> ramp(11);
        for (int i = 0; i < 11; ++i) ramp[i] = float(i);
        load(ramp);
        ASSERT_TRUE(load_AS_buffer(nullptr).ok());
        set_dual_display(1);
    }
    void TearDown() override {
        reset_AS_state();
        DisplayTest::TearDown();
    }
};

TEST_F(ASDisplayTest, BufferModeDrawsEveryVisiblePoint) {
    recording_dc dc;
    draw_AS_buffer(view(), dc, draw_width, draw_height);
    int points = 0;
    for (int n : polyline_sizes(dc)) points += n;
    EXPECT_GE(points, 11);
    EXPECT_TRUE(texts(dc).empty()) << "the read-outs belong to the mode";
}

// The last visible buffer point is left out; a difference too large for the drawing goes to its
// edge, except on the first point, which has a wider range.
TEST_F(ASDisplayTest, DifferenceModeStopsBeforeTheLastPointAndClamps) {
    set_AS_difference_mode(1);
    set_AS_multiplier(0.0f);
    set_fixed_scale();  // the range of the ramp, 10
    // Some 50 pixels a unit: 5000 lies between the two limits.
    data[0] = fcomplex(5000.0f, 0.0f);
    data[1] = fcomplex(5000.0f, 0.0f);
    data[2] = fcomplex(-5000.0f, 0.0f);
    recording_dc dc;
    draw_AS_buffer(view(), dc, draw_width, draw_height);
    clear_fixed_scale();
    const auto moves = records(dc, dc_op::move_to);
    const auto lines = records(dc, dc_op::line_to);
    ASSERT_EQ(moves.size(), 1u);
    ASSERT_EQ(lines.size(), 9u);
    EXPECT_NE(moves[0].args[1], 0);
    EXPECT_EQ(lines[0].args[1], 0);
    EXPECT_EQ(lines[1].args[1], draw_height);
}

TEST_F(ASDisplayTest, AZoomRegionOfOnePointDrawsNothing) {
    show.display_layout = 3;
    show.zoom_x0 = show.zoom_x1 = 5;
    recording_dc dc;
    draw_AS_buffer(view(), dc, draw_width, draw_height);
    EXPECT_TRUE(polyline_sizes(dc).empty());
    EXPECT_TRUE(records(dc, dc_op::line_to).empty());
}

TEST_F(ASDisplayTest, InTheModeTheOffsetAndTheModeAreWritten) {
    AS_active = 1;
    set_AS_offset(2);
    recording_dc dc;
    draw_AS_buffer(view(), dc, draw_width, draw_height);
    AS_active = 0;
    EXPECT_EQ(texts(dc), (std::vector<std::string>{"Offset = 2 pts     181.82 Hz", "Buffer Display Mode"}));
}

}  // namespace
}  // namespace kavo_test
