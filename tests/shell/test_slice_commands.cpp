// The slice arithmetic as typed: SUM and PJ leave the 2D display before they make one slice, the
// pair combinations and Y0-Y9 fail the command when they do nothing, and the macro's DO
// EXTRACT_PPM cuts the data.
#include <string>

#include "data/view_range.h"
#include "data/zoom_store.h"
#include "display/display_2d.h"
#include "display/ip_levels.h"
#include "shell/macros.h"
#include "test_inline_fixture.h"

namespace {

using kavo_test::InlineTest;

class SliceCommandTest : public InlineTest {
   protected:
    void TearDown() override {
        if (is_2D_display()) leave_2D_display(hWndMain);
        display_2D_on = 0;
        reset_zoom_store();
        InlineTest::TearDown();
    }
};

TEST_F(SliceCommandTest, SumAndProjectionLeaveThe2DDisplayAsAnIntensityMap) {
    for (const char* line : {">SUM", ">PJ"}) {
        SCOPED_TRACE(line);
        make_arrayed(LEVEL_COMPLEX, 4, 8);
        ASSERT_EQ(enter_2D_display(hWndMain), 1);
        set_2D_contour_mode(1);
        EXPECT_EQ(interpret(line), 1);
        EXPECT_EQ(is_2D_display(), 0);
        EXPECT_EQ(get_2D_contour_mode(), 0);
        EXPECT_EQ(headerA.points[1], 1);
        EXPECT_TRUE(boxes().empty());
    }
    // A refused sum leaves the display as it was.
    make_arrayed(LEVEL_COMPLEX, 4, 8);
    ASSERT_EQ(enter_2D_display(hWndMain), 1);
    EXPECT_EQ(interpret(">SUM 3 9"), 0);
    EXPECT_EQ(is_2D_display(), 1);
}

TEST_F(SliceCommandTest, PairCombinationsAndBlockAveragesFailWhenTheyDoNothing) {
    struct {
        const char* line;
        int level, slices;
        int result;
        Strings boxes;
    } cases[] = {
        {">C1", LEVEL_COMPLEX, 4, 1, {}},
        {">C4", LEVEL_COMPLEX, 3, 0, {"Must be an even number of slices."}},
        {">Y3", LEVEL_COMPLEX, 4, 1, {}},
        {">y3", LEVEL_3D, 2, 0, {"Block averaging not supported Arrayed mode level 3"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        make_arrayed(c.level, c.slices, 4, 2);
        clear_box_log();
        EXPECT_EQ(interpret(c.line), c.result);
        EXPECT_EQ(boxes(), c.boxes);
        if (c.result) {
            EXPECT_LT(headerA.points[1], c.slices);
        }
    }
}

TEST_F(SliceCommandTest, AMacroCutsTheSpectrumToAPpmRange) {
    make_fid(16);
    headerA.frequency[0] = 100.0f;
    headerA.sweep_width[0] = 1600.0f;
    headerA.offset[0] = 0.0f;
    headerA.domain[0] = 1;
    for (int k = 0; k < 16; ++k) show.cvNMRdata[k] = fcomplex(float(k), 0.0f);
    const std::string macro = path("cut.mac");
    kavo_test::write_file_bytes(macro, "KAVOMACRO\nDO EXTRACT_PPM 1 5\n");
    ASSERT_EQ(run_macro(hWndMain, macro.c_str()), 1);
    ASSERT_TRUE(settle());
    EXPECT_EQ(status(), "Macro Completed Successfully");
    ASSERT_EQ(headerA.points[0], 5);
    EXPECT_EQ(show.cvNMRdata[0], fcomplex(3.0f, 0.0f));
    EXPECT_EQ(show.cvNMRdata[4], fcomplex(7.0f, 0.0f));
}

}  // namespace
