// The line-fit mode through the program started headless: entering and leaving it with the lines
// kept, lines placed and widened with the mouse, the show-type keys, the line table, the two boxes,
// the digitised simulation saved as a data file, and the line list written by a macro.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "analysis/line_fit.h"
#include "analysis/line_fit_work.h"
#include "analysis/line_shapes.h"
#include "data/file.h"
#include "data/units.h"
#include "data/window_state.h"
#include "display/line_fit_display.h"
#include "display/mapping.h"
#include "platform/clipboard.h"
#include "platform/dialog.h"
#include "platform/headless.h"
#include "platform/messages.h"
#include "resources/line_fit_dialogs.h"
#include "resources/menu_ids.h"
#include "shell/macros.h"
#include "test_subroutines_fixture.h"

namespace {

using kavo_test::SubroutineTest;
namespace fs = std::filesystem;

// Drives line fitting from the outside: keys, mouse messages and scripted dialog answers go in,
// and the tests read back the mode state, the line list, the calculated spectrum, beeps, boxes and
// files. The fixture lays down one known peak, so positions and heights can be worked out from the
// same pixel and Hz conversions the display uses. Scripts and file answers are queued before the
// key or command that opens the box. The line list outlives the mode, so teardown has to clear it
// as well as leave.
constexpr int N = 256;

class LineFitModeTest : public SubroutineTest {
   protected:
    void SetUp() override {
        SubroutineTest::SetUp();
        make_fid(N);
        // One Lorentzian at point 128 over a flat floor.
        for (int i = 0; i < N; ++i)
            cvmxSlices[0][i] = fcomplex(10.0f + lorentzian(float(i), 128.0f, 1000.0f, 6.0f), 0.0f);
        // The points were written straight into the slice, so the range has to be found again
        // before drawing. Heights taken from a click depend on data_max - data_min.
        find_data_min_max();
        redraw_after_command(hWndMain);
        ASSERT_TRUE(settle());
    }
    void TearDown() override {
        // Enter only leaves the mode and keeps its lines; the reset after it stops them from
        // reaching the next test.
        if (get_LF_state()) type("\r");
        reset_line_fit_state();
        SubroutineTest::TearDown();
    }
    void mouse(unsigned message, int x, int y, unsigned flags = 0) {
        // Callers give y from the top of the drawing area, while the message counts from above the
        // toolbar, hence the added height.
        headless::mouse(message, x, y + toolbar_height, flags);
        ASSERT_TRUE(settle());
    }
    // Places a line by pressing and releasing at one spot. The state is 2 while the button is held
    // and returns to 1 on release, so a test calling this must already be in the mode.
    void left_click(int x, int y) {
        mouse(MSG_MOUSE_MOVE, x, y);
        mouse(MSG_LBUTTON_DOWN, x, y, MOUSE_LBUTTON);
        EXPECT_EQ(get_LF_state(), 2);
        mouse(MSG_LBUTTON_UP, x, y);
        EXPECT_EQ(get_LF_state(), 1);
    }
    static float data(int p) { return show.cvNMRdata[p].real(); }
    static std::string title() { return headless::status_text(1); }
    static const dialog_record& last_dialog() { return dialog_log().back(); }
};

TEST_F(LineFitModeTest, EnteringLeavingAndEnteringAgainKeepsTheLines) {
    type("LF");
    EXPECT_EQ(get_LF_state(), 1);
    EXPECT_EQ(title(), "Line Fit");
    EXPECT_EQ(get_LF_show_type(), 0);
    ASSERT_NE(get_LF_calc_spectrum(), nullptr);
    EXPECT_EQ(get_LF_calc_spectrum()[128].real(), 0.0f) << "no lines yet";
    left_click(point_to_xpixel(128, draw_width), 20);
    ASSERT_EQ(count_LF_lines(), 1);
    type("\r");
    EXPECT_EQ(get_LF_state(), 0);
    // Leaving gives up the calculated spectrum but not the lines, so a pointer to it must not be
    // kept past Enter.
    EXPECT_EQ(get_LF_calc_spectrum(), nullptr);
    EXPECT_EQ(title(), base_title);
    EXPECT_EQ(count_LF_lines(), 1);
    type("LF");
    ASSERT_NE(get_LF_calc_spectrum(), nullptr);
    const LF_line& l = *LF_line_list.head;
    EXPECT_FLOAT_EQ(get_LF_calc_spectrum()[l.point].real(), lorentzian(l.hz, l.hz, l.height, l.width_hz))
        << "rebuilt from the kept line";
}

TEST_F(LineFitModeTest, MousePlacesLinesAndTheRightButtonSetsTheWidth) {
    type("LF");
    // Going from point to pixel and back may not give the same point, so the expected point is
    // worked out from the pixel actually clicked.
    const int x = point_to_xpixel(100, draw_width);
    left_click(x, 30);
    ASSERT_EQ(count_LF_lines(), 1);
    // This reference is used again after three more lines are placed, so adding a line must not
    // move the existing ones.
    LF_line& a = *LF_line_list.current;
    EXPECT_EQ(a.point, xpixel_to_point(x));
    // Above the zero line the pointer sets the height as a share of the data range: at 50 percent
    // of a range of 1000 the height is 500.
    EXPECT_FLOAT_EQ(a.height, (show.data_max - show.data_min) * ypixel_to_percent(30) / 100.0f);
    EXPECT_FLOAT_EQ(a.hz, point_to_hz(float(a.point), 1000.0f, N, 0.0f));
    EXPECT_FLOAT_EQ(a.width_hz, LF_default_width());

    // Below the zero line near the peak's rising side: the last rising point within two points.
    const int below = draw_height - 2;
    // A negative percentage is what makes the click take its height from the data instead of from
    // the pointer.
    ASSERT_LT(ypixel_to_percent(below), 0.0f);
    left_click(point_to_xpixel(125, draw_width), below);
    const int p = xpixel_to_point(point_to_xpixel(125, draw_width));
    LF_line& b = *LF_line_list.current;
    // From point 125, for example, 126 and 127 both rise towards the peak at 128, and the search
    // stops after two steps, at 127.
    EXPECT_EQ(b.point, p + 2) << "rising up to the peak";
    EXPECT_EQ(b.height, data(p + 2));
    // On the falling side nothing rises: the pointer's point and its data.
    left_click(point_to_xpixel(200, draw_width), below);
    LF_line& c = *LF_line_list.current;
    EXPECT_EQ(c.point, xpixel_to_point(point_to_xpixel(200, draw_width)));
    EXPECT_EQ(c.height, data(c.point));
    // At the first point the window stays inside the data.
    left_click(0, below);
    EXPECT_EQ(LF_line_list.current->point, 2) << "points 1 and 2 rise";

    // The right button changes the current line, and each left click made its new line current, so
    // the first one is chosen again.
    LF_line_list.current = &a;
    const int right = point_to_xpixel(110, draw_width);
    mouse(MSG_RBUTTON_DOWN, right, 30);
    const float f0 = point_to_hz(0.0f, 1000.0f, N, 0.0f), f1 = point_to_hz(float(N - 1), 1000.0f, N, 0.0f);
    const float pointer = f0 - float(right) * (f0 - f1) / float(draw_width);
    // The pointer marks one half-width from the centre: a line at 50 Hz with the pointer at 40 Hz
    // becomes 20 Hz wide, whichever side the pointer is on.
    EXPECT_FLOAT_EQ(a.width_hz, 2.0f * std::fabs(a.hz - pointer));
    EXPECT_FLOAT_EQ(a.area, LF_area_of(a));
}

TEST_F(LineFitModeTest, KeysChooseTheOverlayAndCopyTheTable) {
    type("LF");
    const struct {
        char key;
        int show_type;
    } cases[] = {{'L', 0}, {'S', 1}, {'+', 2}, {'C', 3}, {'-', 4}, {'l', 0}};
    // The order matters: the closing 'l' starts from type 4, so it shows that the lower-case key
    // really switches back to 0.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        type(std::string(1, c.key));
        EXPECT_EQ(get_LF_show_type(), c.show_type);
    }
    clear_beep_log();
    type("T");
    // Two beeps mean there was nothing to copy; a single one, below, goes with a table placed on
    // the clipboard.
    EXPECT_EQ(beep_count(), 2u) << "no lines";
    left_click(point_to_xpixel(128, draw_width), 20);
    clear_beep_log();
    type("T");
    EXPECT_EQ(beep_count(), 1u);
    std::string text;
    ASSERT_TRUE(clipboard_get_text(&text));
    EXPECT_EQ(text, LF_lines_table());
    clear_box_log();
    type("Y");
    EXPECT_EQ(headless::box_texts(), std::vector<std::string>{"Command not known."});
    type("Z");
    EXPECT_EQ(count_LF_lines(), 0);
}

TEST_F(LineFitModeTest, FractionBoxClampsAndCancelRestores) {
    type("LF");
    const struct {
        const char* typed;
        bool ok;
        float stored;
    } cases[] = {{"1.7", true, 1.0f}, {"-0.2", true, 0.0f}, {"0.25", false, 0.0f}, {"0.4", true, 0.4f}};
    // Each case starts from the value the one before left. The cancelled 0.25 must therefore leave
    // the 0.0 that -0.2 was clamped to.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        headless::script_dialog("FRACTIONL_BOX", {headless::set_field(FRACTIONL_FIELD, c.typed),
                                                  c.ok ? headless::click(DIALOG_ID_OK) : headless::escape()});
        type("%");
        EXPECT_FLOAT_EQ(fraction_lorentzian, c.stored);
    }
}

TEST_F(LineFitModeTest, ParameterBox) {
    type("LF");
    left_click(point_to_xpixel(100, draw_width), 30);
    left_click(point_to_xpixel(150, draw_width), 30);
    LF_line* first = LF_line_list.head;
    LF_line* second = first->next;

    // No frequency: no ppm; a number no line has beeps and keeps the line.
    headerA.frequency[0] = 0.0f;
    clear_beep_log();
    headless::script_dialog("LFBOX",
                            {headless::set_field(LF_LINE_NUMBER, "7"), headless::click(DIALOG_ID_OK)});
    type("I");
    EXPECT_EQ(last_dialog().opened.text(LF_PPM), "No F1");
    // The line placed last is the current one, and 7 is beyond the two lines in the list, so the
    // choice stays where it was.
    EXPECT_EQ(LF_line_list.current, second);
    EXPECT_GE(beep_count(), 1u);
    headerA.frequency[0] = 100.0f;

    // Cancel after Previous writes back what the newly current line had.
    const float kept = first->hz;
    headless::script_dialog(
        "LFBOX", {headless::click(LF_PREVIOUS), headless::set_field(LF_HZ, "12.5"), headless::escape()});
    type("I");
    // Cancel undoes the edited values but not the move: the line reached with Previous stays
    // current.
    EXPECT_EQ(LF_line_list.current, first);
    EXPECT_EQ(first->hz, kept);

    // Next at the end of the list.
    LF_line_list.current = second;
    clear_box_log();
    headless::script_dialog("LFBOX", {headless::click(LF_NEXT), headless::click(DIALOG_ID_OK)});
    type("I");
    EXPECT_EQ(headless::box_texts(), std::vector<std::string>{"No next line \n(end of list)."});

    // The relative area changes the scale of every line, not the line's area; OK takes the
    // Iterate switches and recomputes the area.
    const float area = second->area;
    headless::script_dialog("LFBOX", {headless::set_field(LF_REL_AREA, std::to_string(2.0f * area)),
                                      headless::check(LF_ITERATE_FRACTION),
                                      headless::set_field(LF_WIDTH, "9"), headless::click(DIALOG_ID_OK)});
    type("I");
    EXPECT_FLOAT_EQ(AreaScale, 2.0f);
    EXPECT_EQ(second->iterate_fraction, 1);
    EXPECT_EQ(second->width_hz, 9.0f);
    // A width typed for one line also becomes the default width.
    EXPECT_EQ(LF_default_line_width, 9.0f);
    EXPECT_FLOAT_EQ(second->area, LF_area_of(*second));

    // Delete of the last line closes the box.
    headless::script_dialog("LFBOX", {headless::click(LF_DELETE), headless::click(LF_DELETE)});
    type("I");
    EXPECT_EQ(count_LF_lines(), 0);
    EXPECT_EQ(last_dialog().result, 1);
    clear_beep_log();
    type("I");
    EXPECT_EQ(beep_count(), 1u) << "no line to show";
}

TEST_F(LineFitModeTest, SavesTheDigitizedSimulation) {
    type("LF");
    left_click(point_to_xpixel(128, draw_width), 20);
    std::vector<fcomplex> expected(get_LF_calc_spectrum(), get_LF_calc_spectrum() + N);
    fill_LF_calc_spectrum();
    // Copied while the mode is still on, since Enter below gives up the spectrum.
    expected.assign(get_LF_calc_spectrum(), get_LF_calc_spectrum() + N);
    const std::string path = temp_folder() + "/sim.dat";
    headless::answer_save_file(path);
    headless::command(IDM_LF_SAVE_SIMULATION);
    ASSERT_TRUE(settle());
    ASSERT_TRUE(fs::exists(path));
    type("\r");
    data_modified = 0;
    ASSERT_TRUE(FileRead(hWndMain, path.c_str()));
    ASSERT_EQ(headerA.points[0], N);
    // Compared exactly, without a tolerance, so saving and reading must keep every value bit for
    // bit.
    EXPECT_EQ(std::vector<fcomplex>(show.cvNMRdata, show.cvNMRdata + N), expected);
}

TEST_F(LineFitModeTest, MacroWritesTheLineListAndStepsItsName) {
    type("LF");
    left_click(point_to_xpixel(128, draw_width), 20);
    const std::string dir = temp_folder();
    const std::string macro = dir + "/lines.mac";
    // The temporary stream closes at the end of this statement, so the macro is complete on disk
    // before it is run. W writes the list under the current name, and the DO line steps 001 to 002
    // between the two writes.
    std::ofstream(macro) << "KAVOMACRO\nSET LF_WRITE_FILENAME " << dir << "/lines.001\nW\n"
                         << "DO INCREMENT_LF_WRITE_FILENAME\nW\n";
    run_macro(hWndMain, macro.c_str());
    ASSERT_TRUE(settle());
    EXPECT_TRUE(fs::exists(dir + "/lines.001"));
    EXPECT_TRUE(fs::exists(dir + "/lines.002"));
    // Writing does not step the name; only the DO line does, so the name still points at the
    // second file.
    EXPECT_EQ(std::string(get_LF_write_filename()), dir + "/lines.002");
}

}  // namespace
