// The mouse handlers through the program started headless: which sub-routine takes a button or a
// move, the read-out cursor, the zoom drag, the phasing and integral drags, double clicks and the
// middle button.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "analysis/integrals.h"
#include "data/services.h"
#include "data/subroutine_state.h"
#include "data/window_state.h"
#include "display/mapping.h"
#include "display/readout.h"
#include "platform/cursor.h"
#include "platform/dc_devices.h"
#include "platform/qt/queue_internal.h"
#include "platform/window.h"
#include "processing/phase.h"
#include "shell/mouse.h"
#include "test_subroutines_fixture.h"

namespace {

using kavo_test::Modes;
using kavo_test::SubroutineTest;
using Strings = std::vector<std::string>;

class MouseTest : public SubroutineTest {
   protected:
    void SetUp() override {
        SubroutineTest::SetUp();
        PE_drag_1 = PE_drag_2 = PE_step_1 = PE_step_2 = 0;
        set_mouse_scaling_PE(10);
        set_mouse_direction(0);
        dblclick_zoom_pending = 0;
    }
    void TearDown() override {
        set_mouse_direction(0);
        SubroutineTest::TearDown();
    }
    static void mouse(unsigned message, int x, int y, unsigned flags = 0) {
        headless::mouse(message, x, y, flags);
        ASSERT_TRUE(headless::pump().settled);
    }
    static void click(int x, int y) {
        mouse(MSG_LBUTTON_DOWN, x, y, MOUSE_LBUTTON);
        mouse(MSG_LBUTTON_UP, x, y);
    }
    static void clear_status() { to_status_bar(0, ""); }
};

// Each mode takes the left button before the read-out cursor does, in the fixed order: two-region
// phasing before the integrals, the integrals before a zoom over them. What is not built yet says
// so.
TEST_F(MouseTest, TheFirstActiveModeTakesTheLeftButton) {
    struct {
        const char* name;
        Modes modes;
        int cursor_mode;
        bool zoom_box;
        int PE_drag_1;
        std::string status;
    } cases[] = {
        {"the read-out cursor", {}, 1, false, 0, ""},
        {"the zoom drag", {"ZO"}, 0, true, 0, ""},
        {"the integrals under the zoom", {"ZO", "ID"}, 1, false, 0, ""},
        {"two-region phasing before the integrals", {"ID", "PE"}, 0, false, 1, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        all_off();
        erase_zoom_box(hWndMain);
        on(c.modes);
        clear_status();
        mouse(MSG_LBUTTON_DOWN, 120, 90, MOUSE_LBUTTON);
        EXPECT_EQ(is_left_button_down(), 1);
        EXPECT_EQ(cursor_mode, c.cursor_mode);
        EXPECT_EQ(is_zoom_box_shown() != 0, c.zoom_box);
        EXPECT_EQ(PE_drag_1, c.PE_drag_1);
        EXPECT_EQ(status(), c.status);
        // Released in its own mode, so that no drag outlives the case.
        mouse(MSG_LBUTTON_UP, 120, 90);
        all_off();
        erase_zoom_box(hWndMain);
    }
}

TEST_F(MouseTest, TheReadOutCursorFollowsTheHeldButton) {
    mouse(MSG_LBUTTON_DOWN, 30, 40, MOUSE_LBUTTON);
    EXPECT_EQ(cursor_mode, 1);
    EXPECT_EQ(current_cursor(), CURSOR_HIDDEN);
    mouse(MSG_MOUSE_MOVE, 35, 44, MOUSE_LBUTTON);
    EXPECT_EQ(std::vector<int>({get_mouse_x(), get_mouse_y()}), std::vector<int>({35, 44}));
    EXPECT_EQ(std::vector<int>({click_x, click_y}), std::vector<int>({35, 44}));
    mouse(MSG_LBUTTON_UP, 35, 44);
    EXPECT_EQ(cursor_mode, 0);
    EXPECT_EQ(current_cursor(), CURSOR_ARROW);
    EXPECT_EQ(is_left_button_down(), 0);
}

// The crosshair's row is the pointer's row in the window, whether the tool bar takes the top of
// the client area (the 1D view) or not (the 2D display). Column 1 is away from the crosshair's
// column and from the read-out strip.
TEST_F(MouseTest, TheCrosshairLiesUnderThePointer) {
    const auto column = [] {
        std::vector<COLORREF> out;
        int w = 0, h = 0;
        get_client_area_size(hWndMain, &w, &h);
        const std::unique_ptr<DC> dc = get_window_dc(hWndMain);
        for (int y = 0; dc && y < h; ++y) out.push_back(dc->get_pixel(1, y));
        return out;
    };
    for (const bool two_d : {false, true}) {
        SCOPED_TRACE(two_d ? "2D display" : "1D view");
        all_off();
        if (two_d) on({"2D"});
        if (!two_d) {
            ASSERT_GT(toolbar_height, 0) << "the 1D view has its tool bar";
        }
        const std::vector<COLORREF> before = column();
        ASSERT_GT(before.size(), 300u);
        mouse(MSG_LBUTTON_DOWN, 120, 250, MOUSE_LBUTTON);
        mouse(MSG_MOUSE_MOVE, 130, 200, MOUSE_LBUTTON);
        const std::vector<COLORREF> during = column();
        std::vector<int> changed;
        for (size_t y = 0; y < before.size() && y < during.size(); ++y)
            if (before[y] != during[y]) changed.push_back(static_cast<int>(y));
        EXPECT_EQ(changed, std::vector<int>{200});
        mouse(MSG_LBUTTON_UP, 130, 200);
        EXPECT_EQ(column(), before) << "the crosshair is taken off again";
    }
}

// Shift with the left button is the right button: with the read-out cursor up, it asks for the
// reference marker at the cursor.
TEST_F(MouseTest, ShiftLeftClickIsARightClick) {
    mouse(MSG_LBUTTON_DOWN, 30, 40, MOUSE_LBUTTON);
    clear_status();
    mouse(MSG_LBUTTON_DOWN, 50, 40, MOUSE_LBUTTON | MOUSE_SHIFT);
    EXPECT_EQ(is_reference_marker_set(), 1);
    EXPECT_EQ(is_right_button_down(), 1);
    mouse(MSG_LBUTTON_UP, 50, 40, MOUSE_SHIFT);
    EXPECT_EQ(is_right_button_down(), 0);
    EXPECT_EQ(cursor_mode, 1);  // the left button's cursor stays
}

// F2 stands in for the right button at the last mouse position: with the integrals' baseline
// correction, the left button drags the bias and F2 then the slope from where the mouse is.
TEST_F(MouseTest, F2IsTheRightButtonAtTheLastMousePosition) {
    on({"ID"});
    ID_baseline_active = 1;
    show.real_sum = 1.0e6f;
    mouse(MSG_MOUSE_MOVE, 30, 60);
    mouse(MSG_LBUTTON_DOWN, 30, 60, MOUSE_LBUTTON);
    mouse(MSG_MOUSE_MOVE, 40, 60, MOUSE_LBUTTON);
    headless::press(VKEY_F1 + 1);
    ASSERT_TRUE(settle());
    EXPECT_EQ(is_right_button_down(), 1);
    mouse(MSG_MOUSE_MOVE, 43, 60, MOUSE_LBUTTON | MOUSE_RBUTTON);
    EXPECT_FLOAT_EQ(ID_bias, 10.0f);
    EXPECT_FLOAT_EQ(ID_slope, 3.0f);
    headless::press(VKEY_F1 + 1);
    ASSERT_TRUE(settle());
    EXPECT_EQ(is_right_button_down(), 0);
}

// The zoom takes the right button as Ctrl+E (show the zoom region) or, in the zoom layout without
// a box, Ctrl+F (show the full spectrum); over the integrals it does not.
TEST_F(MouseTest, RightButtonByMode) {
    struct {
        const char* name;
        Modes modes;
        int layout_before, layout_after;
    } cases[] = {
        {"nothing on", {}, 1, 1},
        {"zoom, full view", {"ZO"}, 1, 3},
        {"zoom, zoom layout", {"ZO"}, 3, 1},
        {"zoom over the integrals", {"ZO", "ID"}, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        all_off();
        on(c.modes);
        show.display_layout = c.layout_before;
        clear_status();
        mouse(MSG_RBUTTON_DOWN, 70, 80, MOUSE_RBUTTON);
        mouse(MSG_RBUTTON_UP, 70, 80);
        EXPECT_EQ(show.display_layout, c.layout_after);
        EXPECT_EQ(status(), "");
    }
}

// In the zoom sub-routine a click without movement still gives a box one pixel wide, also at the
// left edge, and a zoom region.
TEST_F(MouseTest, AZoomClickWithoutMovementGivesABoxOnePixelWide) {
    make_fid(1024);
    on({"ZO"});
    show.display_layout = 3;
    show.zoom_x0 = 0;
    show.zoom_x1 = 1023;
    for (int x : {400, 0}) {
        SCOPED_TRACE(x);
        mouse(MSG_LBUTTON_DOWN, x, 100, MOUSE_LBUTTON);
        EXPECT_EQ(zoom_dragging, 1);
        ASSERT_TRUE(is_zoom_box_shown());
        EXPECT_GE(get_zoom_box_right() - get_zoom_box_left(), 1);
        EXPECT_EQ(get_zoom_box_left(), std::max(0, x - 1));
        const int before0 = show.zoom_x0, before1 = show.zoom_x1;
        mouse(MSG_LBUTTON_UP, x, 100);
        EXPECT_LT(show.zoom_x0, show.zoom_x1);
        EXPECT_EQ(std::vector<int>({get_saved_zoom_x0(), get_saved_zoom_x1()}),
                  std::vector<int>({before0, before1}));
    }
}

// A release whose press came before the zoom began leaves the region alone.
TEST_F(MouseTest, AZoomReleaseWithoutItsPressChangesNothing) {
    make_fid(1024);
    mouse(MSG_LBUTTON_DOWN, 100, 100, MOUSE_LBUTTON);
    on({"ZO"});
    show.zoom_x0 = 10;
    show.zoom_x1 = 500;
    mouse(MSG_LBUTTON_UP, 300, 100);
    EXPECT_EQ(std::vector<int>({show.zoom_x0, show.zoom_x1}), std::vector<int>({10, 500}));
}

TEST_F(MouseTest, ADoubleClickInThePlainDisplayStartsTheZoomAtRelease) {
    mouse(MSG_LBUTTON_DBLCLK, 10, 10, MOUSE_LBUTTON);
    EXPECT_EQ(dblclick_zoom_pending, 1);
    mouse(MSG_LBUTTON_UP, 10, 10);
    EXPECT_EQ(dblclick_zoom_pending, 0);
    EXPECT_EQ(ZO_active, 1) << "the zoom sub-routine is entered";
    // Inside the zoom a double click asks for nothing.
    for (const char* mode : {"ZO"}) {
        all_off();
        on({mode});
        mouse(MSG_LBUTTON_DBLCLK, 10, 10, MOUSE_LBUTTON);
        EXPECT_EQ(dblclick_zoom_pending, 0) << mode;
    }
}

TEST_F(MouseTest, ARightDoubleClickSwitchesFullAndZoomedViews) {
    struct {
        const char* name;
        Modes modes;
        int layout_before, layout_after;
        bool enter_posted;
    } cases[] = {
        {"full to zoomed", {}, 1, 3, false},
        {"zoomed to full", {}, 3, 1, false},
        {"both parts to zoomed", {}, 0, 3, false},
        {"inside the zoom, leaving it", {"ZO"}, 3, 1, true},

    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        all_off();
        on(c.modes);
        show.display_layout = c.layout_before;
        send_message(hWndMain, MSG_RBUTTON_DBLCLK, MOUSE_RBUTTON, make_point_param(5, 5));
        bool enter = false;
        for (const queued_message& m : queue_messages()) enter |= m.id == MSG_CHAR && m.wparam == 13;
        EXPECT_EQ(enter, c.enter_posted);
        EXPECT_EQ(show.display_layout, c.layout_after);
        ASSERT_TRUE(settle());
    }
}

TEST_F(MouseTest, TheMiddleButtonIsEnter) {
    send_message(hWndMain, MSG_MBUTTON_DOWN, MOUSE_MBUTTON, make_point_param(5, 5));
    ASSERT_EQ(queue_messages().size(), 1u);
    EXPECT_EQ(queue_messages().front().id, unsigned{MSG_CHAR});
    EXPECT_EQ(queue_messages().front().wparam, 13u);
    ASSERT_TRUE(settle());
}

// Two-region phasing: the left button drags region 1, the right region 2, by the configured
// change per pixel along the configured direction, a fifth of it with Ctrl.
TEST_F(MouseTest, PhaseExpandedDragsItsTwoRegions) {
    on({"PE"});
    struct {
        const char* name;
        unsigned down, up, button;
        int direction;
        unsigned modifiers;
        int dx, dy;
        int step_1, step_2;
    } cases[] = {
        {"left, horizontal", MSG_LBUTTON_DOWN, MSG_LBUTTON_UP, MOUSE_LBUTTON, 0, 0, 7, 3, 70, 0},
        {"right, horizontal", MSG_RBUTTON_DOWN, MSG_RBUTTON_UP, MOUSE_RBUTTON, 0, 0, -4, 9, 0, -40},
        {"left, vertical", MSG_LBUTTON_DOWN, MSG_LBUTTON_UP, MOUSE_LBUTTON, 1, 0, 7, 3, 30, 0},
        {"left, both", MSG_LBUTTON_DOWN, MSG_LBUTTON_UP, MOUSE_LBUTTON, 2, 0, 7, 3, 100, 0},
        {"left with Ctrl", MSG_LBUTTON_DOWN, MSG_LBUTTON_UP, MOUSE_LBUTTON, 0, MOUSE_CONTROL, 5, 0, 10, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PE_step_1 = PE_step_2 = 0;
        set_mouse_direction(c.direction);
        mouse(c.down, 100, 100, c.button);
        EXPECT_EQ(PE_drag_1, c.button == MOUSE_LBUTTON ? 1 : 0);
        EXPECT_EQ(PE_drag_2, c.button == MOUSE_RBUTTON ? 1 : 0);
        mouse(MSG_MOUSE_MOVE, 100 + c.dx, 100 + c.dy, c.button | c.modifiers);
        EXPECT_EQ(std::vector<int>({PE_step_1, PE_step_2}), std::vector<int>({c.step_1, c.step_2}));
        mouse(c.up, 100 + c.dx, 100 + c.dy);
        EXPECT_EQ(PE_drag_1 + PE_drag_2, 0);
    }
}

// PH shows the cross while it is active and puts the cursors back when it ends. The right button
// holds the mouse for the window until it is let go and turns B by the configured change per
// pixel, a fifth of it with Ctrl; what a move asks for is applied at the next paint.
TEST_F(MouseTest, PhasingTurnsWithTheMouseUnderTheCrossCursor) {
    make_fid(1024);
    set_cursor(CURSOR_ARROW);
    set_window_cursor(hWndMain, CURSOR_ARROW);
    set_mouse_scaling_PH(500);
    ASSERT_GT(enter_PH(hWndMain), 0);
    EXPECT_EQ(current_cursor(), CURSOR_CROSS);
    EXPECT_EQ(get_window_cursor(hWndMain), CURSOR_CROSS);
    struct {
        const char* name;
        unsigned modifiers;
        double degrees;  // of B for a move of 10 pixels
    } cases[] = {{"plain", 0, 5.0}, {"with Ctrl", MOUSE_CONTROL, 1.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        mouse(MSG_RBUTTON_DOWN, 100, 100, MOUSE_RBUTTON);
        EXPECT_EQ(get_capture(), hWndMain);
        mouse(MSG_MOUSE_MOVE, 110, 100, MOUSE_RBUTTON | c.modifiers);
        const phase_triple before = get_PH_increment();
        update_PH_preview();
        EXPECT_NEAR(get_PH_increment().B - before.B, c.degrees, 1e-6);
        EXPECT_EQ(get_PH_increment().A, before.A);
        mouse(MSG_RBUTTON_UP, 110, 100);
        EXPECT_EQ(get_capture(), nullptr);
    }
    EXPECT_TRUE(exit_PH(hWndMain).ok());
    EXPECT_EQ(current_cursor(), CURSOR_ARROW);
    EXPECT_EQ(get_window_cursor(hWndMain), CURSOR_ARROW);
}

// The integrals' baseline correction: the left button drags the bias, the right the slope, by a
// millionth of the real sum per pixel.
TEST_F(MouseTest, TheIntegralBaselineDragsBiasAndSlope) {
    on({"ID"});
    ID_baseline_active = 1;
    show.real_sum = 2.0e6f;
    mouse(MSG_LBUTTON_DOWN, 100, 50, MOUSE_LBUTTON);
    mouse(MSG_MOUSE_MOVE, 103, 50, MOUSE_LBUTTON);
    mouse(MSG_MOUSE_MOVE, 104, 50, MOUSE_LBUTTON);
    mouse(MSG_LBUTTON_UP, 104, 50);
    EXPECT_FLOAT_EQ(ID_bias, 8.0f);
    EXPECT_FLOAT_EQ(ID_slope, 0.0f);
    mouse(MSG_RBUTTON_DOWN, 104, 50, MOUSE_RBUTTON);
    mouse(MSG_MOUSE_MOVE, 102, 50, MOUSE_RBUTTON);
    mouse(MSG_RBUTTON_UP, 102, 50);
    mouse(MSG_MOUSE_MOVE, 90, 50);  // no button: nothing moves
    EXPECT_FLOAT_EQ(ID_bias, 8.0f);
    EXPECT_FLOAT_EQ(ID_slope, -4.0f);
}

// Without the baseline correction, three clicks in the integrals show the cursor line, begin an
// integral and end it.
TEST_F(MouseTest, IntegralClicksBeginAndEndARegion) {
    make_fid(256);
    redraw_after_command(hWndMain);
    ASSERT_TRUE(headless::pump().settled);
    on({"ID"});
    click(50, 10);
    EXPECT_EQ(cursor_mode, 1);
    EXPECT_EQ(get_integral_list(), nullptr);
    mouse(MSG_MOUSE_MOVE, 60, 10);
    click(60, 10);
    EXPECT_EQ(cursor_mode, 2);
    mouse(MSG_MOUSE_MOVE, 90, 10);
    click(90, 10);
    EXPECT_EQ(cursor_mode, 0);
    EXPECT_EQ(current_cursor(), CURSOR_ARROW);
    ASSERT_NE(get_integral_list(), nullptr);
    EXPECT_EQ(get_integral_list()->start, xpixel_to_point(60));
    EXPECT_EQ(get_integral_list()->end, xpixel_to_point(90));
    clear_integrals();
}

}  // namespace
