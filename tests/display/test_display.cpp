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
#include "display_fixture.h"
#include "processing/phase.h"

namespace {

using kavo_test::DisplayTest;

const std::vector<std::string> OVERLAYS_ALWAYS = {"draw_compare_markers", "draw_water_data",
                                                  "draw_exchange_data", "paint_CSA"};

// The shell's painters of the worksheet view and the CSA pattern, as the dispatcher calls them.
void record(const char* name) {
    view_standins().calls.emplace_back(name);
}
const shell_view_painters RECORDING_SHELL_VIEWS{
    [] { record("window_view_calc"); },
    [](DC&, int, int) { record("window_view_paint"); },
    [](DC&, int, int) { record("paint_CSA"); },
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
        if (is_PH_active()) exit_PH(nullptr);
        leave_dc_scroll(nullptr);
        set_printing(0);
        ZO_active = 0;
        install_shell_view_painters({});
        DisplayTest::TearDown();
    }
    int paint() {
        view_standins().calls.clear();
        dc.clear();
        return paint_display(nullptr, dc, draw_width, draw_height);
    }
    const std::vector<std::string>& calls() const { return view_standins().calls; }
    bool called(const std::string& name) const {
        return std::find(calls().begin(), calls().end(), name) != calls().end();
    }
    recording_dc dc;
};

TEST_F(PaintTest, TheFirstActiveViewIsDrawnThenTheOverlays) {
    struct view_case {
        const char* name;
        std::function<void()> on;
        std::vector<std::string> view_calls;
    };
    auto& v = view_standins();
    const view_case cases[] = {
        {"relaxation plot", [&] { v.DR = 1; }, {"paint_DR", "draw_notes"}},
        {"stacked plot", [&] { v.stacked = 1; }, {"paint_stacked_plot", "draw_notes", "draw_Meta_objects"}},
        {"2D display",
         [] { display_2D_on = 1; },
         {"paint_2D", "draw_notes", "draw_Meta_objects", "draw_PPM_lines", "draw_data_table"}},
        {"2D display before LOOK",
         [&] { display_2D_on = 1, v.LOOK = 1; },
         {"paint_2D", "draw_notes", "draw_Meta_objects", "draw_PPM_lines", "draw_data_table"}},
        {"RE over the 1D view with the worksheet view on",
         [&] { v.RE = 1, window_view_on = 1; },
         {"draw_inserts", "draw_notes", "draw_data_table", "draw_Meta_objects", "draw_RE_resonance"}},
        {"worksheet view",
         [] { window_view_on = 1; },
         {"window_view_calc", "window_view_paint", "draw_Meta_objects"}},
        {"shim simulator", [&] { v.QEL = 1; }, {"draw_QEL_picture"}},
        {"image display", [&] { v.image = 1; }, {"paint_image", "draw_notes", "draw_Meta_objects"}},
        {"1D view", [] {}, {"draw_inserts", "draw_notes", "draw_data_table", "draw_Meta_objects"}},
        {"1D view with molecules",
         [&] { v.molecules = 1; },
         {"draw_inserts", "draw_notes", "draw_data_table", "draw_molecules", "draw_Meta_objects"}},
    };
    for (const view_case& c : cases) {
        SCOPED_TRACE(c.name);
        v.reset();
        display_2D_on = 0;
        window_view_on = 0;
        c.on();
        EXPECT_EQ(paint(), 1);
        std::vector<std::string> want = c.view_calls;
        want.insert(want.end(), OVERLAYS_ALWAYS.begin(), OVERLAYS_ALWAYS.end());
        std::vector<std::string> got = calls();
        // The 1D painter's own overlays are told elsewhere; here only the dispatcher's calls count.
        got.erase(std::remove(got.begin(), got.end(), "draw_peak_labels"), got.end());
        EXPECT_EQ(got, want);
    }
}

TEST_F(PaintTest, PhasingOwnsTheWindowAndLeavesNoRoomForOverlays) {
    ASSERT_GT(enter_PH(nullptr), 0);
    clipboard_text_on(nullptr);
    view_standins().AI = 1;
    EXPECT_EQ(paint(), 0);
    EXPECT_TRUE(calls().empty());
    EXPECT_FALSE(polyline_sizes(dc).empty());
    clipboard_text_off(nullptr);
}

TEST_F(PaintTest, RelaxationPlotWinsOverPhasing) {
    ASSERT_GT(enter_PH(nullptr), 0);
    view_standins().DR = 1;
    EXPECT_EQ(paint(), 1);
    ASSERT_GE(calls().size(), 2u);
    EXPECT_EQ(calls()[0], "paint_DR");
    EXPECT_TRUE(called("paint_CSA"));
}

TEST_F(PaintTest, OtherWholeWindowViewsReturnZeroToo) {
    auto& v = view_standins();
    for (int* flag : {&PE_active, &v.LOOK}) {
        v.reset();
        PE_active = 0;
        *flag = 1;
        EXPECT_EQ(paint(), 0);
        EXPECT_EQ(calls().size(), 1u);
    }
    PE_active = 0;
}

TEST_F(PaintTest, PrintedPageLeavesOutScreenMarksButKeepsTheDCOffset) {
    auto& v = view_standins();
    ZO_active = 1;
    v.AI = 1;
    set_debug_messages(1);
    enter_dc_scroll(nullptr);
    show.dc_offset = 30.0f;

    set_printing(1);
    EXPECT_EQ(paint(), 1);
    EXPECT_EQ(texts(dc), std::vector<std::string>{"30"});
    EXPECT_FALSE(called("draw_AI_segments"));
    EXPECT_EQ(is_zoom_box_shown(), 0);

    set_printing(0);
    EXPECT_EQ(paint(), 1);
    const std::vector<std::string> screen = texts(dc);
    ASSERT_EQ(screen.size(), 5u);
    EXPECT_EQ(screen[0].rfind("SizeOfY = 5.0", 0), 0u) << screen[0];
    EXPECT_EQ(screen[3], "Verbose Debug Mode");
    EXPECT_EQ(screen[4], "30");
    EXPECT_TRUE(called("draw_AI_segments"));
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

TEST_F(PaintTest, PeakLabelFlagDrawsTheMarkersOnce) {
    view_standins().PP_draw = 1;
    paint();
    EXPECT_TRUE(called("draw_peak_markers"));
    EXPECT_EQ(view_standins().PP_draw, 0);
    paint();
    EXPECT_FALSE(called("draw_peak_markers"));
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
