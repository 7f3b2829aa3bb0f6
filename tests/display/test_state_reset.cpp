// The display's reset puts every global of its state header back to the value the program starts
// with, and the view context's reset forgets the paint that filled it but keeps the printer.
#include <gtest/gtest.h>

#include <vector>

#include "display/state.h"
#include "display/view_context.h"
#include "platform/dc_recording.h"
#include "support/state_reset.h"

namespace {

KAVO_STATE_RESET_TEST(DisplayStateReset, KAVO_DISPLAY_RESET_GLOBALS, reset_display_state, kavo_test::no_owned)

TEST(DisplayStateReset, TheViewContextForgetsThePaintAndKeepsThePrinter) {
    view_context& v = view();
    recording_dc reference;
    const insert_look look{};
    v.device = view_device::picture;
    v.on_paper = true;
    v.plot_2D = {1, 2, 3, 4};
    v.plot_image = {5, 6, 7, 8};
    v.image_view = v.stacked_view = true;
    v.insert = &look;
    v.text_reference = &reference;
    v.page.top = 12;
    v.printer.held = 1;
    v.printer.job_state = 1;
    reset_display_state();
    EXPECT_EQ(v.device, view_device::window);
    EXPECT_FALSE(v.on_paper);
    EXPECT_EQ(is_printing(), 0);
    EXPECT_TRUE(v.plot_2D.empty());
    EXPECT_TRUE(v.plot_image.empty());
    EXPECT_FALSE(v.image_view || v.stacked_view);
    EXPECT_EQ(v.insert, nullptr);
    EXPECT_EQ(v.text_reference, nullptr);
    // The printer and its page are printing's own, put back by reset_printing.
    EXPECT_EQ(v.page.top, 12);
    EXPECT_EQ(v.printer.held, 1);
    v.page = print_page_setup{};
    v.printer = printer_state{};
}

}  // namespace
