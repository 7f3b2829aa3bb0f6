// The shared message boxes, the save question, the window title and the shell services the core
// reaches the user through, driven headless.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "data/dataset.h"
#include "data/services.h"
#include "platform/cursor.h"
#include "resources/menu_ids.h"
#include "shell/key_dispatch.h"
#include "shell/message_boxes.h"
#include "support/application_environment.h"
#include "test_message_boxes_fixture.h"

namespace {

using kavo_test::ShellWindowTest;

// Runs the shell's message boxes, window title, status bar, command line and wait cursor against a
// headless window and checks what was recorded. A test sets global state such as headerA,
// macro_running or link_running, queues any box answers, calls the shell function, then reads back
// boxes, title, status text or beeps. The base fixture supplies the attached window and a
// procedure that logs menu commands. SetUp runs the base first, then clears the header and both
// running flags, because these globals outlive a single test.
class MessageBoxTest : public ShellWindowTest {
   protected:
    void SetUp() override {
        ShellWindowTest::SetUp();
        headerA = cdff_header{};
        macro_running = link_running = 0;
    }
};

// The answer normally passes straight through as the result. The exception is Yes with two slices:
// the 2D warning follows the question, no IDM_SAVE is sent, and the caller gets ID_CANCEL instead
// of ID_YES.
TEST_F(MessageBoxTest, SaveQuestionAnswers) {
    struct {
        const char* name;
        const char* file;
        int slices;
        int answer;
        int result;
        std::vector<std::string> boxes;
        std::vector<unsigned> commands;
    } cases[] = {
        {"No closes", "", 1, ID_NO, ID_NO, {"Save current changes in (untitled)?"}, {}},
        {"Cancel keeps the window",
         "/d/fid.dat",
         1,
         ID_CANCEL,
         ID_CANCEL,
         {"Save current changes in /d/fid.dat?"},
         {}},
        {"Yes on one slice saves through the menu",
         "a",
         1,
         ID_YES,
         ID_YES,
         {"Save current changes in a?"},
         {IDM_SAVE}},
        {"Yes on two slices cannot save",
         "a",
         2,
         ID_YES,
         ID_CANCEL,
         {"Save current changes in a?", "2D file.\nSingle step save not possible!"},
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The checks below index boxes from 0, so each case needs an empty log. The command list
        // is a static of the fixture and is cleared separately.
        headless::reset();
        headless::attach(window);
        commands().clear();
        headerA.points[1] = c.slices;
        // The answer must be queued before the call, which raises the question itself. Only the
        // question gets one; the warning in the last case has no queued answer.
        headless::queue_box_answers({c.answer});
        EXPECT_EQ(ask_save_changes(window, c.file), c.result);
        EXPECT_EQ(headless::box_texts(), c.boxes);
        EXPECT_EQ(commands(), c.commands);
        // An ASSERT, since the next line takes element 0 and would read past an empty list.
        ASSERT_FALSE(headless::boxes().empty());
        const box_record& question = headless::boxes()[0];
        EXPECT_EQ(question.caption, "Kavo");
        EXPECT_EQ(question.owner, window);
        EXPECT_EQ(question.style, unsigned{BOX_ICON_QUESTION | BOX_YES_NO_CANCEL});
        if (c.boxes.size() > 1) {
            EXPECT_EQ(headless::boxes()[1].style, unsigned{BOX_ICON_WARNING | BOX_OK});
        }
    }
}

TEST_F(MessageBoxTest, WindowTitleShowsFileAndComment) {
    struct {
        const char* file;
        const char* comment;
        const char* title;
    } cases[] = {
        {"", "abc", "Kavo - UNTITLED - abc"},
        {nullptr, "", "Kavo - UNTITLED - "},
        {"fid.dat", "", "Kavo - fid.dat - "},
        {"my file.dat", "sample 3", "Kavo - my file.dat - sample 3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        std::snprintf(headerA.comment, sizeof headerA.comment, "%s", c.comment);
        set_window_title(window, c.file);
        EXPECT_EQ(headless::title(), c.title);
    }
}

// The memset fills the whole field and leaves no terminating zero, so the title code must stop at
// the field's size. The expected text holds exactly sizeof headerA.comment letters.
TEST_F(MessageBoxTest, TitleStopsAtTheEndOfAnUnterminatedComment) {
    std::memset(headerA.comment, 'c', sizeof headerA.comment);
    EXPECT_EQ(window_title_text("f"), "Kavo - f - " + std::string(sizeof headerA.comment, 'c'));
}

TEST_F(MessageBoxTest, WarningsAreOkBoxesWithTheCaption) {
    warning_box("Something failed");
    file_warning_box(window, "File [ %s ] not found.", "");
    file_warning_box(window, "File [ %s ] not found.", nullptr);
    file_warning_box(window, "Cannot read %s", "/d/x");
    EXPECT_EQ(headless::box_texts(),
              (std::vector<std::string>{"Something failed", "File [ (untitled) ] not found.",
                                        "File [ (untitled) ] not found.", "Cannot read /d/x"}));
    for (const box_record& b : headless::boxes()) {
        EXPECT_EQ(b.caption, "Kavo");
        EXPECT_EQ(b.style, unsigned{BOX_ICON_WARNING | BOX_OK});
    }
    EXPECT_EQ(headless::boxes()[0].owner, window);  // the active window
    EXPECT_EQ(headless::boxes()[3].owner, window);
}

TEST_F(MessageBoxTest, LongFileWarningIsCutNotOverrun) {
    const std::string name(2000, 'n');
    file_warning_box(window, "File %s is bad", name.c_str());
    ASSERT_EQ(headless::boxes().size(), 1u);
    // The text is cut at 575 characters: the 5 of "File " plus 570 of the 2000 n's, so " is bad"
    // is lost.
    EXPECT_EQ(headless::boxes()[0].text, ("File " + name).substr(0, 575));
}

TEST_F(MessageBoxTest, MessageBoxTakesTheProgramCaptionWhenNoneIsGiven) {
    headless::queue_box_answers({ID_NO});
    EXPECT_EQ(message_box(window, "Continue?", nullptr, MB_YES_NO | MB_ICON_QUESTION), ID_NO);
    message_box(window, "x", "Other", MB_OK_ONLY);
    EXPECT_EQ(headless::boxes()[0].caption, "Kavo");
    EXPECT_EQ(headless::boxes()[1].caption, "Other");
}

TEST_F(MessageBoxTest, StatusBarPartsAreWritten) {
    to_status_bar(0, "Not a Valid Command");
    to_status_bar(2, "Complex Arrayed");
    // The fixture's bar has six parts, 0 to 5, so index 9 must leave the other texts as they were.
    to_status_bar(9, "no such part");
    EXPECT_EQ(headless::status_text(0), "Not a Valid Command");
    EXPECT_EQ(headless::status_text(2), "Complex Arrayed");
    hWndStatus = nullptr;  // before the bar exists, writes are skipped
    to_status_bar(0, "lost");
    EXPECT_EQ(headless::status_text(0), "Not a Valid Command");
}

TEST_F(MessageBoxTest, CommandLineRepliesStayWithinTheLine) {
    clear_command_line();
    to_command_line("  -- reply");
    EXPECT_STREQ(command_line, ">  -- reply");
    const std::string flood(600, 'x');
    to_command_line(flood.c_str());
    // The line already holds 11 characters when 600 more arrive. It fills up to one below the
    // buffer size, leaving room for the terminator, and a further reply adds nothing.
    EXPECT_EQ(std::strlen(command_line), size_t{COMMAND_LINE_SIZE - 1});
    to_command_line("more");
    EXPECT_EQ(std::strlen(command_line), size_t{COMMAND_LINE_SIZE - 1});
}

TEST_F(MessageBoxTest, BeepsAreHeard) {
    message_beep(0);
    message_beep(MB_ICON_WARNING);
    EXPECT_EQ(headless::beeps(), (std::vector<unsigned>{0, MB_ICON_WARNING}));
}

// A second begin must not store the wait cursor as the one to restore, so the first end already
// brings back the cross and the second changes nothing. While a macro runs, begin leaves the
// cursor alone.
TEST_F(MessageBoxTest, WaitCursorIsKeptOnceAndRestored) {
    set_cursor(CURSOR_CROSS);
    begin_wait_cursor();
    begin_wait_cursor();
    EXPECT_EQ(current_cursor(), CURSOR_WAIT);
    end_wait_cursor();
    EXPECT_EQ(current_cursor(), CURSOR_CROSS);
    end_wait_cursor();
    EXPECT_EQ(current_cursor(), CURSOR_CROSS);

    macro_running = 1;
    begin_wait_cursor();
    EXPECT_EQ(current_cursor(), CURSOR_CROSS);
    end_wait_cursor();
    macro_running = 0;
    set_cursor(CURSOR_ARROW);
}

TEST_F(MessageBoxTest, RedrawWaitsWhileAMacroOrLinkRuns) {
    std::snprintf(fileA_title, sizeof fileA_title, "fid.dat");
    std::snprintf(headerA.comment, sizeof headerA.comment, "c");
    link_running = 1;
    redraw_after_command(window);
    // "Kavo" is the title the fixture created the window with, so the redraw has not touched it.
    EXPECT_EQ(headless::title(), "Kavo");
    link_running = 0;
    redraw_after_command(window);
    EXPECT_EQ(headless::title(), "Kavo - fid.dat - c");
    // SetUp does not clear this global, so the name would otherwise carry over into later tests.
    fileA_title[0] = '\0';
}

}  // namespace
