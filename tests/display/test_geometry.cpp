// Plot geometry, the DC-offset scroll bar, the clipboard-text overlay, AD and the rubber band.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/command_args.h"
#include "display/display.h"
#include "display/geometry.h"
#include "display_fixture.h"
#include "platform/clipboard.h"
#include "platform/cursor.h"
#include "platform/dc_devices.h"
#include "platform/scrollbar.h"
#include "platform/window.h"

namespace {

using kavo_test::DisplayTest;
using kavo_test::services;

// Checks the vertical layout of the plot, the scroll bar that shifts the trace, the clipboard
// overlay, the AD command and the rubber-band rectangle. Cases call the handlers on a real test
// window, then read the global display state, the window's pixels or a recorder's calls. The
// modes, the toolbar height and the printing flag are global, so the teardown puts them back.
class GeometryTest : public DisplayTest {
   protected:
    void SetUp() override {
        DisplayTest::SetUp();
        window = kavo_test::create_test_window(400, 300);
        ASSERT_NE(window, nullptr);
    }
    void TearDown() override {
        // Both modes are left while the window still exists, since they are given its handle and
        // the scroll bar is its child.
        leave_dc_scroll(window);
        clipboard_text_off(window);
        set_printing(0);
        toolbar_height = 0;
        destroy_window(window);
        DisplayTest::TearDown();
    }
    int command(command_handler handler, const std::string& line) {
        // The buffer is static so that tokens pointing into it stay valid after this helper
        // returns. Each call overwrites it, and lines over 127 characters are cut.
        static char text[128];
        std::snprintf(text, sizeof text, "%s", line.c_str());
        set_command_tokens(text);
        services().command_line.clear();
        return handler(window, next_command_token(ARG_SEPARATORS)).result();
    }
    HWND window = nullptr;
};

TEST_F(GeometryTest, PlotHeightLeavesRoomForToolBarAxisAndCommandBox) {
    const int axis = get_axis_font_height(), cmdline = get_cmdline_font_height(),
              parm = get_parm_font_height();
    ASSERT_EQ(axis, 16);
    // In domain 0 the plot takes 45 percent of the height below the toolbar: 570 * 45 / 100 = 256.
    // In domain 1 it takes what the toolbar, two command lines and five axis text heights leave.
    // When printing, the toolbar does not count, and three parameter lines and four axis heights
    // are taken off.
    const struct {
        int domain, toolbar, printing, height, plot;
    } cases[] = {
        {0, 30, 0, 600, 256},
        {0, 0, 0, 600, 270},
        {1, 30, 0, 600, 600 - 30 - 2 * cmdline - 5 * axis},
        {1, 30, 1, 600, 600 - 3 * parm - 4 * axis},
    };
    for (const auto& c : cases) {
        headerA.domain[0] = static_cast<int16_t>(c.domain);
        toolbar_height = c.toolbar;
        set_printing(c.printing);
        EXPECT_EQ(get_plot_height(c.height), c.plot) << c.domain << " " << c.toolbar << " " << c.printing;
    }
    EXPECT_EQ(scale_percent(600, 50), 300);
    // 601 * -50 / 100 is -300.5, and the fraction is dropped towards zero.
    EXPECT_EQ(scale_percent(601, -50), -300);
}

TEST_F(GeometryTest, DigitKeysLiftTheTraceByTenPercentSteps) {
    load_peak(64, 20, 4.0f);
    EXPECT_EQ(command(dc_command, "DC"), 1);
    HWND bar = find_child(window, DC_SCROLL_ID);
    ASSERT_NE(bar, nullptr);
    const int resting = point_to_ypixel(20, draw_height);
    // The digit counts tens of percent, so 5 lifts the trace by half the plot height. The bar's
    // position is the negated offset, because scroll positions grow downwards.
    dc_scroll_key(window, '5');
    EXPECT_EQ(show.dc_offset, 50.0f);
    EXPECT_EQ(get_scroll_pos(bar, SCROLL_BAR_CONTROL), -50);
    EXPECT_EQ(point_to_ypixel(20, draw_height), resting - draw_height / 2);

    recording_dc dc;
    paint_display(window, dc, draw_width, draw_height);
    const std::vector<dc_record> shown = records(dc, dc_op::text_out);
    ASSERT_FALSE(shown.empty());
    // The offset is the last text painted, so it lies over the rest of the picture.
    EXPECT_EQ(shown.back().text, "50");
    EXPECT_EQ(shown.back().args, (std::vector<int>{2 * caps_width, 0}));

    // A page step is 10, so the offset falls from 50 to 40.
    dc_scroll(window, SCROLL_PAGE_DOWN, 0, bar);
    EXPECT_EQ(show.dc_offset, 40.0f);
    dc_scroll_key(window, '0');
    EXPECT_EQ(show.dc_offset, 0.0f);
    EXPECT_EQ(point_to_ypixel(20, draw_height), resting);
    // A key that is not a digit only beeps. The count of one also shows that the digits before it
    // did not.
    dc_scroll_key(window, 'x');
    EXPECT_EQ(services().beeps, 1);
}

TEST_F(GeometryTest, ScrollCodesMoveThePositionWithinItsRange) {
    command(dc_command, "DC");
    HWND bar = find_child(window, DC_SCROLL_ID);
    // The rows build on each other: each starts from the offset the row before left. The position
    // matters only for thumb tracking, where 70 gives -70. The line down after -100 shows that the
    // range's end holds.
    const struct {
        unsigned code;
        int position;
        float offset;
    } steps[] = {{SCROLL_LINE_DOWN, 0, -1.0f},     {SCROLL_LINE_UP, 0, 0.0f},     {SCROLL_PAGE_UP, 0, 10.0f},
                 {SCROLL_THUMB_TRACK, 70, -70.0f}, {SCROLL_PAGE_DOWN, 0, -80.0f}, {SCROLL_TOP, 0, -100.0f},
                 {SCROLL_LINE_DOWN, 0, -100.0f},   {SCROLL_BOTTOM, 0, 0.0f},      {SCROLL_END, 0, 0.0f}};
    for (const auto& s : steps) {
        dc_scroll(window, s.code, s.position, bar);
        EXPECT_EQ(show.dc_offset, s.offset) << s.code;
    }
    // Leaving the mode removes the bar and also clears any shift of the trace.
    leave_dc_scroll(window);
    EXPECT_EQ(find_child(window, DC_SCROLL_ID), nullptr);
    EXPECT_EQ(is_dc_scroll_on(), 0);
    EXPECT_EQ(show.dc_offset, 0.0f);
}

TEST_F(GeometryTest, ClipboardTextOverlay) {
    // With nothing on the clipboard the overlay is on but draws no text, so the recorder can be
    // used again below.
    clipboard_empty();
    clipboard_text_on(window);
    EXPECT_EQ(is_clipboard_text_on(), 1);
    recording_dc dc;
    draw_clipboard_text(view(), window, dc, draw_width, draw_height);
    EXPECT_TRUE(records(dc, dc_op::draw_text).empty());

    clipboard_set_text("peak\tarea");
    // The vertical position comes first: 150 is the top and 100 the left edge of the text's
    // rectangle.
    set_clipboard_text_pos(150, 100);
    draw_clipboard_text(view(), window, dc, draw_width, draw_height);
    const std::vector<dc_record> drawn = records(dc, dc_op::draw_text);
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].text, "peak\tarea");
    EXPECT_EQ(drawn[0].args[0], 100);
    EXPECT_EQ(drawn[0].args[1], 150);
    EXPECT_EQ(drawn[0].args[4] & DT_EXPANDTABS, DT_EXPANDTABS);

    clipboard_text_off(window);
    EXPECT_EQ(is_clipboard_text_on(), 0);
}

TEST_F(GeometryTest, ADLiftsTheRealPartByAThirdOfItsRange) {
    load({-3.0f, 0.0f, 6.0f}, {1.0f, 1.0f, 1.0f});
    data_modified = 0;
    // Each call adds a third of the range, (6 - -3) / 3 = 3, to the real parts. After two calls -3
    // becomes 3 and 6 becomes 12, while the imaginary parts keep their 1. A shift leaves the range
    // at 9, so both steps are equal.
    command(ad_command, "AD");
    command(ad_command, "AD");
    EXPECT_EQ(data[0], fcomplex(3.0f, 1.0f));
    EXPECT_EQ(data[2], fcomplex(12.0f, 1.0f));
    EXPECT_EQ(data_modified, 1);
    find_data_min_max();
    EXPECT_EQ(show.data_max - show.data_min, 9.0f);
}

// ---- Rubber band ------------------------------------------------------------------------------------

TEST_F(GeometryTest, HitTestFindsTheHandlesAndTheBody) {
    // The arguments are left, right, top, bottom and handle size. Mouse positions include the
    // toolbar's 20 rows, so y = 71 is row 51 of the plot, just inside the top edge. The corner
    // handles reach 8 pixels inwards: x = 101 grabs one, x = 108 already moves the whole
    // rectangle. Sides away from the corners also move it.
    set_drag_rect(100, 200, 50, 150, 8);
    toolbar_height = 20;
    const struct {
        int x, y;
        int result;
        int type;
        cursor_kind cursor;
    } cases[] = {
        {99, 100, 0, DRAG_NONE, CURSOR_ARROW},          {150, 171, 0, DRAG_NONE, CURSOR_ARROW},
        {101, 71, 2, DRAG_TOP_LEFT, CURSOR_SIZE_NWSE},  {101, 169, 3, DRAG_BOTTOM_LEFT, CURSOR_SIZE_NESW},
        {199, 71, 4, DRAG_TOP_RIGHT, CURSOR_SIZE_NESW}, {199, 169, 5, DRAG_BOTTOM_RIGHT, CURSOR_SIZE_NWSE},
        {108, 100, 1, DRAG_MOVE, CURSOR_CROSS},         {107, 100, 1, DRAG_MOVE, CURSOR_CROSS},
        {108, 71, 1, DRAG_MOVE, CURSOR_CROSS},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        EXPECT_EQ(drag_rect_hit_test(window, mouse_point{int16_t(c.x), int16_t(c.y)}), c.result);
        EXPECT_EQ(get_drag_type(), c.type);
        EXPECT_EQ(get_window_cursor(window), c.cursor);
    }
    set_drag_active();
    // During a drag the pointer's position no longer decides: 0,0 is outside, yet the type left by
    // the last row is returned.
    EXPECT_EQ(drag_rect_hit_test(window, mouse_point{0, 0}), DRAG_MOVE);
    clear_drag_active();
}

TEST_F(GeometryTest, DraggingMovesTheGrabbedPartAndLeavesNoTrace) {
    std::unique_ptr<DC> before = get_window_dc(window);
    const COLORREF at_start = before->get_pixel(150, 50);
    set_drag_rect(100, 200, 50, 150, 8);
    // The hit test picks the bottom right corner, and the anchor fixes where the pointer's travel
    // is measured from.
    drag_rect_hit_test(window, mouse_point{199, 149});
    set_drag_anchor(mouse_point{199, 149});
    {
        std::unique_ptr<DC> dc = get_window_dc(window);
        set_drawing_mapping(*dc, draw_width, draw_height);
        draw_drag_rect(*dc, ZoomBrush);
    }
    drag_rect_update(window, mouse_point{219, 159}, ZoomBrush, 0);
    drag_rect_record r;
    get_drag_rect(&r);
    // The pointer went 20 right and 10 down, so only the right and bottom edges move, to 220 and
    // 160.
    EXPECT_EQ(std::vector<int>({r.left, r.right, r.top, r.bottom, r.handle}),
              std::vector<int>({100, 220, 50, 160, 8}));
    drag_rect_stretch(window, mouse_point{229, 169}, ZoomBrush);
    get_drag_rect(&r);
    EXPECT_EQ(std::vector<int>({r.right, r.bottom}), std::vector<int>({230, 170}));
    {
        std::unique_ptr<DC> dc = get_window_dc(window);
        set_drawing_mapping(*dc, draw_width, draw_height);
        EXPECT_NE(dc->get_pixel(150, 50), at_start);
        // Drawing inverts the pixels, so a second drawing at the same place erases the band. A
        // leftover from an earlier position would show as a changed pixel.
        draw_drag_rect(*dc, ZoomBrush);
        EXPECT_EQ(dc->get_pixel(150, 50), at_start);
        EXPECT_EQ(dc->get_pixel(230, 170), at_start);
    }
    clear_drag_rect();
    get_drag_rect(&r);
    EXPECT_EQ(std::vector<int>({r.left, r.right, r.top, r.bottom}), std::vector<int>({0, 0, 0, 0}));
}

}  // namespace
