// The image display: its command and options, entering and leaving it, the grey level of a value,
// the picture at actual size, in pixels and in cells, and what it does with bad ranges, files it
// cannot open, levels it cannot show and the abort key.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "data/command_args.h"
#include "data/file.h"
#include "data/memory.h"
#include "data/slice.h"
#include "data/subroutine_state.h"
#include "data/view_range.h"
#include "display/display_2d.h"
#include "display/image_display.h"
#include "display/ip_levels.h"
#include "display/text_metrics.h"
#include "display_2d_fixture.h"

namespace {

using kavo_test::services;

// The image display is reached through free functions and globals such as show, so its state would
// carry over from one test to the next. The fixture resets it both before and after each test. The
// tests then set what they need, paint into the recording dc and read the records back.
class ImageTest : public kavo_test::Display2DTest {
   protected:
    // The base fixture is set up first and, in TearDown, taken down last, so the image display is
    // only touched while the base is in place. Brightness 10 is set here explicitly, which means a
    // test of the display's own opening brightness has to reset it again.
    void SetUp() override {
        Display2DTest::SetUp();
        set_2D_display(0);
        reset_image_display();
        set_image_scroll(10);
    }
    void TearDown() override {
        reset_image_display();
        Display2DTest::TearDown();
    }

    // Runs the command on `line` (the command word first).
    int run(const std::string& line) {
        // A static buffer outlives the call, so the word taken from it stays valid. A line of more
        // than 255 characters would be cut by snprintf.
        static char text[256];
        std::snprintf(text, sizeof text, "%s", line.c_str());
        set_command_tokens(text);
        // The command word is taken off and passed as an argument. The options are not passed, so
        // the command can only find them among the tokens still to be read.
        const char* word = next_command_token(" \r\n");
        // Cleared before the command runs, so that an expected empty reply proves this run wrote
        // nothing.
        services().command_line.clear();
        return image_command(nullptr, word).result();
    }

    // The picture of a plane whose every value is `value`, in a drawing of w x h, without the
    // picture being made square unless asked.
    void paint(int w, int h) {
        // Without the clear, the records of an earlier paint in the same test would be counted
        // with those of this one.
        dc.clear();
        paint_image(view(), nullptr, dc, w, h);
    }

    // The bounding box of the pixels set, and how many were set.
    struct pixel_box {
        // The start values lie outside any drawing, so the first pixel replaces all four. With
        // nothing painted, right stays less than left and only count has a meaning.
        int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
        size_t count = 0;
    };
    // Pixels covered by filled rectangles count as well as those set singly, while axes and labels
    // add nothing: a paint that leaves only the axes is expected to give a count of 0. All four
    // edges are inclusive, so the width is right - left + 1.
    pixel_box pixels_set() const {
        pixel_box b;
        for (const auto& [at, colour] : painted(dc)) {
            b.left = std::min(b.left, at.first);
            b.right = std::max(b.right, at.first);
            b.top = std::min(b.top, at.second);
            b.bottom = std::max(b.bottom, at.second);
            ++b.count;
        }
        return b;
    }
};

// ---- The command ---------------------------------------------------------------------------------

TEST_F(ImageTest, TheCommandSetsItsOptionsAndAnswersItsUsage) {
    load_plane(8, 4, [](int, int) { return 0.0f; });
    // Options are listed as actual size, negative, square. Result 1 means done and the display
    // entered, 0 refused, and 2 usage given because it was asked for; 0 and 2 must leave the
    // options and the display untouched. A bare IMAGE turns actual size off and keeps the other
    // two. NegativeImage without a word flips the option, so "image n" takes {0, 0, 1} to {0, 1,
    // 1} and "image negative" takes it back, while ON and OFF set it whatever it was.
    struct {
        const char* line;
        image_options before;
        int result;
        const char* reply;
        image_options after;
        int entered;
    } cases[] = {
        {"image", {1, 0, 1}, 1, "", {0, 0, 1}, 1},
        {"IMAGE a", {0, 0, 1}, 1, "", {1, 0, 1}, 1},
        {"mri ACTUALSIZE", {0, 0, 1}, 1, "", {1, 0, 1}, 1},
        {"MR whatever",
         {1, 0, 1},
         0,
         "   Usage:  IMAGE [ ActualSize / NegativeImage / SquareImage ]",
         {1, 0, 1},
         0},
        {"image a more", {0, 0, 1}, 0, "   IMAGE ActualSize: one word too many, \"more\"", {0, 0, 1}, 0},
        {"image n on more",
         {0, 0, 1},
         0,
         "   IMAGE NegativeImage: one word too many, \"more\"",
         {0, 0, 1},
         0},
        {"image n", {0, 0, 1}, 1, "", {0, 1, 1}, 1},
        {"image negative", {0, 1, 1}, 1, "", {0, 0, 1}, 1},
        {"image NegativeImage ON", {0, 1, 1}, 1, "", {0, 1, 1}, 1},
        {"image n off", {0, 1, 1}, 1, "", {0, 0, 1}, 1},
        {"image s off", {0, 0, 1}, 1, "", {0, 0, 0}, 1},
        {"image square", {0, 0, 0}, 1, "", {0, 0, 1}, 1},
        {"image ?",
         {1, 1, 0},
         2,
         "   Usage:  IMAGE [ ActualSize / NegativeImage / SquareImage ]",
         {1, 1, 0},
         0},
        {"image /?",
         {0, 0, 1},
         2,
         "   Usage:  IMAGE [ ActualSize / NegativeImage / SquareImage ]",
         {0, 0, 1},
         0},
        {"image n maybe", {0, 0, 1}, 0, "   Usage:  IMAGE NegativeImage [ON / OFF]", {0, 0, 1}, 0},
        {"image SquareImage 1", {0, 0, 1}, 0, "   Usage:  IMAGE SquareImage [ON / OFF]", {0, 0, 1}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        // The rows share one display, so a row that expects it not to be entered would fail after
        // one that entered it. The starting options go in after the reset so that the reset cannot
        // undo them.
        reset_image_display();
        set_image_options(c.before);
        EXPECT_EQ(run(c.line), c.result);
        EXPECT_EQ(services().command_line, c.reply);
        const image_options now = get_image_options();
        EXPECT_EQ(now.actual_size, c.after.actual_size);
        EXPECT_EQ(now.negative_image, c.after.negative_image);
        EXPECT_EQ(now.square_image, c.after.square_image);
        EXPECT_EQ(is_image_display(), c.entered);
    }
}

// ---- Entering and leaving ---------------------------------------------------------------------------

TEST_F(ImageTest, OnlyASetOfSlicesEntersAndEnteringLeavesThe2DDisplay) {
    // The first number is the points in a slice and the second the slices; the function is given
    // the slice and then the point.
    load_plane(8, 1, [](int, int) { return 0.0f; });
    EXPECT_EQ(run("image"), 0) << "a set of one slice is refused in its box";
    EXPECT_EQ(is_image_display(), 0);
    EXPECT_EQ(services().box_texts(), std::vector<std::string>{"Not a Image file"});
    EXPECT_EQ(services().beeps, 1);
    // The refusal has to come before anything that is running is closed.
    EXPECT_EQ(services().exit_all_subroutines_calls, 0);

    services().reset();
    // The tall value sits in the second slice, so a search that stopped after the first would find
    // 1 instead of 5000.
    load_plane(8, 2, [](int s, int k) { return s == 1 && k == 3 ? 5000.0f : 1.0f; });
    // Zeroed so that the 5000 expected below can only come from the search made on entering.
    show.slices_max = 0.0f;
    set_2D_display(1);
    EXPECT_TRUE(enter_image_display(nullptr).ok());
    EXPECT_EQ(is_image_display(), 1);
    EXPECT_EQ(is_2D_display(), 0);
    EXPECT_STREQ(subroutine_title, "Image Display");
    EXPECT_EQ(services().menus.back(), MODE_MENU_IP);
    EXPECT_EQ(show.slices_max, 5000.0f) << "the tallest slice is found";

    // Brightness is held to 0..1000 when it is set: 1200 becomes 1000 and -3 becomes 0.
    set_image_scroll(1200);
    EXPECT_EQ(get_image_scroll(), 1000);
    set_image_scroll(-3);
    EXPECT_EQ(get_image_scroll(), 0);

    leave_image_display(nullptr);
    EXPECT_EQ(is_image_display(), 0);
    EXPECT_STREQ(subroutine_title, base_title);
    EXPECT_EQ(services().menus.back(), -1);
}

// ---- Grey levels ------------------------------------------------------------------------------------------

// With brightness 10 the tallest value is white and the others in proportion, whatever the size
// of the data: the tallest value is the top of the grey scale.
TEST_F(ImageTest, AValuesGreyGrowsWithItAndTheBrightness) {
    // The wanted greys follow 256 * value / tallest * brightness / 10, held to 0..255. For 6400 of
    // 25600 at brightness 50 that is 64 * 5 = 320, held at 255. The negative takes the held grey
    // from 256, not 255: white gives 256 - 255 = 1, half stays at 128, and black gives 256, held
    // at 255. A tallest value of zero must not be divided by; the value 3 then comes out as grey
    // 3.
    struct {
        const char* name;
        float tallest, value;
        int scroll, negative, want;
    } cases[] = {
        {"the tallest value, held at white", 25600.0f, 25600.0f, 10, 0, 255},
        {"half of it", 25600.0f, 12800.0f, 10, 0, 128},
        {"half of a small tallest value", 1000.0f, 500.0f, 10, 0, 128},
        {"a processed 2D spectrum's tallest value is white", 4e8f, 4e8f, 10, 0, 255},
        {"and its half mid grey", 4e8f, 2e8f, 10, 0, 128},
        {"normalised data", 1e-3f, 0.5e-3f, 10, 0, 128},
        {"a negative value is black", 1000.0f, -500.0f, 10, 0, 0},
        {"brightness 0 paints black", 1000.0f, 900.0f, 0, 0, 0},
        {"brighter saturates", 25600.0f, 6400.0f, 50, 0, 255},
        {"darker", 25600.0f, 12800.0f, 5, 0, 64},
        {"a tallest value under 256 still spreads over every step", 100.0f, 100.0f, 10, 0, 255},
        {"a tallest value of zero", 0.0f, 3.0f, 10, 0, 3},
        {"a value above the tallest is held at white", 65535.0f, 1e30f, 10, 0, 255},
        {"a huge tallest value", 1e20f, 65535.0f, 10, 0, 0},
        {"negative image: black becomes white", 1000.0f, 0.0f, 10, 1, 255},
        {"negative image: white becomes nearly black", 25600.0f, 25600.0f, 10, 1, 1},
        {"negative image: half", 25600.0f, 12800.0f, 10, 1, 128},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Only the value is passed to image_grey_index; the tallest value, the brightness and the
        // negative option are read from shared state, so all three are set for each row.
        show.slices_max = c.tallest;
        set_image_scroll(c.scroll);
        set_image_options({0, c.negative, 1});
        EXPECT_EQ(image_grey_index(c.value), c.want);
    }
}

// The display opens at the brightness where a processed spectrum's tallest value (10^8 and more)
// is white and a point at a hundredth of it nearly black.
TEST_F(ImageTest, ASpectrumOfAnySizeOpensWithItsTallestValueWhite) {
    // SetUp has already set the brightness to 10, so only a new reset shows the value the display
    // itself opens with.
    reset_image_display();
    EXPECT_EQ(get_image_scroll(), 10);
    // Off the diagonal each point is a hundredth of the tallest: 256 * 0.01 = 2.56, hence a limit
    // of 3 for the darkest grey.
    load_plane(512, 512, [](int s, int k) { return s == k ? 4e8f : 4e6f; });
    // Entering finds the tallest value, against which the greys are measured, so the paint is
    // pointless if this fails.
    ASSERT_TRUE(enter_image_display(nullptr).ok());
    paint(400, 300);
    int brightest = 0, darkest = 255;
    for (const auto& [at, colour] : painted(dc)) {
        brightest = std::max(brightest, red_of(colour));
        darkest = std::min(darkest, red_of(colour));
    }
    EXPECT_EQ(brightest, 255);
    EXPECT_LE(darkest, 3);
}

// ---- The picture ----------------------------------------------------------------------------------------

TEST_F(ImageTest, AtActualSizeEachPointIsOnePixelWhateverTheWindow) {
    load_plane(256, 256, [](int s, int k) { return static_cast<float>(s + k); });
    set_image_options({1, 0, 1});
    for (const auto& [w, h] : std::vector<std::pair<int, int>>{{400, 300}, {1600, 1200}}) {
        SCOPED_TRACE(w);
        paint(w, h);
        const pixel_box b = pixels_set();
        EXPECT_EQ(b.count, 256u * 256u);
        EXPECT_EQ(b.left, static_cast<int>(w * 0.2f));
        EXPECT_EQ(b.right - b.left + 1, 256);
        EXPECT_EQ(b.top, static_cast<int>(h * 0.1f) + 1) << "just below the top margin";
        EXPECT_EQ(b.bottom - b.top + 1, 256);
        // The rectangle's left edge is inclusive and its right edge exclusive, but its top lies
        // one row above the first painted row and its bottom on the last. In the 400 x 300 window
        // the pixels cover 80..335 by 31..286, and the rectangle is {80, 30, 336, 286}, 256 each
        // way.
        EXPECT_EQ(*get_image_plot_rect(), (dc_rect{b.left, b.top - 1, b.left + 256, b.bottom}));
    }
    // The first slice is the foot row, its first point at the left.
    std::map<std::pair<int, int>, int> at;
    // The dc still holds the last paint of the loop, the 1600 x 1200 one.
    for (const auto& [xy, colour] : painted(dc)) at[xy] = static_cast<int>(colour);
    const pixel_box b = pixels_set();
    EXPECT_EQ(at[std::make_pair(b.left, b.bottom)], 0);
    EXPECT_EQ(at[std::make_pair(b.right, b.top)], static_cast<int>(RGB(255, 255, 255)))
        << "510 of tallest 510";
}

TEST_F(ImageTest, FineDataArePaintedPixelByPixelAndCoarseDataInCells) {
    headerA.domain[0] = 0;
    set_image_options({0, 0, 0});
    const int w = 832;  // a picture 500 wide: 20 % margins on both sides
    const int h = 600;
    // The side margin is 832 * 0.2 = 166.4, cut to 166, which leaves 832 - 332 = 500. The top
    // margin is a tenth of the height, 60, and the foot gives up the same again plus four lines of
    // text.
    const dc_rect want = {static_cast<int>(w * 0.2f), 60, w - static_cast<int>(w * 0.2f),
                          h - 4 * line_height - 60};
    ASSERT_EQ(want.width(), 500);

    // With 1024 points across 500 pixels there is more than one point to a pixel. Neighbours of
    // equal grey are joined into one rectangle, so the single step from 0 to 25600 gives two
    // rectangles in each slice.
    load_plane(1024, 64, [](int, int k) { return k < 512 ? 0.0f : 25600.0f; });
    paint(w, h);
    EXPECT_EQ(*get_image_plot_rect(), want);
    EXPECT_EQ(records(dc, dc_op::fill_rect).size(), 2u * 64u) << "a band for each slice, two runs in each";
    const pixel_box b = pixels_set();
    // A count equal to the whole area shows that the 64 bands leave no gap between them.
    EXPECT_EQ(b.count, static_cast<size_t>(want.width() * want.height()));
    std::set<int> greys;
    for (const auto& [at, colour] : painted(dc)) greys.insert(static_cast<int>(colour));
    // Just the two greys may appear: the step must not be smoothed into something between.
    EXPECT_EQ(greys, (std::set<int>{0, static_cast<int>(RGB(255, 255, 255))}));

    load_plane(64, 64, [](int s, int k) { return s == 10 && k == 20 ? 25600.0f : 0.0f; });
    set_image_options({0, 1, 0});
    paint(w, h);
    EXPECT_TRUE(records(dc, dc_op::set_pixel).empty());
    const auto cells = records(dc, dc_op::fill_rect);
    // In cells, 64 points span 63 steps, so the last point and the last slice have no cell of
    // their own. Equal neighbours are not joined here, unlike in the fine picture.
    ASSERT_EQ(cells.size(), 63u * 63u);
    int black = 0;
    for (const dc_record& c : cells)
        if (c.brush.color == RGB(1, 1, 1)) {
            ++black;
            // Each edge is worked out from the picture's left side and then cut to a whole pixel,
            // so one cell ends where the next begins. At 500 / 63 = 7.94 pixels a point, point 20
            // starts at 158 and ends at 166 from the left, whereas adding up rounded widths would
            // drift.
            const float per_point = 500.0f / 63.0f;
            EXPECT_EQ(c.args[0], want.left + static_cast<int>(20.0f * per_point));
            EXPECT_EQ(c.args[2], want.left + static_cast<int>(21.0f * per_point));
        } else {
            EXPECT_EQ(c.brush.color, RGB(255, 255, 255)) << "negative image: zero is white";
        }
    EXPECT_EQ(black, 1);
}

// No options are set, so this also relies on a reset display being square and not at actual size.
// In the 1000 wide window 600 pixels are free across but fewer than 500 down, so the width is cut
// to the height. In the 300 wide one 300 - 2 * 60 = 180 are free across, so the height is cut to
// 180.
TEST_F(ImageTest, TheSquarePictureKeepsItsTopLeftCorner) {
    headerA.domain[0] = 0;
    load_plane(8, 8, [](int, int) { return 0.0f; });
    const int h = 500 + 4 * line_height;
    paint(1000, h);
    const dc_rect wide = *get_image_plot_rect();
    EXPECT_EQ(wide.left, 200);
    EXPECT_EQ(wide.top, static_cast<int>(h * 0.1f));
    EXPECT_EQ(wide.width(), wide.height());
    paint(300, h);
    const dc_rect tall = *get_image_plot_rect();
    EXPECT_EQ(tall.left, 60);
    EXPECT_EQ(tall.top, static_cast<int>(h * 0.1f));
    EXPECT_EQ(tall.height(), 180);
}

// ---- Failures -------------------------------------------------------------------------------------------

TEST_F(ImageTest, AZoomRegionBeyondTheDataIsHeldToIt) {
    load_plane(8, 4, [](int, int) { return 100.0f; });
    show.display_layout = LAYOUT_ZOOM;
    // The ends are both out of range and in reverse order: 20 is held to 7 and -5 to 0, then they
    // are taken as 0..7. Slice 90 is held to 3.
    show.zoom_x0 = 20, show.zoom_x1 = -5;
    show.zoom_y0 = 2, show.zoom_y1 = 90;
    set_image_options({1, 0, 1});
    paint(800, 600);
    EXPECT_EQ(pixels_set().count, 8u * 2u) << "points 0..7 by slices 2..3";
    set_image_options({0, 0, 1});
    paint(800, 600);
    // The same 8 points by 2 slices make 7 x 1 cells.
    EXPECT_EQ(records(dc, dc_op::fill_rect).size(), 7u * 1u);
    // The paint must work on its own held copy: the region the user chose stays as it was, out of
    // range or not.
    EXPECT_EQ(std::vector<int>({show.zoom_x0, show.zoom_x1, show.zoom_y0, show.zoom_y1}),
              std::vector<int>({20, -5, 2, 90}));
}

// At level 0 the slices are read from File A, which may be read-only; a file that cannot be opened
// leaves only the axes.
TEST_F(ImageTest, SlicesAreReadFromAReadOnlyFileAndAMissingFileLeavesTheAxes) {
    load_plane(16, 6, [](int s, int k) { return s == 4 && k == 9 ? 25600.0f : 0.0f; });
    // A fatal failure inside the helper would only return from the helper, so this macro is needed
    // to stop the test as well.
    ASSERT_NO_FATAL_FAILURE(reread_plane_read_only("on_disk.nmr"));
    // The display is not entered in this test, so no search supplies the tallest value; 25600 is
    // white only when measured against it.
    show.slices_max = 25600.0f;
    set_image_options({1, 0, 1});
    {
        // Lives to the end of this block, so it covers the paint from the read-only file and not
        // the later one.
        const kavo_test::plain_user_files as_a_user;
        paint(800, 600);
    }
    EXPECT_TRUE(services().boxes.empty());
    EXPECT_EQ(pixels_set().count, 16u * 6u);
    int white = 0;
    for (const auto& [at, colour] : painted(dc)) white += colour == RGB(255, 255, 255);
    EXPECT_EQ(white, 1);

    std::snprintf(fileA_name, PATH_SIZE, "%s", path("gone.nmr").c_str());
    paint(800, 600);
    // One box for the whole paint, not one for each of the six slices.
    EXPECT_EQ(services().box_texts(),
              std::vector<std::string>{"Could not open file " + path("gone.nmr") + " in IMAGE.CPP"});
    // The slices painted a moment ago must not be shown again in place of the file that cannot be
    // opened.
    EXPECT_EQ(pixels_set().count, 0u);
    EXPECT_FALSE(records(dc, dc_op::text_out).empty()) << "the axes are still drawn";
}

TEST_F(ImageTest, TheAbortKeyStopsThePictureButNotTheAxesAndLevel4IsRefused) {
    load_plane(400, 400, [](int, int) { return 100.0f; });
    set_image_options({0, 0, 0});
    // The picture is 500 - 2 * 100 = 300 pixels wide and the key is polled once for each row of
    // pixels, so two finished rows make 600 pixels.
    services().abort_polls_until_abort = 3;  // the paint's own first poll, then two rows
    paint(500, 500);
    EXPECT_EQ(pixels_set().count, 2u * 300u);
    EXPECT_FALSE(records(dc, dc_op::text_out).empty()) << "the axis labels";

    // The abort count set above must not reach into the next paint, whose empty picture has to
    // come from the refusal alone.
    services().reset();
    set_arrayed_level(LEVEL_4D);
    paint(500, 500);
    EXPECT_EQ(services().box_texts(),
              std::vector<std::string>{"Image Display not supported in Arrayed mode level 4"});
    EXPECT_EQ(pixels_set().count, 0u);
    // Level 4 is refused before anything is drawn, whereas an abort or a missing file still leaves
    // the axes.
    EXPECT_TRUE(records(dc, dc_op::text_out).empty());
    // The level is shared state, so it is put back for the tests that run after this one.
    set_arrayed_level(LEVEL_COMPLEX);
}

}  // namespace
