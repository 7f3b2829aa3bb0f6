// The ZO sub-routine and the stored zoom regions: recalling a region by its ppm edges, entering
// and leaving ZO, and the two dialogs ZoomFBox and ZOOMREGIONS played by scripts.
#include <string>
#include <vector>

#include "data/subroutine_state.h"
#include "data/zoom_store.h"
#include "display/zoom.h"
#include "display_fixture.h"
#include "platform/cursor.h"
#include "platform/dialog.h"
#include "platform/headless.h"
#include "platform/window.h"
#include "resources/zoom_dialogs.h"

namespace {

using kavo_test::DisplayTest;

class ZoomTest : public DisplayTest {
   protected:
    void SetUp() override {
        DisplayTest::SetUp();
        clear_dialog_log();
        // 100 points over 1000 Hz at 100 MHz, SW/N = 10 Hz apart: point i lies at 500 - 10 i Hz,
        // (5 - i / 10) ppm. 5 slices over 500 Hz about -50 Hz at 50 MHz: slice k at 200 - 100 k Hz.
        load(std::vector<float>(100, 1.0f));
        headerA.points[1] = 5;
        headerA.sweep_width[1] = 500.0f;
        headerA.offset[1] = -50.0f;
        headerA.frequency[1] = 50.0f;
    }
    static std::vector<int> region() { return {show.zoom_x0, show.zoom_x1, show.zoom_y0, show.zoom_y1}; }
    static void script(const char* name, const std::string& text) {
        std::string error;
        ASSERT_TRUE(headless::script_dialog(name, text, &error)) << error;
    }
    static const dialog_record& last_dialog() { return headless::dialogs().back(); }
};

// Recall reads the edges as ppm of dimension 1 and pulls an edge beyond the data back inside;
// the slices and the layout stay.
TEST_F(ZoomTest, RecallTurnsStoredPpmIntoPointsInsideTheData) {
    struct Case {
        const char* name;
        float left, right;
        int x0, x1;
    } cases[] = {
        {"inside", 5.0f, 1.0f, 0, 40},
        {"nothing stored reads 0 ppm", 0.0f, 0.0f, 50, 50},
        {"both beyond the last point", -20.0f, -30.0f, 98, 99},
        {"both before the first point", 10.0f, 20.0f, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        show.zoom_y0 = 1, show.zoom_y1 = 3, show.display_layout = LAYOUT_REAL;
        set_zoom_store_x0(4, c.left);
        set_zoom_store_x1(4, c.right);
        recall_zoom_region(4);
        EXPECT_EQ(region(), std::vector<int>({c.x0, c.x1, 1, 3}));
        EXPECT_EQ(show.display_layout, LAYOUT_REAL);
    }
}

// The digit keys store ppm over SF alone (not less the offset); without SF they store Hz, which a
// recall reads back as Hz. Numbers outside 0..9 name no region.
// A stored edge is the ppm of its point, Hz over the frequency of 0 ppm (SF - offset / 1e6), as
// the axis labels it; Hz without a spectrometer frequency.
TEST_F(ZoomTest, StoredEdgesArePpmByTheReferenceFrequency) {
    headerA.offset[0] = 100000.0f;
    store_zoom_x0(2, 30);
    EXPECT_FLOAT_EQ(get_zoom_store_x0(2), (100500.0f - 300.0f) / (100.0f - 0.1f));
    headerA.offset[0] = 0.0f;
    headerA.frequency[0] = 0.0f;
    show.zoom_x0 = 30, show.zoom_x1 = 70;
    store_zoom_region(2);
    EXPECT_EQ(std::vector<float>({get_zoom_store_x0(2), get_zoom_store_x1(2)}),
              std::vector<float>({200.0f, -200.0f}));
    show.zoom_x0 = 0, show.zoom_x1 = 99;
    recall_zoom_region(2);
    EXPECT_EQ(std::vector<int>({show.zoom_x0, show.zoom_x1}), std::vector<int>({30, 70}));
    store_zoom_x0(10, 5);
    store_zoom_x1(-1, 5);
    set_zoom_store_x0(ZOOM_STORE_COUNT, 7.0f);
    EXPECT_EQ(get_zoom_store_x0(10), 0.0f);
    for (int n = 0; n < ZOOM_STORE_COUNT; ++n)
        if (n != 2) {
            EXPECT_EQ(get_zoom_store_x0(n), 0.0f) << n;
        }
}

TEST_F(ZoomTest, EnteringShowsZoomAndLeavingGivesTheTitleUnderneath) {
    HWND window = kavo_test::create_test_window(200, 150);
    ASSERT_NE(window, nullptr);
    struct Case {
        int layout, ID, light;
        int box;
        cursor_kind cursor;
        const char* title_after;
    } cases[] = {
        {LAYOUT_REAL, 0, 0, 1, CURSOR_ZOOM, "Base Level"},
        {LAYOUT_ZOOM, 1, 1, 0, CURSOR_ZOOM_LIGHT, "Integral"},
    };
    for (const auto& c : cases) {
        show.display_layout = c.layout;
        ID_active = c.ID;
        set_light_cursors(c.light);
        set_cursor(CURSOR_ARROW);
        enter_zoom(window);
        EXPECT_EQ(ZO_active, 1);
        EXPECT_STREQ(subroutine_title, "Zoom");
        EXPECT_EQ(current_cursor(), c.cursor);
        EXPECT_EQ(get_window_cursor(window), c.cursor);
        EXPECT_EQ(is_zoom_box_shown(), c.box);
        leave_zoom(window);
        EXPECT_EQ(ZO_active, 0);
        EXPECT_STREQ(subroutine_title, c.title_after);
        EXPECT_EQ(is_zoom_box_shown(), 0);
        EXPECT_EQ(current_cursor(), CURSOR_ARROW);
    }
    ID_active = 0;
    destroy_window(window);
}

// Whatever was typed, Cancel puts the region, the vertical scale and the mouse-zoom memory back
// exactly; OK puts the typed region in order and keeps the region it opened on as the memory.
TEST_F(ZoomTest, ZoomFBoxCancelRestoresAndOkKeepsTheTypedRegion) {
    struct Case {
        const char* script;
        int result;
        std::vector<int> region;
        float vscale;
        std::vector<int> memory;
    } cases[] = {
        {"set 728 \"41\"; set 721 \"-100\"; set 726 \"1\"; set 731 \"5\"; set 734 \"3.5\"; click 2",
         0,
         {20, 60, 1, 2},
         1.25f,
         {7, 8}},
        {"set 728 \"41\"; set 729 \"11\"; set 734 \"3.5\"; click 1", 1, {10, 40, 1, 2}, 3.5f, {20, 60}},
        {"set 720 \"200\"; set 725 \"-1\"; set 730 \"4\"; set 723 \"-200\"; click 1",
         1,
         {30, 60, 3, 4},
         1.25f,
         {20, 60}},
        {"set 729 \"99999999999999\"; set 730 \"x\"; click 1", 1, {20, 99, 0, 2}, 1.25f, {20, 60}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        show.zoom_x0 = 20, show.zoom_x1 = 60, show.zoom_y0 = 1, show.zoom_y1 = 2;
        show.vscale = 1.25f;
        saved_zoom_x0 = 7, saved_zoom_x1 = 8;
        script("ZoomFBox", c.script);
        EXPECT_EQ(open_ZoomFBox(nullptr), c.result);
        EXPECT_EQ(region(), c.region);
        EXPECT_EQ(show.vscale, c.vscale);
        EXPECT_EQ(std::vector<int>({saved_zoom_x0, saved_zoom_x1}), c.memory);
    }
}

TEST_F(ZoomTest, ZoomFBoxShowsTheRegionAndFocusesWhereAsked) {
    show.zoom_x0 = 20, show.zoom_x1 = 60, show.zoom_y0 = 1, show.zoom_y1 = 3;
    show.vscale = 2.0f;
    headerA.offset[0] = 1000000.0f;  // ppm divide by 99 MHz: the read-outs' rule
    open_ZoomFBox(nullptr);
    const dialog_snapshot& opened = last_dialog().opened;
    EXPECT_EQ(opened.focus, ZOOMF_HZ_X0);
    EXPECT_TRUE(opened.focus_all_selected);
    const std::vector<std::string> shown = {opened.text(ZOOMF_POINT_X0),     opened.text(ZOOMF_POINT_X1),
                                            opened.text(ZOOMF_HZ_X0),        opened.text(ZOOMF_PPM_X0),
                                            opened.text(ZOOMF_HZ_Y1),        opened.text(ZOOMF_PPM_Y1),
                                            opened.text(ZOOMF_TOTAL_POINTS), opened.text(ZOOMF_VSCALE)};
    EXPECT_EQ(shown, std::vector<std::string>({"    21", "    61", " 1000300.0", " 10104.04", "-100.0",
                                               " -2.00", "   100", "       2.000"}));
    set_zoom_f_focus();
    open_ZoomFBox(nullptr);
    EXPECT_EQ(last_dialog().opened.focus, ZOOMF_PPM_X0);
    open_ZoomFBox(nullptr);
    EXPECT_EQ(last_dialog().opened.focus, ZOOMF_HZ_X0) << "a request serves one opening";
}

TEST_F(ZoomTest, ZoomRegionsDialogStoresAsTypedAndCancelPutsBothTablesBack) {
    set_zoom_store_x0(3, 5.0f);
    set_zoom_store_x1(3, 1.0f);
    set_zoom_store_y0(3, 8.0f);
    script("ZOOMREGIONS", "set 739 \"7.25\"; set 713 \"x\"; set 736 \"-2\"; click 2");
    EXPECT_EQ(zoom_regions_dialog(nullptr), 0);
    const dialog_snapshot& opened = last_dialog().opened;
    EXPECT_EQ(opened.text(ZOOMREGIONS_START + 3), "    5.000");
    EXPECT_EQ(opened.text(ZOOMREGIONS_END + 3), "    1.000");
    EXPECT_EQ(opened.focus, ZOOMREGIONS_START);
    EXPECT_EQ(std::vector<float>({get_zoom_store_x0(0), get_zoom_store_x0(3), get_zoom_store_x1(3)}),
              std::vector<float>({0.0f, 5.0f, 1.0f}));
    script("ZOOMREGIONS", "set 739 \"7.25\"; set 713 \"x\"; set 736 \"-2\"; click 1");
    EXPECT_EQ(zoom_regions_dialog(nullptr), 1);
    EXPECT_EQ(std::vector<float>(
                  {get_zoom_store_x0(0), get_zoom_store_x0(3), get_zoom_store_x1(3), get_zoom_store_y0(3)}),
              std::vector<float>({-2.0f, 7.25f, 0.0f, 8.0f}));
}

}  // namespace
