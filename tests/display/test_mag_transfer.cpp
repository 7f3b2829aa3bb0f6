// Mag Transfer regions: one inverted band per region at its data points, over the plot and one
// text line, on the screen and on the printed page, only while MT is on.
#include <vector>

#include "data/subroutine_state.h"
#include "display/display.h"
#include "display/geometry.h"
#include "display/mag_transfer.h"
#include "display_fixture.h"

namespace {

using kavo_test::DisplayTest;

class MagTransferTest : public DisplayTest {
   protected:
    void SetUp() override {
        DisplayTest::SetUp();
        reset_MT_state();
        load(std::vector<float>(1000, 1.0f));
    }
    void TearDown() override {
        reset_MT_state();
        DisplayTest::TearDown();
    }
    static void add(int first, int last) {
        show.zoom_x0 = first;
        show.zoom_x1 = last;
        ASSERT_EQ(add_MT_region(), 1);
    }
    // The inverted rectangles of one paint: left, top, width, height.
    std::vector<std::vector<int>> bands(int printing) {
        set_printing(printing);
        recording_dc dc;
        paint_display(nullptr, dc, draw_width, draw_height);
        set_printing(0);
        std::vector<std::vector<int>> out;
        for (const dc_record& r : records(dc, dc_op::pat_blt))
            out.push_back({r.args.begin(), r.args.begin() + 4});
        return out;
    }
};

// A region added in one view is drawn at its points in a later one; a region reaching past the
// data ends at the last point; the bands take the plot height and a text line, on paper too.
TEST_F(MagTransferTest, BandsLieAtTheRegionsPointsOnScreenAndPaper) {
    EXPECT_TRUE(enter_MT(nullptr).ok());
    EXPECT_STREQ(subroutine_title, "Mag Transfer");
    add(100, 299);
    add(900, 1500);  // the data were shortened after it was added
    show.display_layout = LAYOUT_ZOOM;
    show.zoom_x0 = 0;
    show.zoom_x1 = 499;
    for (int printing : {0, 1}) {
        SCOPED_TRACE(printing);
        const std::vector<std::vector<int>> got = bands(printing);
        set_printing(printing);
        const int plot = get_plot_height(draw_height);
        const int x0 = point_to_xpixel(100, draw_width), x1 = point_to_xpixel(299, draw_width);
        const int y0 = point_to_xpixel(900, draw_width), y1 = point_to_xpixel(999, draw_width);
        set_printing(0);
        ASSERT_EQ(got.size(), 2u);
        EXPECT_EQ(got[0], (std::vector<int>{x0, 0, x1 - x0, got[0][3]}));
        EXPECT_EQ(got[1], (std::vector<int>{y0, 0, y1 - y0, got[0][3]}));
        EXPECT_GT(got[0][3], plot) << "a text line below the plot";
    }
    leave_MT(nullptr);
    EXPECT_STREQ(subroutine_title, "Base Level");
    EXPECT_TRUE(bands(0).empty()) << "bands only while MT is on";
    EXPECT_EQ(MT_region_count(), 2) << "leaving keeps the regions";
}

}  // namespace
