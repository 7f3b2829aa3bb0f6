// The clipboard on the offscreen platform: what the program puts there can be read back.
#include <gtest/gtest.h>

#include <string>

#include "platform/clipboard.h"
#include "platform/dc_devices.h"
#include "test_dc_support.h"

using namespace dc_test;

namespace {

// The clipboard is shared by the whole process, so each test empties it first and cannot read what
// an earlier one left. The application has to exist before the clipboard is touched.
class ClipboardTest : public ::testing::Test {
   protected:
    void SetUp() override {
        ensure_application();
        clipboard_empty();
    }
};

TEST_F(ClipboardTest, TextComesBackAsItWasPut) {
    // In the third text C2 B5 is a valid UTF-8 micro sign and stays as it is. In the last one B0
    // stands alone, which is not valid UTF-8, so it is read as Latin-1 and becomes C2 B0.
    const std::string cases[] = {"PEAK\tPOINT\tHEIGHT\r\n1\t512\t1.0\r\n", "", "12.5 \xC2\xB5s",
                                 "90\xB0 phase"};
    for (const std::string& text : cases) {
        SCOPED_TRACE(text);
        ASSERT_TRUE(clipboard_set_text(text));
        // The preset matches none of the texts, so a read that reports success without writing is
        // noticed.
        std::string back = "unchanged";
        ASSERT_TRUE(clipboard_get_text(&back));
        // Latin-1 text comes back as UTF-8, which is what the program reads elsewhere too.
        EXPECT_EQ(back, text == "90\xB0 phase" ? std::string("90\xC2\xB0 phase") : text);
    }
}

// The clipboard holds one thing at a time: the bitmap removes the text, and the raw bytes remove
// the bitmap. A failed text read leaves the caller's string alone. Raw data is found only under
// the type name it was stored with.
TEST_F(ClipboardTest, EachPutReplacesWhatWasThere) {
    clipboard_bitmap bitmap{2, 1, {RGB(255, 0, 0), RGB(0, 0, 255)}};
    ASSERT_TRUE(clipboard_set_text("text"));
    ASSERT_TRUE(clipboard_set_bitmap(bitmap));
    std::string text = "unchanged";
    EXPECT_FALSE(clipboard_get_text(&text));
    EXPECT_EQ(text, "unchanged");
    clipboard_bitmap back;
    ASSERT_TRUE(clipboard_get_bitmap(&back));
    EXPECT_EQ(back.width, 2);
    EXPECT_EQ(back.height, 1);
    EXPECT_EQ(back.pixels, bitmap.pixels);
    ASSERT_TRUE(clipboard_set_data("image/x-wmf", {0xD7, 0xCD, 0xC6, 0x9A}));
    EXPECT_FALSE(clipboard_get_bitmap(&back));
    std::vector<std::uint8_t> bytes;
    ASSERT_TRUE(clipboard_get_data("image/x-wmf", &bytes));
    EXPECT_EQ(bytes, (std::vector<std::uint8_t>{0xD7, 0xCD, 0xC6, 0x9A}));
    EXPECT_FALSE(clipboard_get_data("image/x-emf", &bytes));
    clipboard_empty();
    EXPECT_FALSE(clipboard_has_text());
    EXPECT_FALSE(clipboard_get_data("image/x-wmf", &bytes));
}

// The first has one pixel where 3 x 3 needs nine. In the second the count agrees with the size,
// yet an empty bitmap is still refused.
TEST_F(ClipboardTest, BitmapWithWrongPixelCountIsRefused) {
    EXPECT_FALSE(clipboard_set_bitmap(clipboard_bitmap{3, 3, {RGB(0, 0, 0)}}));
    EXPECT_FALSE(clipboard_set_bitmap(clipboard_bitmap{0, 0, {}}));
}

// The right and bottom edges are exclusive, so 5..35 by 5..25 gives 30 x 20 pixels. Positions
// shift by the corner: the red square at (10, 10) appears at (5, 5), the pale one at (15, 5). In
// black and white, red turns black and the nearly white pale colour turns white.
TEST_F(ClipboardTest, WindowRectangleGoesOnTheClipboardAsABitmap) {
    auto dc = create_memory_dc(60, 40);
    object_guard red(create_solid_brush(RGB(255, 0, 0)));
    object_guard pale(create_solid_brush(RGB(250, 250, 240)));
    dc->fill_rect(dc_rect{10, 10, 20, 20}, red.handle);
    dc->fill_rect(dc_rect{20, 10, 30, 20}, pale.handle);
    for (bool black_and_white : {false, true}) {
        SCOPED_TRACE(black_and_white);
        ASSERT_TRUE(copy_dc_to_clipboard(*dc, dc_rect{5, 5, 35, 25}, black_and_white));
        clipboard_bitmap bitmap;
        ASSERT_TRUE(clipboard_get_bitmap(&bitmap));
        EXPECT_EQ(bitmap.width, 30);
        EXPECT_EQ(bitmap.height, 20);
        EXPECT_EQ(bitmap.at(0, 0), RGB(255, 255, 255));
        EXPECT_EQ(bitmap.at(5, 5), black_and_white ? RGB(0, 0, 0) : RGB(255, 0, 0));
        EXPECT_EQ(bitmap.at(15, 5), black_and_white ? RGB(255, 255, 255) : RGB(250, 250, 240));
    }
    ASSERT_TRUE(copy_dc_to_clipboard(*dc, dc_rect{50, 30, 100, 100}, false));  // cut to the image
    clipboard_bitmap cut;
    ASSERT_TRUE(clipboard_get_bitmap(&cut));
    EXPECT_EQ(cut.width, 10);
    EXPECT_EQ(cut.height, 10);
    // This rectangle starts at x = 70 on an image 60 wide. Nothing is left after cutting, so the
    // copy fails.
    EXPECT_FALSE(copy_dc_to_clipboard(*dc, dc_rect{70, 0, 80, 10}, false));
}

}  // namespace
