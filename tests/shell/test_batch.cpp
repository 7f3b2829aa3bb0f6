// Runs nobody watches: the program started headless with a macro ends by itself, with an exit code
// that says how the macro went, and closing with unsaved changes never leaves it waiting.
#include <string>

#include "data/cmdlog.h"
#include "data/file.h"
#include "shell/links.h"
#include "shell/subroutines.h"
#include "support/native_file_builder.h"
#include "test_startup_fixture.h"

namespace {

using kavo_test::native_file_builder;
using kavo_test::ProgramTest;
using kavo_test::write_file_bytes;

TEST_F(ProgramTest, AHeadlessMacroRunEndsWithTheMacroAndSaysHowItWent) {
    const std::string long_line(MACRO_LINE_MAX + 20, 'A');
    struct {
        const char* name;
        const char* file;  // null: the macro file does not exist
        std::string text;
        int code;
    } cases[] = {
        {"end of file", "end.mac", "KAVOMACRO\nIV,\n", 0},
        {"END", "stop.mac", "KAVOMACRO\nEND\nXX\n", 0},
        {"a line too long for a statement", "long.mac", "KAVOMACRO\n" + long_line + "\n", 1},
        {"not a macro file", "plain.mac", "IV\n", 1},
        {"a missing file", nullptr, "", 1},
        {"XX in the middle ends the macro with the window", "mid.mac", "KAVOMACRO\nXX\nIV,\nIV,\n", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string macro = path(c.file ? c.file : "missing.mac");
        if (c.file) write_file_bytes(macro, c.text);
        EXPECT_EQ(WinMain(("-m " + macro).c_str(), 1), c.code);
        EXPECT_FALSE(is_window(hWndMain));
        EXPECT_EQ(macro_running, 0);
        EXPECT_EQ(link_running, 0);
        headless::reset();
        headless::echo_unscripted_boxes(false);
    }
}

// Closing with unsaved changes, the answer Yes: the save runs. A user then closes again and keeps
// the window meanwhile; a run nobody can answer closes once saved, or ends with exit code 1.
TEST_F(ProgramTest, YesToTheSaveQuestionSavesAndOnlyABatchRunClosesByItself) {
    enum road { USER, UNANSWERED, MACRO, LINK };
    struct {
        const char* name;
        road by;
        bool save;  // the save chooser gets a name (else it is cancelled)
        bool closes;
        int code;
    } cases[] = {
        {"a user's Yes saves and keeps the window", USER, true, false, 0},
        {"a user's Yes whose save fails keeps the window", USER, false, false, 0},
        {"an unanswered question saves and closes", UNANSWERED, true, true, 0},
        {"an unanswered question whose save fails ends the run", UNANSWERED, false, true, 1},
        {"XX of a macro saves and closes", MACRO, true, true, 0},
        {"XX of a macro whose save fails ends the run", MACRO, false, true, 1},
        {"XX of a link whose save fails ends the run", LINK, false, true, 1},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(start(""));
        const std::string saved = std::string(data_dir) + "saved" + std::to_string(++n) + ".dat";
        const std::string file = std::string(data_dir) + "a.dat";
        native_file_builder(1, 8).write(file);
        ASSERT_EQ(FileRead(hWndMain, file.c_str()), 1);
        data_modified = 1;
        if (c.by != UNANSWERED && c.by != MACRO)
            headless::answer_box_containing("Save current changes", ID_YES);
        if (c.save)
            headless::answer_save_file(saved);
        else
            headless::cancel_chooser("save");
        testing::internal::CaptureStderr();
        if (c.by == MACRO) {
            write_file_bytes(path("xx.mac"), "KAVOMACRO\nXX\nIV,\n");
            std::snprintf(macro_file_name, PATH_SIZE, "%s", path("xx.mac").c_str());
            ASSERT_EQ(load_macro_file(hWndMain), 1);
        } else if (c.by == LINK) {
            ASSERT_EQ(start_link("XX,"), 1);
        } else {
            post_message(hWndMain, MSG_CLOSE);
        }
        const bool settled = settle();
        const std::string errors = testing::internal::GetCapturedStderr();
        ASSERT_TRUE(settled);
        EXPECT_EQ(!is_window(hWndMain), c.closes);
        EXPECT_EQ(errors.find("could not be saved") != std::string::npos, c.code != 0) << errors;
        if (c.closes) {
            EXPECT_EQ(run_program_loop(), c.code);
            EXPECT_EQ(macro_running, 0);
        } else {
            data_modified = 0;
            destroy_window(hWndMain);
            run_program_loop();
        }
        headless::reset();
        headless::echo_unscripted_boxes(false);
    }
}

TEST_F(ProgramTest, AbortingEverythingPutsTheCommandLogBackAsTheLinkEndDoes) {
    ASSERT_TRUE(start(""));
    command_log_on();
    ASSERT_EQ(start_link("IV,"), 1);
    ASSERT_EQ(is_command_logging(), 0);
    abort_all(hWndMain);
    EXPECT_EQ(link_running, 0);
    EXPECT_EQ(is_command_logging(), 1);
    command_log_off();
}

}  // namespace
