// Macros through the program's own front doors, headless: the -m switch of the command line and
// the Ctrl+F keys. A batch run must reach the macro's end without waiting for anyone.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "data/path_util.h"
#include "display/fonts.h"
#include "display/pens.h"
#include "platform/dc_devices.h"
#include "platform/keys.h"
#include "shell/key_dispatch.h"
#include "shell/macros.h"
#include "test_startup_fixture.h"

namespace {

using kavo_test::ProgramTest;
using kavo_test::write_file_bytes;

TEST_F(ProgramTest, TheMacroOfTheCommandLineRunsToItsEndWithoutWaiting) {
    struct {
        const char* name;
        std::string text;
        std::string status;
    } cases[] = {
        {"plain lines", "KAVOMACRO\nIV,\nIV,\n", "Macro Completed Successfully"},
        {"a question nobody answers takes its default button",
         "KAVOMACRO\nQUESTION\nGo on?\nEND_QUESTION\nIV,\n", "Aborted Macro on line # 4"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string macro = path("batch.mac");
        write_file_bytes(macro, c.text);
        ASSERT_TRUE(start("-m " + macro));
        EXPECT_EQ(macro_running, 0);
        EXPECT_EQ(link_running, 0);
        EXPECT_EQ(headless::status_text(0), c.status);
        destroy_window(hWndMain);
        headless::reset();
        headless::echo_unscripted_boxes(false);
    }
}

// A batch run: the program started with -m on a macro that ends with XX returns from its message
// loop by itself.
TEST_F(ProgramTest, ABatchMacroEndingInXXEndsTheProgram) {
    const std::string macro = path("batch.mac");
    write_file_bytes(macro, "KAVOMACRO\nIV,\nXX\n");
    EXPECT_EQ(WinMain(("-m " + macro).c_str(), 1), 0);
    EXPECT_FALSE(is_window(hWndMain));
}

// The pixels of the command box's rows, row by row.
std::vector<COLORREF> command_box_pixels(DC& dc) {
    std::vector<COLORREF> out;
    for (int y = command_box_top(draw_height, get_cmdline_font_height()); y < draw_height; ++y)
        for (int x = 0; x < draw_width; ++x) out.push_back(dc.get_pixel(x, y));
    return out;
}

// Headless, nobody watches the command box while a macro runs: the window's paints leave it, as
// the keys' echo does, and the macro's end paints it with the pixels a paint draws.
TEST_F(ProgramTest, AHeadlessMacroLeavesTheCommandBoxToItsEnd) {
    const std::string macro = path("batch.mac");
    // IV redraws the window; the question stops the macro halfway, with a look at the window.
    write_file_bytes(macro, "KAVOMACRO\nIV,\nQUESTION\nGo on?\nEND_QUESTION\nIV,\n");
    std::vector<COLORREF> during;
    headless::on_unscripted_box([&during](const box_record&) {
        EXPECT_EQ(macro_running, 1);
        std::unique_ptr<DC> dc = get_window_dc(hWndMain);
        ASSERT_TRUE(dc);
        during = command_box_pixels(*dc);
    });
    ASSERT_TRUE(start("-m " + macro));
    ASSERT_EQ(macro_running, 0);
    ASSERT_FALSE(during.empty()) << "the question was asked while the macro ran";
    const COLORREF background = get_background_color();
    EXPECT_EQ(std::count(during.begin(), during.end(), background), std::ptrdiff_t(during.size()))
        << "no text in the box while the macro ran";

    std::unique_ptr<DC> window_dc = get_window_dc(hWndMain);
    ASSERT_TRUE(window_dc);
    const std::vector<COLORREF> after = command_box_pixels(*window_dc);
    std::unique_ptr<DC> alone = create_memory_dc(draw_width, draw_height);
    ASSERT_TRUE(alone);
    draw_command_line(hWndMain, *alone);
    EXPECT_EQ(after, command_box_pixels(*alone)) << "the box as drawn by itself";
    EXPECT_LT(std::count(after.begin(), after.end(), background), std::ptrdiff_t(after.size()))
        << "the box shows its lines once the macro has ended";
}

TEST_F(ProgramTest, ControlFunctionKeysRunTheMacroOfTheirSlot) {
    const std::string macro = path("three.mac");
    write_file_bytes(macro, "KAVOMACRO\nIV,\n");
    ASSERT_TRUE(start(""));
    set_macro_slot(3, macro.c_str());
    headless::press(VKEY_F1 + 2, KEYSTATE_CONTROL);
    ASSERT_TRUE(settle());
    EXPECT_EQ(std::string(path_value(macro_file_name)), macro);
    EXPECT_EQ(headless::status_text(0), "Macro Completed Successfully");
}

}  // namespace
