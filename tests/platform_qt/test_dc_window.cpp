// The window DC: drawing code reaches the main window's client image, in a paint and outside it.
#include <gtest/gtest.h>

#include <QImage>

#include "platform/dc_devices.h"
#include "platform/qt/window_internal.h"
#include "test_dc_support.h"
#include "window_fixture.h"

using namespace dc_test;

namespace {

class WindowDcTest : public kavo_test::WindowTest {};

TEST_F(WindowDcTest, PaintDrawsOnTheClientImage) {
    headless::resize(320, 200);
    on_message = [](HWND w, unsigned message, msg_wparam wparam, msg_lparam lparam) -> msg_result {
        if (message != MSG_PAINT) return def_window_proc(w, message, wparam, lparam);
        auto dc = get_window_dc(w);
        dc->set_map_mode(MM_ANISOTROPIC);
        dc->set_window_ext(320, 200);
        dc->set_viewport_ext(320, 200);
        dc->set_viewport_org(0, 30);  // below a tool bar
        dc->move_to(0, 0);
        dc->line_to(100, 0);
        return def_window_proc(w, message, wparam, lparam);
    };
    invalidate_window(window);
    settle();
    const QImage client = client_image(window);
    EXPECT_EQ(pixel(client, 0, 30), RGB(0, 0, 0));
    EXPECT_EQ(pixel(client, 99, 30), RGB(0, 0, 0));
    EXPECT_EQ(pixel(client, 100, 30), RGB(255, 255, 255));
    EXPECT_EQ(pixel(client, 50, 29), RGB(255, 255, 255));
}

TEST_F(WindowDcTest, CapsAreTheClientSize) {
    headless::resize(400, 250);
    settle();
    auto dc = get_window_dc(window);
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(dc->get_device_caps(HORZRES), 400);
    EXPECT_EQ(dc->get_device_caps(VERTRES), 250);
    EXPECT_EQ(dc->get_device_caps(LOGPIXELSY), 96);
}

TEST_F(WindowDcTest, MarkOutsideAPaintShowsAndGoesAgain) {
    headless::resize(200, 100);
    settle();
    const QImage before = client_image(window);
    object_guard brush(create_solid_brush(RGB(0, 128, 128)));
    for (int pass = 0; pass < 2; ++pass) {
        auto dc = get_window_dc(window);
        dc->select_object(brush.handle);
        dc->pat_blt(20, 20, 60, 1, PATINVERT);
        dc->pat_blt(20, 20, 1, 40, PATINVERT);
        dc->select_object(get_stock_brush(WHITE_BRUSH));
        if (pass == 0) {
            dc.reset();
            EXPECT_EQ(pixel(client_image(window), 40, 20), RGB(255, 127, 127));
        }
    }
    EXPECT_TRUE(client_image(window) == before);
}

// The image's memory is kept from size to size and filled only when something draws on or reads
// it: what an earlier size drew must never show through, whichever way the pixels are reached.
TEST_F(WindowDcTest, ANewSizeShowsOnlyTheBackground) {
    object_guard red(create_solid_brush(RGB(255, 0, 0)));
    struct reach {
        const char* name;
        COLORREF (*look)(HWND window, int x, int y);
    };
    const reach reaches[] = {
        {"client image", [](HWND w, int x, int y) { return pixel(client_image(w), x, y); }},
        {"DC reading", [](HWND w, int x, int y) { return get_window_dc(w)->get_pixel(x, y); }},
        {"DC drawing elsewhere",
         [](HWND w, int x, int y) {
             get_window_dc(w)->set_pixel(0, 0, RGB(0, 0, 255));
             return pixel(client_image(w), x, y);
         }},
    };
    for (const reach& r : reaches) {
        SCOPED_TRACE(r.name);
        headless::resize(320, 200);
        settle();
        get_window_dc(window)->fill_rect(dc_rect{0, 0, 320, 200}, red.handle);
        headless::resize(300, 180);
        {
            auto measuring = get_window_dc(window);  // a DC that only measures leaves the pixels alone
            ASSERT_NE(measuring, nullptr);
            EXPECT_GT(measuring->get_text_extent("Ag").cx, 0);
        }
        EXPECT_EQ(r.look(window, 150, 90), RGB(255, 255, 255));
        EXPECT_EQ(r.look(window, 299, 179), RGB(255, 255, 255));
    }
}

// Of the rows a new size or an erase left waiting, a drawing fills only those its clip reaches (a
// paint of the command line touches no other row); the others take, when the image is read, the
// background in force when they were left.
TEST_F(WindowDcTest, DrawingFillsOnlyTheRowsItReaches) {
    object_guard red(create_solid_brush(RGB(255, 0, 0)));
    struct drawing {
        const char* name;
        int top, bottom;  // the rows reached
        void (*draw)(DC& dc, HBRUSH brush);
    };
    const drawing drawings[] = {
        {"strip", 150, 170,
         [](DC& dc, HBRUSH b) {
             dc.fill_rect(dc_rect{0, 150, 320, 170}, b);
         }},
        {"text in its box", 176, 196,
         [](DC& dc, HBRUSH) {
             dc_rect box{4, 176, 300, 196};
             dc.draw_text("Ready", &box, DT_LEFT | DT_TOP);
         }},
        {"line in a clip", 60, 70,
         [](DC& dc, HBRUSH) {
             dc.intersect_clip_rect(0, 60, 320, 70);
             dc.move_to(0, 0);
             dc.line_to(319, 199);
         }},
        {"pixel read", 40, 41, [](DC& dc, HBRUSH) { EXPECT_EQ(dc.get_pixel(10, 40), RGB(255, 255, 255)); }},
    };
    headless::resize(320, 200);
    for (const drawing& d : drawings) {
        SCOPED_TRACE(d.name);
        set_erase_color(window, 255, 255, 255);
        invalidate_window(window);
        settle();
        get_window_dc(window)->fill_rect(dc_rect{0, 0, 320, 200}, red.handle);  // what the erase must hide
        invalidate_window(window);
        settle();
        d.draw(*get_window_dc(window), red.handle);
        EXPECT_EQ(find_window(window)->rows_waiting, 200 - (d.bottom - d.top));
        set_erase_color(window, 0, 0, 255);
        const QImage client = client_image(window);
        for (int y : {0, d.top - 1, d.bottom, 199}) EXPECT_EQ(pixel(client, 5, y), RGB(255, 255, 255)) << y;
        EXPECT_EQ(find_window(window)->rows_waiting, 0);
    }
}

TEST_F(WindowDcTest, NoDcForAWindowThatIsGone) {
    EXPECT_EQ(get_window_dc(nullptr), nullptr);
    HWND other = create_frame_window(main_window_params{});
    destroy_window(other);
    EXPECT_EQ(get_window_dc(other), nullptr);
}

}  // namespace
