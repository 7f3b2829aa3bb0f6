// The mouse handlers through the program started headless: which sub-routine takes a button or a
// move, the read-out cursor, the zoom drag, the phasing and integral drags, double clicks and the
// middle button.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "data/subroutine_state.h"
#include "data/window_state.h"
#include "display/mapping.h"
#include "platform/cursor.h"
#include "platform/qt/queue_internal.h"
#include "shell/mouse.h"
#include "shell/standins_mouse.h"
#include "test_subroutines_fixture.h"

namespace {

using kavo_test::Modes;
using kavo_test::SubroutineTest;
using Strings = std::vector<std::string>;

class MouseTest : public SubroutineTest {
   protected:
    void SetUp() override {
        SubroutineTest::SetUp();
        mouse_standins().reset();
        PE_drag_1 = PE_drag_2 = PE_step_1 = PE_step_2 = 0;
        set_mouse_scaling_PE(10);
        set_mouse_direction(0);
        dblclick_zoom_pending = 0;
    }
    void TearDown() override {
        mouse_standins().reset();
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
    // The calls of every stand-in of the mouse's neighbours, the sub-routines' first.
    static Strings seen() {
        Strings all = subr_calls();
        for (const std::string& c : mouse_standins().calls) all.push_back(c);
        return all;
    }
    static void forget() {
        subr_calls().clear();
        mouse_standins().calls.clear();
    }
    static int tb() { return toolbar_height; }
};

// Each mode takes the left button before the read-out cursor does; y reaches the modes less the
// tool bar's height.
TEST_F(MouseTest, TheFirstActiveModeTakesTheLeftButton) {
    const int x = 120, y = 90;
    const std::string at = std::to_string(x) + " " + std::to_string(y - tb());
    struct {
        const char* name;
        Modes modes;
        Strings down;
    } cases[] = {
        {"buffers, none under the mouse", {"BU"}, {"select_buffer_at_cursor " + at}},
        {"baseline fit", {"FB"}, {"toggle_FB_segment 120"}},
        {"notes", {"notes"}, {"set_note_position " + at, "find_note_at " + at, "add_note_at " + at}},
        {"peaks",
         {"DP"},
         {"track_cursor_position " + at, "start_peak_label_drag " + at, "define_peak_at_cursor " + at}},
        {"the baseline fit before the peaks", {"DP", "FB"}, {"toggle_FB_segment 120"}},
        {"line fit waiting for a line", {"LF"}, {"set_LF_state 2", "draw_crosshair " + at}},
        {"inserts, none under the mouse", {"inserts"}, {"find_insert_at " + at, "set_insert_moving 1"}},
        {"the read-out cursor",
         {},
         {"draw_crosshair 120 " + std::to_string(y), "show_cursor_readout 120 " + std::to_string(y)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        all_off();
        on(c.modes);
        forget();
        mouse(MSG_LBUTTON_DOWN, x, y, MOUSE_LBUTTON);
        EXPECT_EQ(seen(), c.down);
        EXPECT_EQ(is_left_button_down(), 1);
        all_off();
        mouse(MSG_LBUTTON_UP, x, y);
    }
}

TEST_F(MouseTest, TheReadOutCursorFollowsTheHeldButton) {
    mouse(MSG_LBUTTON_DOWN, 30, 40, MOUSE_LBUTTON);
    EXPECT_EQ(cursor_mode, 1);
    EXPECT_EQ(current_cursor(), CURSOR_HIDDEN);
    forget();
    mouse(MSG_MOUSE_MOVE, 35, 44, MOUSE_LBUTTON);
    EXPECT_EQ(seen(), (Strings{"erase_crosshair", "draw_crosshair 35 44", "show_cursor_readout 35 44"}));
    EXPECT_EQ(std::vector<int>({get_mouse_x(), get_mouse_y()}), std::vector<int>({35, 44}));
    forget();
    mouse(MSG_LBUTTON_UP, 35, 44);
    EXPECT_EQ(seen(), (Strings{"erase_crosshair", "clear_readout_box"}));
    EXPECT_EQ(cursor_mode, 0);
    EXPECT_EQ(current_cursor(), CURSOR_ARROW);
    EXPECT_EQ(is_left_button_down(), 0);
}

// Shift with the left button is the right button: with the read-out cursor up, it sets the
// reference marker at the cursor.
TEST_F(MouseTest, ShiftLeftClickIsARightClick) {
    mouse(MSG_LBUTTON_DOWN, 30, 40, MOUSE_LBUTTON);
    forget();
    mouse(MSG_LBUTTON_DOWN, 50, 40, MOUSE_LBUTTON | MOUSE_SHIFT);
    EXPECT_EQ(seen(), Strings{"set_second_cursor 30"});
    EXPECT_EQ(is_right_button_down(), 1);
    mouse(MSG_LBUTTON_UP, 50, 40, MOUSE_SHIFT);
    EXPECT_EQ(is_right_button_down(), 0);
    EXPECT_EQ(cursor_mode, 1);  // the left button's cursor stays
}

// F2 stands in for the right button at the last mouse position.
TEST_F(MouseTest, F2IsTheRightButtonAtTheLastMousePosition) {
    on({"2D"});
    mouse(MSG_MOUSE_MOVE, 30, 60);
    mouse(MSG_LBUTTON_DOWN, 30, 60, MOUSE_LBUTTON);
    forget();
    headless::press(VKEY_F1 + 1);
    ASSERT_TRUE(settle());
    EXPECT_EQ(is_right_button_down(), 1);
    EXPECT_EQ(get_2D_cursor_state(), 1);
    EXPECT_EQ(seen(), (Strings{"set_2D_cursor_state 1", "draw_slice_trace_at " + std::to_string(60 - tb())}));
    forget();
    headless::press(VKEY_F1 + 1);
    ASSERT_TRUE(settle());
    EXPECT_EQ(is_right_button_down(), 0);
    EXPECT_EQ(get_2D_cursor_state(), 0);
    EXPECT_EQ(seen(), (Strings{"draw_slice_trace_at " + std::to_string(60 - tb()), "set_2D_cursor_state 0"}));
}

TEST_F(MouseTest, RightButtonByMode) {
    const int x = 70, y = 80;
    const std::string at = std::to_string(x) + " " + std::to_string(y - tb());
    struct {
        const char* name;
        Modes modes;
        Strings calls;
    } cases[] = {
        {"molecule", {"molecule"}, {"pattern_search_at_point " + at}},
        {"peaks", {"DP"}, {"show_peak_info_at_cursor " + at}},
        {"notes, none under the mouse", {"notes"}, {"find_note_at " + at}},
        {"line fit", {"LF"}, {"set_LF_width_at_cursor " + at}},
        {"PPM lines in 2D, none near", {"2D", "PPM"}, {"find_PPM_line_at " + at}},
        {"nothing on", {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        all_off();
        on(c.modes);
        forget();
        mouse(MSG_RBUTTON_DOWN, x, y, MOUSE_RBUTTON);
        mouse(MSG_RBUTTON_UP, x, y);
        EXPECT_EQ(seen(), c.calls);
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
    forget();
    mouse(MSG_LBUTTON_UP, 10, 10);
    EXPECT_EQ(dblclick_zoom_pending, 0);
    EXPECT_EQ(subr_calls(), Strings{"enter_zoom"});
    EXPECT_EQ(ZO_active, 1);
    // Inside the zoom, peaks, baseline fit or phasing a double click asks for nothing.
    for (const char* mode : {"ZO", "DP", "FB"}) {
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
        {"full to zoomed", {}, 1, 3, false},          {"zoomed to full", {}, 3, 1, false},
        {"both parts to zoomed", {}, 0, 3, false},    {"inside the zoom, leaving it", {"ZO"}, 3, 1, true},
        {"peaks keep the view", {"DP"}, 1, 1, false}, {"line fit keeps the view", {"LF"}, 1, 1, false},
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
// integral and end it at the line's column.
TEST_F(MouseTest, IntegralClicksBeginAndEndARegion) {
    on({"ID"});
    mouse(MSG_LBUTTON_DOWN, 50, 10, MOUSE_LBUTTON);
    mouse(MSG_LBUTTON_UP, 50, 10);
    EXPECT_EQ(cursor_mode, 1);
    forget();
    mouse(MSG_MOUSE_MOVE, 60, 10);
    EXPECT_EQ(seen(),
              (Strings{"draw_ID_cursor_line 50", "draw_ID_cursor_line 60", "show_ID_cursor_readout 60"}));
    forget();
    click(60, 10);
    EXPECT_EQ(cursor_mode, 2);
    mouse(MSG_MOUSE_MOVE, 90, 10);
    click(90, 10);
    EXPECT_EQ(cursor_mode, 0);
    const Strings all = seen();
    for (const char* call : {"begin_integral 60", "end_integral 90", "clear_readout_box"})
        EXPECT_NE(std::find(all.begin(), all.end(), call), all.end()) << call;
    EXPECT_EQ(current_cursor(), CURSOR_ARROW);
}

TEST_F(MouseTest, BufferDragsFollowTheHeldButton) {
    on({"BU"});
    mouse_standins().buffer_found = 1;
    mouse(MSG_LBUTTON_DOWN, 10, 100, MOUSE_LBUTTON);
    mouse(MSG_MOUSE_MOVE, 10, 120, MOUSE_LBUTTON);
    mouse_standins().buffer_dragging = 1;
    mouse(MSG_LBUTTON_UP, 10, 120);
    const int y0 = 100 - tb(), y1 = 120 - tb();
    EXPECT_EQ(seen(), (Strings{"select_buffer_at_cursor 10 " + std::to_string(y0),
                               "draw_buffer_drag_line " + std::to_string(y0), "erase_buffer_drag_line",
                               "draw_buffer_drag_line " + std::to_string(y1), "drop_current_buffer",
                               "erase_buffer_drag_line"}));
}

}  // namespace
