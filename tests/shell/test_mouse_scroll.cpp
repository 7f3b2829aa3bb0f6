// The main window's scroll bars, the wheel, the size handler and the paint, through the program
// started headless.
#include <cmath>
#include <string>
#include <vector>

#include "analysis/settings.h"
#include "data/memory.h"
#include "data/services.h"
#include "data/slice.h"
#include "data/subroutine_state.h"
#include "data/window_state.h"
#include "display/geometry.h"
#include "display/image_display.h"
#include "display/mapping.h"
#include "display/pens.h"
#include "display/vrange.h"
#include "platform/dc_devices.h"
#include "platform/scrollbar.h"
#include "platform/window.h"
#include "shell/scroll.h"
#include "test_subroutines_fixture.h"

namespace {

using kavo_test::Modes;
using kavo_test::SubroutineTest;

// Drives the main window's size, scroll, wheel and paint handling with messages, key presses and
// typed commands, then reads back the bar and the display values behind it. In 1D the vertical bar
// stands for the vertical scale, in 2D for the threshold MH, and in the image display for the
// brightness. A size message sets the bar's range and position for the current view, so the tests
// that step a bar send one first. Those display values are globals shared between tests, so the
// fixture gives them known values before each one.
class ScrollTest : public SubroutineTest {
   protected:
    void SetUp() override {
        SubroutineTest::SetUp();
        MH = 0;
        show.vscale_scroll = 0;
        show.vscale = 1;
        horizontal_scroll_bars = 0;
    }
    // The cases leave MH at values such as 12.25 or 16. It goes to 20 here, not back to the 0 of
    // SetUp.
    void TearDown() override {
        horizontal_scroll_bars = 0;
        MH = 20;
        SubroutineTest::TearDown();
    }
    static void size(int width, int height) {
        send_message(hWndMain, MSG_SIZE, 0, make_point_param(width, height));
    }
    // The code travels in the low word and the thumb position in the high word, so a position has
    // 16 bits. The last argument of 0 means the window's own bar; a child bar puts its id there.
    static void vscroll(unsigned code, unsigned position = 0) {
        send_message(hWndMain, MSG_VSCROLL, make_word_pair(code, position), 0);
    }
    static std::vector<int> vertical_bar() {
        int min = 0, max = 0;
        get_scroll_range(hWndMain, SCROLL_BAR_VERTICAL, &min, &max);
        return {min, max, get_scroll_pos(hWndMain, SCROLL_BAR_VERTICAL)};
    }
    static std::vector<int> horizontal_range() {
        int min = 0, max = 0;
        get_scroll_range(hWndMain, SCROLL_BAR_HORIZONTAL, &min, &max);
        return {min, max};
    }
};

TEST_F(ScrollTest, SizeSetsTheDrawingSizeAndTheBarsByView) {
    // In 1D the bar position is the negated scale offset, so 120 gives -120. In 2D it is 100 times
    // the root of MH: 12.25 has root 3.5, hence 350. The horizontal range is 0 to 100 only in 1D
    // with the bars switched on; the 2D case sets the same flag and still gets an empty range.
    struct {
        const char* name;
        Modes modes;
        int horizontal;
        std::vector<int> vertical;  // min, max, position
        std::vector<int> h_range;
    } cases[] = {
        {"1D", {}, 0, {-5000, 5000, -120}, {0, 0}},
        {"1D with horizontal bars", {}, 1, {-5000, 5000, -120}, {0, 100}},
        {"2D", {"2D"}, 1, {0, 1000, 350}, {0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        all_off();
        on(c.modes);
        horizontal_scroll_bars = c.horizontal;
        show.vscale_scroll = 120;
        MH = 12.25f;
        size(800, 600);
        EXPECT_EQ(std::vector<int>({draw_width, draw_height}), std::vector<int>({800, 600}));
        EXPECT_EQ(vertical_bar(), c.vertical);
        EXPECT_EQ(horizontal_range(), c.h_range);
    }
}

TEST_F(ScrollTest, TheVerticalBarStepsByView) {
    // A 1D line is 5 and a page 50, held within -5000 and 5000; top goes to 5000 and bottom to 0,
    // not to the two ends of the range. The thumb word 0xFFF6 is -10 as a signed 16-bit number. A
    // 2D line is the root of MH but at least 1, and a page is ten lines: MH 16 gives 4 and 40.
    struct {
        const char* name;
        Modes modes;
        float threshold;
        unsigned code, position;
        int start, end;
    } cases[] = {
        {"1D line up", {}, 0, SCROLL_LINE_UP, 0, 0, -5},
        {"1D line down", {}, 0, SCROLL_LINE_DOWN, 0, 0, 5},
        {"1D page up", {}, 0, SCROLL_PAGE_UP, 0, 10, -40},
        {"1D top", {}, 0, SCROLL_TOP, 0, -300, 5000},
        {"1D bottom", {}, 0, SCROLL_BOTTOM, 0, -300, 0},
        {"1D thumb, read signed", {}, 0, SCROLL_THUMB_TRACK, 0xFFF6, 0, -10},
        {"1D held at the end", {}, 0, SCROLL_PAGE_DOWN, 0, 4990, 5000},
        {"2D line up, root 4", {"2D"}, 16, SCROLL_LINE_UP, 0, 400, 396},
        {"2D page down, root 4", {"2D"}, 16, SCROLL_PAGE_DOWN, 0, 400, 440},
        {"2D line, a small root steps 1", {"2D"}, 0.25f, SCROLL_LINE_DOWN, 0, 50, 51},
        {"2D thumb", {"2D"}, 0, SCROLL_THUMB_POSITION, 700, 0, 700},
        {"2D held at 0", {"2D"}, 16, SCROLL_PAGE_UP, 0, 20, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        all_off();
        on(c.modes);
        MH = c.threshold;
        size(800, 600);
        // Set after the size message, which places the bar from the scale or MH. The step still
        // comes from MH and not from this position: the last case starts at 20 with MH 16, so a
        // page of 40 would reach -20 and is held at 0.
        vscroll_pos = c.start;
        vscroll(c.code, c.position);
        EXPECT_EQ(vscroll_pos, c.end);
        EXPECT_EQ(get_scroll_pos(hWndMain, SCROLL_BAR_VERTICAL), c.end);
        // Moving the bar must also change the value it stands for. In 1D, -5 gives an offset of 5
        // and a scale of 2 to the power 0.05; in 2D, 396 gives an MH of 3.96 squared, about 15.68.
        if (c.modes.empty()) {
            EXPECT_EQ(show.vscale_scroll, -c.end);
            EXPECT_FLOAT_EQ(show.vscale, std::pow(2.0f, -c.end / 100.0f));
        } else {
            EXPECT_FLOAT_EQ(MH, (c.end / 100.0f) * (c.end / 100.0f));
        }
    }
}

TEST_F(ScrollTest, HomeAndEndTakeTheBarToItsEnds) {
    size(800, 600);
    headless::press(VKEY_HOME);
    ASSERT_TRUE(settle());
    EXPECT_EQ(vscroll_pos, 5000);
    headless::press(VKEY_END);
    ASSERT_TRUE(settle());
    EXPECT_EQ(vscroll_pos, 0);
    EXPECT_FLOAT_EQ(show.vscale, 1.0f);
}

// The integrals' child bars are routed to the integrals even while the main bar rests: a line
// down lowers the curves' scale offset or zero position by one.
TEST_F(ScrollTest, TheBarRestsWhileAnIntegralIsDrawnOrItIsSuspendedAndHandsChildBarsOn) {
    size(800, 600);
    // Mode 2 is the state between the click that begins an integral and the one that ends it.
    cursor_mode = 2;
    vscroll(SCROLL_LINE_UP);
    EXPECT_EQ(vscroll_pos, 0);
    cursor_mode = 0;
    set_vscroll_suspended(1);
    vscroll(SCROLL_LINE_UP);
    EXPECT_EQ(vscroll_pos, 0);
    // The main bar is still suspended here, so a change can only come from the routing by child
    // bar id. The old value is put back because both offsets are globals.
    for (int* value : {&show.integral_offset, &show.integral_zero}) {
        const int bar = value == &show.integral_offset ? ID_SCROLL_BAR_ID : ID_ZERO_SCROLL_BAR_ID;
        SCOPED_TRACE(bar);
        const int before = *value;
        send_message(hWndMain, MSG_VSCROLL, make_word_pair(SCROLL_LINE_DOWN, 0), bar);
        EXPECT_EQ(*value, before - 1);
        *value = before;
    }
    set_vscroll_suspended(0);
    EXPECT_EQ(vscroll_pos, 0);
}

TEST_F(ScrollTest, TheWheelStepsLinesAndWithShiftPages) {
    size(800, 600);
    // Only the sign of the delta counts, not its size: -240 with Shift moves one page of 50, not
    // two. A delta of 0 moves nothing.
    struct {
        int delta;
        unsigned flags;
        int end;
    } cases[] = {{120, 0, -5}, {-120, 0, 5}, {120, MOUSE_SHIFT, -50}, {-240, MOUSE_SHIFT, 50}, {0, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.delta) + (c.flags ? " shift" : ""));
        vscroll_pos = 0;
        send_message(hWndMain, MSG_MOUSE_WHEEL, make_word_pair(c.flags, static_cast<unsigned>(c.delta)), 0);
        EXPECT_EQ(vscroll_pos, c.end);
    }
}

// The horizontal bar moves the zoom region by a share of its width, at least one point, and never
// past either end of the data.
TEST_F(ScrollTest, TheHorizontalBarMovesTheZoomRegionWithinTheData) {
    make_fid(1024);
    horizontal_scroll_bars = 1;
    size(800, 600);
    show.layout_points = 2048;  // as the paint of complex data sets it
    // A page is a tenth of x1 - x0, rounded down: 100 to 599 gives 499 / 10 = 49. At an end the
    // step is shortened and the width kept: 850 to 1020 would move by 17, but only 3 points remain
    // before 1023, so it becomes 853 to 1023.
    struct {
        const char* name;
        int x0, x1;
        unsigned code;
        int ex0, ex1;
    } cases[] = {
        {"line right on a narrow region", 100, 199, SCROLL_LINE_RIGHT, 101, 200},
        {"line left on a narrow region", 100, 199, SCROLL_LINE_LEFT, 99, 198},
        {"page right", 100, 599, SCROLL_PAGE_RIGHT, 149, 648},
        {"line right at the end", 900, 1023, SCROLL_LINE_RIGHT, 900, 1023},
        {"page right near the end", 800, 1000, SCROLL_PAGE_RIGHT, 820, 1020},
        {"page right at the end", 850, 1020, SCROLL_PAGE_RIGHT, 853, 1023},
        {"line left at the start", 0, 50, SCROLL_LINE_LEFT, 0, 50},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        show.zoom_x0 = c.x0;
        show.zoom_x1 = c.x1;
        send_message(hWndMain, MSG_HSCROLL, make_word_pair(c.code, 0), 0);
        EXPECT_EQ(std::vector<int>({show.zoom_x0, show.zoom_x1}), std::vector<int>({c.ex0, c.ex1}));
        EXPECT_EQ(hscroll_pos, point_to_percent((show.zoom_x0 + show.zoom_x1) / 2));
    }
    // The last case leaves the region at 0 to 50, so a page is 5 points and the end is reached
    // after 195 of them; the remaining pages must not push it further.
    for (int i = 0; i < 200; ++i)
        send_message(hWndMain, MSG_HSCROLL, make_word_pair(SCROLL_PAGE_RIGHT, 0), 0);
    EXPECT_EQ(show.zoom_x1, 1023);
}

// The paint maps the drawing below the tool bar, draws the display and then the command box over
// the bottom of it.
TEST_F(ScrollTest, ThePaintDrawsTheCommandBoxAfterTheDisplay) {
    ASSERT_GT(toolbar_height, 0);
    // A flat spectrum lies on the zero line, drawn below the tool bar.
    std::vector<fcomplex> flat(64, fcomplex(1.0f, 0.0f));
    headerA.points[0] = 64;
    headerA.domain[0] = 1;
    show.cvNMRdata = flat.data();
    show.display_layout = 1;
    // The range is taken from the data just installed, so this has to follow the assignment of
    // show.cvNMRdata and come before the paint.
    find_data_min_max();
    invalidate_window(hWndMain);
    update_window(hWndMain);
    std::unique_ptr<DC> dc = get_window_dc(hWndMain);
    ASSERT_TRUE(dc);
    EXPECT_EQ(dc->get_pixel(draw_width / 2, toolbar_height + get_plot_height(draw_height)), get_real_color());
    EXPECT_EQ(dc->get_pixel(draw_width / 2, draw_height - 2), get_background_color());
    // The samples belong to this test's local vector, so the global pointer must not outlive it.
    show.cvNMRdata = nullptr;
}

// Typed IMAGE takes the vertical bar as its brightness (0..1000, starting where it was left); the
// bar's moves reach the picture's grey levels; 1D leaves the display and gives the bar back to
// the 1D scale.
TEST_F(ScrollTest, TheImageDisplayTakesTheBarAsItsBrightnessAnd1DLeavesIt) {
    // A destructor does the cleanup so that it also runs when an ASSERT returns early. The data
    // pointer is cleared before the slices are freed because it points into the first of them.
    struct restore {
        ~restore() {
            if (is_image_display()) leave_image_display(nullptr);
            reset_image_display();
            show.cvNMRdata = nullptr;
            free_arrayed_data();
            set_arrayed_level(0);
        }
    } restore_image;
    headerA = cdff_header{};
    headerA.points[0] = 32;
    headerA.points[1] = 8;
    headerA.points[2] = headerA.points[3] = 1;
    cvmxSlices = alloc_cvmx(8, 32);
    for (int s = 0; s < 8; ++s)
        for (int k = 0; k < 32; ++k) cvmxSlices[s][k] = fcomplex(k == 5 ? 25600.0f : 0.0f, 0.0f);
    set_arrayed_level(1);
    show.cvNMRdata = cvmxSlices[0];
    set_image_scroll(10);
    size(800, 600);
    // With the mode off, a command is typed as a whole line ended by Enter; it is switched on
    // again at the end of the test.
    set_two_letter_mode(0);
    type("image a\r");
    ASSERT_EQ(is_image_display(), 1);
    EXPECT_EQ(headless::status_text(1), "Image Display");
    EXPECT_EQ(vertical_bar(), (std::vector<int>{0, 1000, 10}));
    // The grey level grows in proportion to the bar and stops at 255. Position 5 gives 128, so
    // position 10 would give 256 and is cut to 255.
    EXPECT_EQ(image_grey_index(25600.0f), 255) << "the tallest value is white at 10";
    vscroll(SCROLL_LINE_UP);
    EXPECT_EQ(get_image_scroll(), 9);
    vscroll(SCROLL_PAGE_DOWN);
    EXPECT_EQ(get_image_scroll(), 59);
    vscroll(SCROLL_THUMB_POSITION, 5);
    EXPECT_EQ(get_image_scroll(), 5);
    EXPECT_EQ(image_grey_index(25600.0f), 128);
    vscroll(SCROLL_THUMB_POSITION, 1500);
    EXPECT_EQ(get_image_scroll(), 1000);
    // Changed while the image display owns the bar, to show that 1D places the bar from the scale
    // offset, at -30, and not from the brightness position of 1000.
    show.vscale_scroll = 30;
    type("1D\r");
    EXPECT_EQ(is_image_display(), 0);
    EXPECT_EQ(headless::status_text(1), "Base Level");
    EXPECT_EQ(vertical_bar(), (std::vector<int>{-5000, 5000, -30}));
    EXPECT_EQ(get_image_scroll(), 1000) << "kept for the next time";
    set_two_letter_mode(1);
}

}  // namespace
