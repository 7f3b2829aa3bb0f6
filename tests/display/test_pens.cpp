// The pen set, the colours behind it and the colour commands.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "data/command_args.h"
#include "display/pens.h"
#include "display_fixture.h"
#include "platform/dc_devices.h"
#include "platform/headless.h"

namespace {

using kavo_test::DisplayTest;
using kavo_test::services;

// Reads the colour back from the pen object rather than from the setting, so a test notices when a
// setter changes the value but not the pen.
COLORREF colour_of(HPEN pen) {
    log_pen lp;
    EXPECT_TRUE(get_object(pen, &lp));
    return lp.color;
}
int width_of(HPEN pen) {
    log_pen lp;
    EXPECT_TRUE(get_object(pen, &lp));
    return lp.width;
}

// Runs a command as the interpreter does: the words after the command word come from the tokenizer.
int run(command_handler command, const std::string& line) {
    // The tokenizer works on this buffer while the command fetches its words. Being static, it
    // stays valid after the return; a line over 255 characters would be cut.
    static char text[256];
    std::snprintf(text, sizeof text, "%s", line.c_str());
    set_command_tokens(text);
    // The first token is taken here and handed over as the argument; the command draws the rest
    // from the tokenizer itself.
    const char* word = next_command_token(ARG_SEPARATORS);
    // Emptied before the call, so whatever stands there afterwards is the reply of this command
    // alone.
    services().command_line.clear();
    return command(nullptr, word).result();
}

// Fixture that starts each test from screen widths of 1, a blue real trace, a red axis and a white
// background. Pens and colours are global, so expected values such as the red axis kept after a
// cancelled chooser rest on this setup.
class PenTest : public DisplayTest {
   protected:
    void SetUp() override {
        DisplayTest::SetUp();
        headless::reset();
        set_axis_width_screen(1);
        set_axis_width_print(1);
        set_pen_width_screen(1);
        set_real_color(RGB(0, 0, 255));
        set_axis_color(RGB(255, 0, 0));
        set_background_color(nullptr, RGB(255, 255, 255));
    }
    void TearDown() override {
        // Monochrome mode is a global switch and would otherwise carry over into the next test.
        set_display_mono(0);
        headless::reset();
        DisplayTest::TearDown();
    }
    // The colours of a spectrum drawn on an image over the background.
    std::set<COLORREF> colours_drawn() {
        load({0.0f, 5.0f, -3.0f, 8.0f, 1.0f, 4.0f, -2.0f, 6.0f}, std::vector<float>(8, 3.0f));
        show.display_layout = LAYOUT_BOTH;
        std::unique_ptr<DC> image = create_memory_dc(200, 150, 96, get_background_color());
        draw_spectrum_1D(view(), *image, 200, 150);
        // Gathers every distinct pixel colour. Comparing the whole set also catches a stray
        // colour, not just a missing one.
        std::set<COLORREF> seen;
        for (int y = 0; y < 150; ++y)
            for (int x = 0; x < 200; ++x) seen.insert(image->get_pixel(x, y));
        return seen;
    }
};

TEST_F(PenTest, BlackAndWhiteThenConfiguredColoursAgain) {
    // The background is not white here, so white pixels in the first picture can only come from
    // the black and white mode.
    set_background_color(nullptr, RGB(0, 0, 64));
    run(bw_command, "BW");
    EXPECT_EQ(colours_drawn(), (std::set<COLORREF>{RGB(0, 0, 0), RGB(255, 255, 255)}));
    EXPECT_EQ(is_print_color(), 0);
    for (HPEN pen : {RealPen, ImagPen, AxisPen, IntPen, DottedGrayPen}) EXPECT_EQ(colour_of(pen), 0u);
    run(cd_command, "CD");
    // The picture holds the background, the blue set in SetUp and a green that the fixture does
    // not set. The red of the axis does not occur in it, which is why the axis pen is checked
    // directly below.
    EXPECT_EQ(colours_drawn(), (std::set<COLORREF>{RGB(0, 0, 64), RGB(0, 0, 255), RGB(0, 255, 0)}));
    EXPECT_EQ(is_print_color(), 1);
    EXPECT_EQ(colour_of(AxisPen), RGB(255, 0, 0));
}

TEST_F(PenTest, MonochromeGettersAnswerBlackOnWhite) {
    set_background_color(nullptr, RGB(10, 20, 30));
    // The mode overrides what the getters answer but leaves the stored colours alone: switching it
    // off brings back 10, 20, 30 without setting them again.
    set_display_mono(1);
    EXPECT_EQ(get_background_color(), RGB(255, 255, 255));
    EXPECT_EQ(get_real_color(), 0u);
    EXPECT_EQ(get_axis_color(), 0u);
    set_display_mono(0);
    EXPECT_EQ(get_background_color(), RGB(10, 20, 30));
}

// Spaces and underscores both separate numbers, also in a run. Fewer than three numbers leave the
// colour as it was. Out-of-range parts are not refused here but keep their low byte: 256 gives 0,
// -1 gives 255 and 513 = 2 * 256 + 1 gives 1.
TEST_F(PenTest, ColourTextsNeedAllThreeNumbers) {
    const struct {
        const char* text;
        COLORREF axis;
    } cases[] = {{"255 0 0", RGB(255, 0, 0)},   {"255_0_0", RGB(255, 0, 0)}, {"0 _128 9", RGB(0, 128, 9)},
                 {"255 0", RGB(1, 2, 3)},       {"", RGB(1, 2, 3)},          {"red green blue", RGB(1, 2, 3)},
                 {"256 -1 513", RGB(0, 255, 1)}};
    for (const auto& c : cases) {
        // Each case starts from 1, 2, 3, a colour no accepted text in the table produces, so an
        // ignored text can be told from an applied one.
        set_axis_color(RGB(1, 2, 3));
        set_axis_color_text(c.text);
        EXPECT_EQ(get_axis_color(), c.axis) << c.text;
        EXPECT_EQ(colour_of(AxisPen), c.axis) << c.text;
    }
    set_background_color_text(nullptr, "1_2");
    EXPECT_EQ(get_background_color(), RGB(255, 255, 255));
    set_background_color_text(nullptr, "1_2_3");
    EXPECT_EQ(get_background_color(), RGB(1, 2, 3));
}

TEST_F(PenTest, WidthsBelowOneBecomeOneAndFollowTheTarget) {
    set_pen_width_screen(0);
    EXPECT_EQ(get_pen_width_screen(), 1);
    set_pen_width_print(5);
    set_axis_width_print(4);
    set_printing(1);
    // The set is built for the target that is current at that moment, so the switch to printing
    // has to come first. The real pen then gets 5 and the axis pen 4; after switching back, the
    // rebuilt pens are 1 wide again.
    create_pens(1);
    EXPECT_EQ(width_of(RealPen), 5);
    EXPECT_EQ(width_of(AxisPen), 4);
    set_printing(0);
    create_pens(1);
    EXPECT_EQ(width_of(RealPen), 1);
    EXPECT_EQ(width_of(DottedGrayPen), 1);
}

TEST_F(PenTest, AxisPenRepliesWithBothWidths) {
    // Result 2 goes with a reply listing both widths, 0 with a refusal. A refused line must change
    // nothing: "both 2 3" has a usable 2, yet both widths stay 1 because of the spare word.
    const struct {
        const char* line;
        int result;
        const char* reply;
        int screen, print;
    } cases[] = {
        {"AxisPen", 2, " - Axis Pen Width Screen = 1   Print = 1", 1, 1},
        {"AxisPen ?", 2, " - Axis Pen Width Screen = 1   Print = 1", 1, 1},
        {"AxisPen both 3", 2, " - Axis Pen Width Screen = 3   Print = 3", 3, 3},
        {"AxisPen display 4", 2, " - Axis Pen Width Screen = 4   Print = 1", 4, 1},
        {"AxisPen SCREEN 5", 2, " - Axis Pen Width Screen = 5   Print = 1", 5, 1},
        {"AxisPen print 6", 2, " - Axis Pen Width Screen = 1   Print = 6", 1, 6},
        {"AxisPen print", 0, "   AxisPen print: the number is missing.", 1, 1},
        {"AxisPen both", 0, "   AxisPen both: the number is missing.", 1, 1},
        {"AxisPen sideways 9", 0, "   AxisPen sideways: use display, print, both or color.", 1, 1},
        // A pen has no width below 0.
        {"AxisPen display -1", 0, "   AxisPen display: -1 is outside 0 to 2147483647", 1, 1},
        {"AxisPen both 2 3", 0, "   AxisPen both: one word too many, \"3\"", 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        // Both widths go back to 1 for each case, since the settings would otherwise carry over
        // from the line before.
        set_axis_width_screen(1);
        set_axis_width_print(1);
        EXPECT_EQ(run(axispen_command, c.line), c.result);
        EXPECT_EQ(services().command_line, c.reply);
        EXPECT_EQ(get_axis_width_screen(), c.screen);
        EXPECT_EQ(get_axis_width_print(), c.print);
        if (c.result) {
            // The pen follows the screen width because nothing is being printed: after "print 6"
            // it is still 1 wide.
            EXPECT_EQ(width_of(AxisPen), c.screen);
        }
    }
}

TEST_F(PenTest, AxisPenColourNeedsThreeNumbers) {
    EXPECT_EQ(run(axispen_command, "AxisPen color 0 0 255"), 2);
    EXPECT_EQ(colour_of(AxisPen), RGB(0, 0, 255));
    // Two numbers are answered with 2 like a success, but the blue of the call before stays. Only
    // the pen's colour shows that nothing was applied.
    EXPECT_EQ(run(axispen_command, "AxisPen color 9 9"), 2);
    EXPECT_EQ(colour_of(AxisPen), RGB(0, 0, 255));
    EXPECT_EQ(run(axispen_command, "AxisPen color"), 0);
    // A part outside 0 to 255 would spill into the next part's byte: refused, the colour kept.
    for (const char* line : {"AxisPen color 256 0 0", "AxisPen color 0 -1 0", "AxisPen color 1 2 3 4"}) {
        SCOPED_TRACE(line);
        EXPECT_EQ(run(axispen_command, line), 0);
        EXPECT_EQ(colour_of(AxisPen), RGB(0, 0, 255));
    }
    // This is the reply to the last line of the loop, as run() empties the command line before
    // each command.
    EXPECT_EQ(services().command_line, "   AxisPen color: one word too many, \"4\"");
}

TEST_F(PenTest, ColoursCommandChoosesAndCancelKeepsTheColour) {
    // The chooser's answer is queued before the command runs, because the command asks for it
    // during the call.
    headless::answer_color(RGB(1, 2, 3));
    EXPECT_EQ(run(colors_command, "colors"), 1);
    EXPECT_EQ(get_real_color(), RGB(1, 2, 3));
    EXPECT_EQ(colour_of(RealPen), RGB(1, 2, 3));
    headless::answer_color(RGB(4, 5, 6));
    EXPECT_EQ(run(colors_command, "WC background"), 1);
    EXPECT_EQ(get_background_color(), RGB(4, 5, 6));
    headless::cancel_chooser("color");
    // Cancelling still returns 1, as a choice does; the axis keeps the red from SetUp.
    EXPECT_EQ(run(colors_command, "colors axis"), 1);
    EXPECT_EQ(colour_of(AxisPen), RGB(255, 0, 0));
    EXPECT_EQ(run(colors_command, "colors foo"), 0);
    EXPECT_EQ(services().command_line, "Usage: colors [ real / axis ]");
    // Three equals the number of runs that returned 1, the cancelled one among them; the unknown
    // word adds none.
    EXPECT_EQ(services().redraws, 3);
}

TEST_F(PenTest, TheSetIsReplacedWholeWithoutLeftovers) {
    // The baseline already counts the current pen set. Rebuilding it, directly or through a colour
    // change, must free as many objects as it creates, or the count would grow.
    const int before = drawing_object_count();
    create_pens(1);
    set_real_color(RGB(9, 9, 9));
    create_pens(0);
    EXPECT_EQ(drawing_object_count(), before);
    delete_pens();
    // The set consists of 17 drawing objects, so a pen added to it or taken from it changes this
    // number.
    EXPECT_EQ(drawing_object_count(), before - 17);
    EXPECT_EQ(RealPen, nullptr);
    // Deleting again with the pens already gone must be harmless and must not bring up a message
    // box.
    delete_pens();
    EXPECT_TRUE(services().boxes.empty());
}

}  // namespace
