// The paint dispatcher: which view is drawn, which overlays follow, and what a printed page leaves
// out; the dotted pen slot.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "data/subroutine_state.h"
#include "display/display.h"
#include "display/geometry.h"
#include "display/shell_views.h"
#include "display/view_context.h"
#include "display_fixture.h"
#include "processing/phase.h"

namespace {

using kavo_test::DisplayTest;

// The shell's painters of the worksheet view and the CSA pattern, as the dispatcher calls them.
std::vector<std::string> shell_calls;
const shell_view_painters RECORDING_SHELL_VIEWS{
    [] { shell_calls.emplace_back("window_view_calc"); },
    [](const view_context&, DC&, int, int) { shell_calls.emplace_back("window_view_paint"); },
    [](const view_context&, DC&, int, int) { shell_calls.emplace_back("paint_CSA"); },
};

class PaintTest : public DisplayTest {
   protected:
    void SetUp() override {
        DisplayTest::SetUp();
        install_shell_view_painters(RECORDING_SHELL_VIEWS);
        load(std::vector<float>(64, 0.0f));
        data[10] = {5.0f, 0.0f};
        find_data_min_max();
    }
    void TearDown() override {
        if (is_PH_active()) {
            EXPECT_TRUE(exit_PH(nullptr).ok());
        }
        leave_dc_scroll(nullptr);
        set_printing(0);
        ZO_active = PE_active = 0;
        display_2D_on = 0;
        window_view_on = 0;
        install_shell_view_painters({});
        DisplayTest::TearDown();
    }
    int paint() {
        shell_calls.clear();
        dc.clear();
        return paint_display(nullptr, dc, draw_width, draw_height);
    }
    bool trace_drawn() const { return !polyline_sizes(dc).empty(); }
    recording_dc dc;
};

// The first active view is drawn, then the overlays (the CSA pattern on every paint). Views whose
// owners are not built draw nothing yet, so what shows is whether the 1D trace, the PH preview or
// the worksheet view took the window, and whether the overlays followed.
TEST_F(PaintTest, TheFirstActiveViewIsDrawnThenTheOverlays) {
    struct view_case {
        const char* name;
        std::function<void()> on;
        int result;
        bool trace;
        std::vector<std::string> shell;
    };
    const std::vector<std::string> CSA = {"paint_CSA"};
    const view_case cases[] = {
        {"1D view", [] {}, 1, true, CSA},
        {"phasing owns the window", [] { enter_PH(nullptr); }, 0, true, {}},
        {"two-region phasing owns the window", [] { PE_active = 1; }, 0, false, {}},
        {"2D display", [] { display_2D_on = 1; }, 1, false, CSA},
        {"2D display before the worksheet view", [] { display_2D_on = 1, window_view_on = 1; }, 1, false,
         CSA},
        {"worksheet view",
         [] { window_view_on = 1; },
         1,
         false,
         {"window_view_calc", "window_view_paint", "paint_CSA"}},
    };
    for (const view_case& c : cases) {
        SCOPED_TRACE(c.name);
        PE_active = 0;
        if (is_PH_active()) {
            EXPECT_TRUE(exit_PH(nullptr).ok());
        }
        display_2D_on = 0;
        window_view_on = 0;
        c.on();
        EXPECT_EQ(paint(), c.result);
        EXPECT_EQ(trace_drawn(), c.trace);
        EXPECT_EQ(shell_calls, c.shell);
    }
}

TEST_F(PaintTest, PrintedPageLeavesOutScreenMarksButKeepsTheDCOffset) {
    ZO_active = 1;
    set_debug_messages(1);
    enter_dc_scroll(nullptr);
    show.dc_offset = 30.0f;

    set_printing(1);
    EXPECT_EQ(paint(), 1);
    EXPECT_EQ(texts(dc), std::vector<std::string>{"30"});
    EXPECT_EQ(is_zoom_box_shown(), 0);

    set_printing(0);
    EXPECT_EQ(paint(), 1);
    const std::vector<std::string> screen = texts(dc);
    ASSERT_EQ(screen.size(), 5u);
    EXPECT_EQ(screen[0].rfind("SizeOfY = 5.0", 0), 0u) << screen[0];
    EXPECT_EQ(screen[3], "Verbose Debug Mode");
    EXPECT_EQ(screen[4], "30");
    EXPECT_EQ(is_zoom_box_shown(), 1);
}

TEST_F(PaintTest, ZoomBoxIsForgottenWhenTheZoomRegionFillsTheDisplay) {
    ZO_active = 1;
    paint();
    EXPECT_EQ(is_zoom_box_shown(), 1);
    show.display_layout = LAYOUT_ZOOM;
    paint();
    EXPECT_EQ(is_zoom_box_shown(), 0);
}

TEST_F(PaintTest, OneDimensionalViewDrawsTraceAndAxis) {
    headerA.axis_type[0] = 3;
    paint();
    EXPECT_FALSE(polyline_sizes(dc).empty());
    EXPECT_FALSE(texts(dc).empty());
    show.cvNMRdata = nullptr;
    paint();
    EXPECT_TRUE(polyline_sizes(dc).empty());
}

TEST_F(DisplayTest, DottedPenSlotKeepsOnePen) {
    recording_dc dc;
    HPEN first = dc.current_pen();
    EXPECT_EQ(select_dotted_gray_pen(dc), 1);
    EXPECT_EQ(dc.current_pen(), DottedGrayPen);
    EXPECT_EQ(restore_dotted_pen(dc), 1);
    EXPECT_EQ(dc.current_pen(), first);
    // A second select before the restore loses the first kept pen.
    dc.select_object(RealPen);
    select_dotted_gray_pen(dc);
    select_dotted_gray_pen(dc);
    restore_dotted_pen(dc);
    EXPECT_EQ(dc.current_pen(), DottedGrayPen);
}

// Until the shell installs them, the worksheet view and the CSA pattern draw nothing and nothing
// fails: the axes of the worksheet view still come.
TEST_F(DisplayTest, ShellViewsNotInstalledDrawNothing) {
    load(std::vector<float>(64, 1.0f));
    headerA.axis_type[0] = 3;
    window_view_on = 1;
    recording_dc dc;
    EXPECT_EQ(paint_display(nullptr, dc, draw_width, draw_height), 1);
    EXPECT_TRUE(polyline_sizes(dc).empty());
    EXPECT_FALSE(texts(dc).empty());
    window_view_on = 0;
}

}  // namespace
