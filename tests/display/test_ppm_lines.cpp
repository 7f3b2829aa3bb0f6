// PPM lines of the 2D display: the list and its current line, drawing inside the shown range only,
// the hit test, the cursor from the read-out and the mouse, and the PPMLine dialog.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/command_args.h"
#include "display/ppm_lines.h"
#include "display/readout.h"
#include "display_2d_fixture.h"
#include "platform/headless.h"
#include "resources/ppm_line_dialog.h"

namespace {

using kavo_test::Display2DTest;

class PPMLineTest : public Display2DTest {
   protected:
    void SetUp() override {
        Display2DTest::SetUp();
        reset_PPM_lines_state();
        // Dimension 1 runs from +5 to -5 ppm over 101 points, dimension 2 from +2 to -2 over 41.
        load_plane(101, 41, [](int, int) { return 0.0f; });
        headerA.sweep_width[0] = 1000.0f;
        headerA.frequency[0] = 100.0f;
        headerA.sweep_width[1] = 400.0f;
        headerA.frequency[1] = 100.0f;
        paint(400, 200);
    }
    void TearDown() override {
        reset_PPM_lines_state();
        Display2DTest::TearDown();
    }
    static void add(float ppm1, float ppm2, int vertical) {
        set_PPM_line_cursor(ppm1, ppm2);
        add_PPM_line(vertical);
    }
    static std::vector<float> ppms() {
        std::vector<float> out;
        for (const PPM_line& l : get_PPM_lines()) out.push_back(l.ppm);
        return out;
    }
};

// The lines are edited on the 2D display: LL is refused elsewhere, where its keys would not act and
// the mode would hold the next line's keys; and the mode ends with the 2D display, not to come
// back with it.
TEST_F(PPMLineTest, TheModeLivesOnThe2DDisplayOnly) {
    set_2D_display(0);
    char no_words[] = "";
    set_command_tokens(no_words);
    const outcome off = PPM_lines_command(nullptr, "LL");
    EXPECT_EQ(off.end(), ending::refused);
    EXPECT_EQ(off.reason(), "LL: PPM lines are edited on the 2D display (IP or CP) only.");
    EXPECT_FALSE(is_PPM_line_mode());

    set_2D_display(1);
    set_command_tokens(no_words);
    ASSERT_TRUE(PPM_lines_command(nullptr, "LL").ok());
    EXPECT_TRUE(is_PPM_line_mode());
    set_2D_display(0);
    EXPECT_FALSE(is_PPM_line_mode());
    set_2D_display(1);
    EXPECT_FALSE(is_PPM_line_mode());
}

TEST_F(PPMLineTest, DeletingMovesTheCurrentLineToANeighbour) {
    struct {
        const char* name;
        int make_current;  // index made current before the delete, -1 to leave the last added
        bool last;         // L instead of D
        std::vector<float> left;
        int current;
    } cases[] = {
        {"D on the first", 0, false, {2, 3}, 0},
        {"D on a later one", 2, false, {1, 2}, 1},
        {"D on the middle", 1, false, {1, 3}, 0},
        {"L", -1, true, {1, 2}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        delete_all_PPM_lines();
        for (float ppm : {1.0f, 2.0f, 3.0f}) add(ppm, 0, 1);
        ASSERT_EQ(get_current_PPM_line(), 2);
        if (c.make_current >= 0) {
            dc.clear();
            draw_PPM_lines(view(), dc, 0, 0);
            ASSERT_EQ(find_PPM_line_at(get_PPM_lines()[c.make_current].drawn[0], 50), 1);
        }
        if (c.last)
            delete_last_PPM_line();
        else
            EXPECT_TRUE(delete_current_PPM_line().ok());
        EXPECT_EQ(ppms(), c.left);
        EXPECT_EQ(get_current_PPM_line(), c.current);
    }
    delete_all_PPM_lines();
    add(1, 0, 1);
    delete_last_PPM_line();
    EXPECT_EQ(has_PPM_lines(), 0);
    EXPECT_EQ(get_current_PPM_line(), -1);
    EXPECT_EQ(delete_current_PPM_line().reason(), "There is no current line to delete.");
}

// Only a shift strictly inside the shown range is drawn; a line not drawn keeps its last pixels.
TEST_F(PPMLineTest, LinesOnOrOutsideTheShownRangeAreNotDrawn) {
    struct {
        const char* name;
        float ppm;
        int vertical;
        bool drawn;
    } cases[] = {
        {"inside, vertical", 1.0f, 1, true},    {"on the left edge", 5.0f, 1, false},
        {"on the right edge", -5.0f, 1, false}, {"outside", 7.0f, 1, false},
        {"inside, horizontal", 1.0f, 0, true},  {"on the top edge", -2.0f, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        delete_all_PPM_lines();
        add(c.ppm, c.ppm, c.vertical);
        dc.clear();
        draw_PPM_lines(view(), dc, 0, 0);
        EXPECT_EQ(records(dc, dc_op::line_to).size(), c.drawn ? 1u : 0u);
        const PPM_line& l = get_PPM_lines()[0];
        if (!c.drawn) {
            EXPECT_EQ(std::vector<int>(l.drawn, l.drawn + 4), std::vector<int>(4, 0));
        } else if (c.vertical) {
            // 1 ppm is at point 400 / 1000 * 101 = 40.4, drawn half a point to the left: 400 * 39.9 / 101.
            EXPECT_EQ(std::vector<int>(l.drawn, l.drawn + 4), (std::vector<int>{158, 0, 158, 200}));
        } else {
            EXPECT_EQ(l.drawn[0], 0);
            EXPECT_EQ(l.drawn[2], 400);
            EXPECT_EQ(l.drawn[1], l.drawn[3]);
            EXPECT_NEAR(l.drawn[1], 200 - 200 * 10 / 41, 1);
        }
    }
    set_2D_display(0);
    dc.clear();
    draw_PPM_lines(view(), dc, 0, 0);
    EXPECT_TRUE(records(dc, dc_op::line_to).empty()) << "nothing outside the 2D display";
}

TEST_F(PPMLineTest, TheLastLineWithinFourPixelsBecomesCurrent) {
    add(1.0f, 0, 1);
    add(0.95f, 0, 1);  // half a point, 2 pixels, further right
    add(-3.0f, 0, 1);
    draw_PPM_lines(view(), dc, 0, 0);
    const int x = get_PPM_lines()[0].drawn[0];
    ASSERT_LE(get_PPM_lines()[1].drawn[0] - x, 4);
    EXPECT_EQ(find_PPM_line_at(x - 1, 10), 1);
    EXPECT_EQ(get_current_PPM_line(), 1);
    EXPECT_EQ(find_PPM_line_at(x - 10, 10), 0);
    EXPECT_EQ(get_current_PPM_line(), 1) << "a miss leaves the current line";
}

// V while the read-out is held adds a line at the read-out's ppm; the mouse in the PPM-line mode
// sets the cursor too, at ppm -1 for dimension 2 without a spectrometer frequency.
TEST_F(PPMLineTest, LinesAreMadeWhereTheCursorsPoint) {
    recording_dc readout;
    draw_cursor_readout(readout, 200, 100);
    add_PPM_line(1);
    add_PPM_line(0);
    const float mid1 = 5.0f - 10.0f * 200.0f / 400.0f * 100.0f / 101.0f;  // near the middle
    EXPECT_NEAR(get_PPM_lines()[0].ppm, mid1, 0.1f);
    EXPECT_NEAR(get_PPM_lines()[1].ppm, 0.0f, 0.1f);
    headerA.frequency[1] = 0.0f;
    track_PPM_line_cursor(0, 100);
    add_PPM_line(0);
    add_PPM_line(1);
    EXPECT_EQ(get_PPM_lines()[2].ppm, -1.0f);
    EXPECT_NEAR(get_PPM_lines()[3].ppm, 5.0f, 0.01f);
}

TEST_F(PPMLineTest, TheDialogKeepsLimitsAndCancelPutsEverythingBack) {
    using namespace headless;
    add(1.0f, 0, 1);
    struct {
        const char* name;
        std::vector<dialog_action> script;
        int width, style;
        COLORREF colour;
    } cases[] = {
        {"Cancel after typing",
         {set_field(PPM_PEN_WIDTH, "4"), set_field(PPM_PEN_STYLE, "1"), set_field(PPM_RED, "9"),
          click(DIALOG_ID_CANCEL)},
         1,
         2,
         RGB(0, 0, 0)},
        {"OK holds each value to its range",
         {set_field(PPM_PEN_WIDTH, "0"), set_field(PPM_PEN_STYLE, "7"), set_field(PPM_RED, "300"),
          set_field(PPM_GREEN, "-4"), set_field(PPM_BLUE, "17"), click(DIALOG_ID_OK)},
         1,
         3,
         RGB(255, 0, 17)},
        {"OK with a width and a negative style",
         {set_field(PPM_PEN_WIDTH, "3"), set_field(PPM_PEN_STYLE, "-2"), click(DIALOG_ID_OK)},
         3,
         0,
         RGB(255, 0, 17)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        script_dialog("PPMLine", c.script);
        const bool cancel = std::string(c.name).starts_with("Cancel");
        EXPECT_EQ(edit_PPM_line(nullptr).end(), cancel ? ending::cancelled : ending::done);
        const PPM_line& l = get_PPM_lines()[0];
        EXPECT_EQ(l.pen_width, c.width);
        EXPECT_EQ(l.width_copy, c.width);
        EXPECT_EQ(l.pen_style, c.style);
        EXPECT_EQ(l.colour, c.colour);
    }
    // The colour chooser: the typed width stays, the typed components go, and the dialog opens
    // again on the chosen colour.
    script_dialog("PPMLine", {set_field(PPM_PEN_WIDTH, "5"), set_field(PPM_RED, "1"), click(PPM_GUI_COLOR)});
    answer_color(RGB(10, 20, 30));
    script_dialog("PPMLine", {click(DIALOG_ID_OK)});
    EXPECT_TRUE(edit_PPM_line(nullptr).ok());
    EXPECT_EQ(get_PPM_lines()[0].pen_width, 5);
    EXPECT_EQ(get_PPM_lines()[0].colour, RGB(10, 20, 30));
    EXPECT_EQ(dialogs().back().opened.text(PPM_BLUE), "30");
}

}  // namespace
