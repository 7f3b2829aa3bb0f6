// The letters of compared peak lists on the 2D display: only peaks strictly inside the shown
// region, and nothing without both spectrometer frequencies.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analysis/compare_2d.h"
#include "data/command_args.h"
#include "display/compare_display.h"
#include "display_2d_fixture.h"

namespace kavo_test {
namespace {

class CompareDisplayTest : public Display2DTest {
   protected:
    void SetUp() override {
        Display2DTest::SetUp();
        reset_compare_state();
        load_plane(64, 64, [](int, int) { return 0.0f; });
        for (int d = 0; d < 2; ++d) {
            headerA.sweep_width[d] = 640.0f;
            headerA.frequency[d] = 100.0f;
            headerA.offset[d] = 0.0f;
        }
        layout_2D_plot_rect(draw_width, draw_height);
        std::string on = "-on";
        set_command_tokens(on.data());
        ASSERT_EQ(compare_2D_command(nullptr, "COMPARE").result(), 1);
        // The shown region runs from 3.2 ppm down to -3.2 ppm in both dimensions.
        add_compare_marker('A', 0.0, 0.0, 1, 1, "inside");
        add_compare_marker('B', 3.2, 0.0, 1, 1, "");
        add_compare_marker('C', 0.0, -3.2, 1, 1, "");
        add_compare_marker('D', 5.0, 0.0, 1, 1, "");
    }
    void TearDown() override {
        reset_compare_state();
        Display2DTest::TearDown();
    }
};

TEST_F(CompareDisplayTest, OnlyPeaksInsideTheRegionAreDrawn) {
    recording_dc dc;
    EXPECT_EQ(draw_compare_markers(view(), dc), 1);
    EXPECT_EQ(texts(dc), std::vector<std::string>{"A"});
}

TEST_F(CompareDisplayTest, NothingWithoutSecondFrequencyOrWhenHidden) {
    headerA.frequency[1] = 0.0f;
    recording_dc no_sf2;
    EXPECT_EQ(draw_compare_markers(view(), no_sf2), 0);
    EXPECT_TRUE(texts(no_sf2).empty());
    headerA.frequency[1] = 100.0f;
    std::string off = "-off";
    set_command_tokens(off.data());
    ASSERT_EQ(compare_2D_command(nullptr, "COMPARE").result(), 1);
    recording_dc hidden;
    EXPECT_EQ(draw_compare_markers(view(), hidden), 0);
    EXPECT_TRUE(texts(hidden).empty());
}

}  // namespace
}  // namespace kavo_test
