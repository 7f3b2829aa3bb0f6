// The main window offscreen: client size, the backing image, paints, title, capture and cursors.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <filesystem>

#include "platform/cursor.h"
#include "platform/headless.h"
#include "platform/qt/window_internal.h"
#include "platform/scrollbar.h"
#include "platform/window.h"
#include "window_fixture.h"

namespace {

using kavo_test::WindowTest;

TEST_F(WindowTest, CreationRunsTheCreateMessageBeforeReturningAndThenSizesThePaint) {
    struct {
        std::vector<unsigned> ids;
        // Static because the procedure below is a lambda without captures, as a plain function
        // pointer needs, and can only reach storage that isn't local to the call.
        std::string text;
    } static log;
    // Static storage keeps its contents if the test is run again in the same process, so it starts
    // from empty each time.
    log = {};
    main_window_params params;
    params.create_text = "-m start.mac";
    params.proc = [](HWND w, unsigned m, msg_wparam wp, msg_lparam lp) -> msg_result {
        log.ids.push_back(m);
        // For MSG_CREATE the lparam carries a pointer to the creation text. It is copied here, so
        // the check below doesn't depend on how long that text lives.
        if (m == MSG_CREATE) log.text = reinterpret_cast<const char*>(lp);
        return def_window_proc(w, m, wp, lp);
    };
    HWND other = create_frame_window(params);
    ASSERT_NE(other, nullptr);
    // Only the create message has run when the call returns; the size and the first paint wait for
    // the pump, in that order, so a program knows its size before it draws.
    EXPECT_EQ(log.ids, std::vector<unsigned>{MSG_CREATE});
    EXPECT_EQ(log.text, "-m start.mac");
    headless::pump();
    EXPECT_EQ(log.ids, (std::vector<unsigned>{MSG_CREATE, MSG_SIZE, MSG_PAINT}));
    destroy_window(other);
}

// The client size is read in three places that must agree: the query, the size message and the
// backing image. Each pass counts its messages from zero because the list is cleared at its end.
TEST_F(WindowTest, ResizeGivesTheClientSizeInTheSizeMessageAndTheBackingImage) {
    const struct { int width, height; } sizes[] = {{640, 480}, {300, 200}, {1024, 700}};
    for (const auto& s : sizes) {
        SCOPED_TRACE(s.width);
        headless::resize(s.width, s.height);
        headless::pump();
        int w = 0, h = 0;
        get_client_area_size(window, &w, &h);
        EXPECT_EQ(w, s.width);
        EXPECT_EQ(h, s.height);
        const auto size_messages = messages(MSG_SIZE);
        ASSERT_EQ(size_messages.size(), 1u);
        EXPECT_EQ(param_low(size_messages[0].lparam), s.width);
        EXPECT_EQ(param_high(size_messages[0].lparam), s.height);
        const QImage image = client_image(window);
        EXPECT_EQ(image.size(), QSize(s.width, s.height));
        EXPECT_EQ(messages(MSG_PAINT).size(), 1u);  // a resize repaints the whole client
        seen.clear();
    }
}

TEST_F(WindowTest, PaintDrawsOnTheBackingImageAfterTheErase) {
    set_erase_color(window, 0, 0, 255);
    on_message = [](HWND w, unsigned m, msg_wparam, msg_lparam) -> msg_result {
        if (m == MSG_PAINT) {
            // The painter goes out of scope with this block, so it has let go of the backing image
            // before the handler returns.
            QPainter p(window_backing_image(w));
            p.fillRect(0, 0, 10, 10, Qt::red);
        }
        return 0;
    };
    invalidate_window(window);
    headless::pump();
    const QImage image = client_image(window);
    // The pixel at (5, 5) lies in the red square and (20, 20) outside it. Blue there shows the
    // erase ran, and red here shows it ran before the handler drew, not after.
    EXPECT_EQ(image.pixelColor(5, 5), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(20, 20), QColor(0, 0, 255));
    // Without erasing, what the last paint left stays under the new one.
    on_message = nullptr;
    // With the handler gone nothing draws red any more, so a red pixel can only be left over from
    // the previous paint. An erase would have turned it blue.
    invalidate_window(window, false);
    headless::pump();
    EXPECT_EQ(client_image(window).pixelColor(5, 5), QColor(Qt::red));
}

TEST_F(WindowTest, UpdateWindowPaintsAtOnceAheadOfTheQueue) {
    post_message(window, MSG_CHAR, 'a');
    invalidate_window(window);
    update_window(window);
    // Counted before any pump, while 'a' is still queued. The direct paint also uses up the
    // invalidation, which is why the pump below adds no second one.
    EXPECT_EQ(messages(MSG_PAINT).size(), 1u);
    EXPECT_FALSE(window_backing_image(window) == nullptr);
    headless::pump();
    EXPECT_EQ(messages(MSG_PAINT).size(), 1u);  // nothing left to paint
}

TEST_F(WindowTest, ClientImageIsSavedAsPngOfTheClientSize) {
    headless::resize(320, 240);
    headless::pump();
    const std::string path = (std::filesystem::temp_directory_path() / "kavo_client_test.png").string();
    // The file is read back through Qt, which checks that it is a readable image and not just that
    // the call reported success.
    ASSERT_TRUE(save_client_image(window, path.c_str()));
    QImage loaded(QString::fromStdString(path));
    EXPECT_EQ(loaded.size(), QSize(320, 240));
    std::filesystem::remove(path);
}

TEST_F(WindowTest, TitleAndPlacementReadBack) {
    set_window_text(window, "Kavo - UNTITLED - ");
    EXPECT_EQ(get_window_text(window), "Kavo - UNTITLED - ");
    EXPECT_EQ(headless::title(), "Kavo - UNTITLED - ");
    // The last two arguments are a width and a height, not a far corner: from (1, 1) the rectangle
    // reads back as 641 x 481. No pump is needed between setting and reading.
    move_window(window, 1, 1, 641, 481);
    int x = 0, y = 0, w = 0, h = 0;
    get_window_rect(window, &x, &y, &w, &h);
    EXPECT_EQ(x, 1);
    EXPECT_EQ(y, 1);
    EXPECT_EQ(w, 641);
    EXPECT_EQ(h, 481);
}

TEST_F(WindowTest, MainScrollBarWithAnEmptyRangeIsHiddenAndGivesItsRoomToTheClient) {
    int w0 = 0, h0 = 0;
    get_client_area_size(window, &w0, &h0);
    // A range that isn't empty brings the bar up, and the client loses exactly the bar's thickness
    // in width. The program hears of it through one size message, as for any other resize.
    set_scroll_range(window, SCROLL_BAR_VERTICAL, -5000, 5000);
    headless::pump();
    EXPECT_TRUE(is_scroll_bar_visible(window, SCROLL_BAR_VERTICAL));
    int w1 = 0, h1 = 0;
    get_client_area_size(window, &w1, &h1);
    EXPECT_EQ(w1, w0 - scroll_bar_thickness());
    ASSERT_EQ(messages(MSG_SIZE).size(), 1u);
    // Equal ends make the range empty, which hides the bar and gives the client back its first
    // width.
    set_scroll_range(window, SCROLL_BAR_VERTICAL, 0, 0);
    headless::pump();
    int w2 = 0;
    get_client_area_size(window, &w2, nullptr);
    EXPECT_EQ(w2, w0);
}

TEST_F(WindowTest, ScrollPositionIsKeptWithinTheRange) {
    set_scroll_range(window, SCROLL_BAR_HORIZONTAL, 0, 100);
    // The return value is the position before the call, here 0, not the one that was set. The 150
    // itself is cut to the upper end, 100.
    EXPECT_EQ(set_scroll_pos(window, SCROLL_BAR_HORIZONTAL, 150), 0);
    EXPECT_EQ(get_scroll_pos(window, SCROLL_BAR_HORIZONTAL), 100);
    set_scroll_pos(window, SCROLL_BAR_HORIZONTAL, -3);
    EXPECT_EQ(get_scroll_pos(window, SCROLL_BAR_HORIZONTAL), 0);
    set_scroll_pos(window, SCROLL_BAR_HORIZONTAL, 40);
    set_scroll_range(window, SCROLL_BAR_HORIZONTAL, 0, 20);  // a narrower range pulls it in
    EXPECT_EQ(get_scroll_pos(window, SCROLL_BAR_HORIZONTAL), 20);
}

TEST_F(WindowTest, ScrollActionsPostTheirCodeAndSourceAndLeaveThePositionToTheProgram) {
    set_scroll_range(window, SCROLL_BAR_VERTICAL, -5000, 5000);
    set_scroll_pos(window, SCROLL_BAR_VERTICAL, 10);
    // The 401 is the child's identifier: it finds the child again and also marks the messages that
    // come from it.
    HWND child = create_scroll_bar(window, 401, true, 0, 0, 16, 100);
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(find_child(window, 401), child);
    set_scroll_range(child, SCROLL_BAR_CONTROL, 0, 50);
    headless::pump();
    // Setting the ranges may have caused messages of its own, so the list is emptied before the
    // actions under test.
    seen.clear();
    // The Qt bar acts as the user clicked its arrow.
    window_scroll_bar(window, true)->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    static_cast<QScrollBar*>(window_widget(child))->triggerAction(QAbstractSlider::SliderPageStepSub);
    // This takes the route without a Qt widget. The action code goes in the low half of the wparam
    // and the position, 37, in the high half.
    post_scroll_action(window, SCROLL_BAR_HORIZONTAL, SCROLL_THUMB_POSITION, 37);
    headless::pump();
    const auto v = messages(MSG_VSCROLL);
    ASSERT_EQ(v.size(), 2u);
    EXPECT_EQ(param_low_unsigned(v[0].wparam), SCROLL_LINE_DOWN);
    // An lparam of 0 means the window's own bar, while a child bar gives its identifier. Both
    // arrive as MSG_VSCROLL, so this is how a program tells them apart.
    EXPECT_EQ(v[0].lparam, 0);
    EXPECT_EQ(param_low_unsigned(v[1].wparam), SCROLL_PAGE_UP);
    EXPECT_EQ(v[1].lparam, 401);
    const auto h = messages(MSG_HSCROLL);
    ASSERT_EQ(h.size(), 1u);
    EXPECT_EQ(param_high_unsigned(h[0].wparam), 37u);
    // Qt on its own would move a bar's value when an action is triggered. Both the stored position
    // and the Qt bar must still read 10, because moving is left to the program's answer to the
    // message.
    EXPECT_EQ(get_scroll_pos(window, SCROLL_BAR_VERTICAL), 10);
    EXPECT_EQ(window_scroll_bar(window, true)->value(), 10);
    destroy_window(child);
    EXPECT_EQ(find_child(window, 401), nullptr);
}

TEST_F(WindowTest, MouseInputCarriesPointButtonsAndModifiers) {
    headless::mouse(MSG_LBUTTON_DOWN, 10, 20, MOUSE_LBUTTON | MOUSE_SHIFT);
    headless::mouse(MSG_MOUSE_MOVE, 11, 21, MOUSE_LBUTTON);
    // The flags tell which buttons are down after the event, so the release of the only pressed
    // button carries 0.
    headless::mouse(MSG_LBUTTON_UP, 12, 22, 0);
    headless::mouse(MSG_RBUTTON_DBLCLK, 5, 6, MOUSE_RBUTTON | MOUSE_CONTROL);
    headless::mouse(MSG_MBUTTON_DOWN, 1, 2, MOUSE_MBUTTON);
    headless::wheel(-120, MOUSE_SHIFT);
    headless::pump();
    struct {
        unsigned id;
        unsigned flags;
        int x, y;
    } const expected[] = {
        {MSG_LBUTTON_DOWN, MOUSE_LBUTTON | MOUSE_SHIFT, 10, 20},
        {MSG_MOUSE_MOVE, MOUSE_LBUTTON, 11, 21},
        {MSG_LBUTTON_UP, 0, 12, 22},
        {MSG_RBUTTON_DBLCLK, MOUSE_RBUTTON | MOUSE_CONTROL, 5, 6},
        {MSG_MBUTTON_DOWN, MOUSE_MBUTTON, 1, 2},
    };
    // Only the mouse messages are kept, picked by their range of identifiers, so sizes, paints and
    // the like can't shift the comparison by index. The wheel message is the one beyond the table
    // and is checked separately.
    std::vector<kavo_test::seen_message> mouse;
    for (const auto& m : seen)
        if (m.id >= MSG_MOUSE_MOVE && m.id <= MSG_MOUSE_WHEEL) mouse.push_back(m);
    ASSERT_EQ(mouse.size(), std::size(expected) + 1);
    for (size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(mouse[i].id, expected[i].id);
        EXPECT_EQ(mouse[i].wparam, expected[i].flags);
        EXPECT_EQ(param_low(mouse[i].lparam), expected[i].x);
        EXPECT_EQ(param_high(mouse[i].lparam), expected[i].y);
    }
    EXPECT_EQ(mouse.back().id, MSG_MOUSE_WHEEL);
    // The wheel's turn sits in the high half as 16 bits, where -120 reads as 65416 until it is
    // cast back to signed; the modifiers share the low half.
    EXPECT_EQ(static_cast<int16_t>(param_high_unsigned(mouse.back().wparam)), -120);
    EXPECT_EQ(param_low_unsigned(mouse.back().wparam), MOUSE_SHIFT);
}

TEST_F(WindowTest, CursorHidingIsCountedAndAMouseMoveRestoresTheWindowCursor) {
    // The calls return the new count, which starts at 0: two hides give -1 and -2, and it takes
    // two shows to get back to 0. One show after two hides leaves the cursor hidden.
    EXPECT_EQ(show_cursor(false), -1);
    EXPECT_EQ(show_cursor(false), -2);
    EXPECT_EQ(show_cursor(true), -1);
    EXPECT_FALSE(is_cursor_visible());
    EXPECT_EQ(show_cursor(true), 0);
    EXPECT_TRUE(is_cursor_visible());
    EXPECT_EQ(client_widget(window)->cursor().shape(), Qt::ArrowCursor);
    // This changes the cursor for the moment only. The window's own cursor is set separately
    // below, and the next mouse move puts that one in place of the wait cursor.
    set_cursor(CURSOR_WAIT);
    EXPECT_EQ(client_widget(window)->cursor().shape(), Qt::WaitCursor);
    set_window_cursor(window, CURSOR_CROSS);
    headless::mouse(MSG_MOUSE_MOVE, 3, 3);
    headless::pump();
    EXPECT_EQ(current_cursor(), CURSOR_CROSS);
}

TEST_F(WindowTest, SystemColourChangeReachesTheProgram) {
    QEvent change(QEvent::ApplicationPaletteChange);
    // The event is handed straight to the widget, standing in for a palette change by the system,
    // and must result in one message to the program.
    QCoreApplication::sendEvent(window_widget(window), &change);
    headless::pump();
    EXPECT_EQ(messages(MSG_SYS_COLOR_CHANGE).size(), 1u);
}

TEST_F(WindowTest, CaptureFollowsSetAndReleaseAndEndsWithTheWindow) {
    EXPECT_EQ(get_capture(), nullptr);
    set_capture(window);
    EXPECT_EQ(get_capture(), window);
    release_capture();
    EXPECT_EQ(get_capture(), nullptr);
    set_capture(window);
    // Destroying the window without releasing first must clear the capture too; otherwise
    // get_capture would return the handle of a window that is gone.
    destroy_window(window);
    EXPECT_EQ(get_capture(), nullptr);
}

}  // namespace
