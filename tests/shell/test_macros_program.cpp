// Macros through the program's own front doors, headless: the -m switch of the command line and
// the Ctrl+F keys. A batch run must reach the macro's end without waiting for anyone.
#include <string>

#include "platform/keys.h"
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

TEST_F(ProgramTest, ControlFunctionKeysRunTheMacroOfTheirSlot) {
    const std::string macro = path("three.mac");
    write_file_bytes(macro, "KAVOMACRO\nIV,\n");
    ASSERT_TRUE(start(""));
    set_macro_slot(3, macro.c_str());
    headless::press(VKEY_F1 + 2, KEYSTATE_CONTROL);
    ASSERT_TRUE(settle());
    EXPECT_EQ(std::string(macro_file_name), macro);
    EXPECT_EQ(headless::status_text(0), "Macro Completed Successfully");
}

}  // namespace
