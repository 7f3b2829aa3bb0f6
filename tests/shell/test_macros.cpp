// The macro runner: how a macro starts and ends, the lines it types, IF, GOTO, LOOP, CALL and
// QUESTION, on a window whose key road is the test's (the keys of a command line stop there).
#include <string>
#include <vector>

#include "data/path_util.h"
#include "platform/choosers.h"
#include "platform/cursor.h"
#include "platform/msgbox.h"
#include "platform/system.h"
#include "test_links_fixture.h"

namespace {

using kavo_test::KeyWindowTest;

// Fixture for runs of whole macros. Each test writes its macro text to a file, lets it run to its
// end and then compares the keys typed, the status line and the logs of the headless platform.
class Macros : public KeyWindowTest {
   protected:
    void SetUp() override {
        KeyWindowTest::SetUp();
        // The box log and the system requests outlive a single test, so they are emptied here.
        // Tests that expect exactly one box or one request rely on starting from nothing.
        clear_box_log();
        clear_system_requests();
        path_now(macro_file_name)[0] = '\0';
    }
    // Writes `text` as m.mac, runs it to its end and returns what run_macro gave.
    int run(const std::string& text) {
        // A test may call run several times, so the keys of the run before are dropped; typed()
        // then holds only what this macro typed, including the keys of a macro it chains to.
        typed() = "";
        const int started = run_macro(window, write_macro("m.mac", text).c_str());
        // run_macro only starts the macro, and settle carries it to its end; keys and status may
        // be compared only after that. EXPECT is used because gtest's ASSERT macros cannot stand
        // in a function that returns a value.
        EXPECT_TRUE(settle());
        return started;
    }
    // The count is a running total within a test and run does not reset it, so a test compares it
    // with the sum of the beeps so far.
    static size_t beeps() { return headless::beeps().size(); }
};

constexpr const char* DONE = "Macro Completed Successfully";

// One macro text and how it must end. `started` is what run_macro returned: 0 when the first line
// is refused, 1 once it is accepted, even if a later line stops the macro with an error. In
// `keys`, '\r' stands for Enter.
struct ending_case {
    const char* name;
    std::string text;
    int started;
    std::string keys;
    std::string status;
};

TEST_F(Macros, EveryLineKindRunsOrEndsAsItShould) {
    // This text fills a line by itself, so whatever stands before it takes the line over the
    // limit: "SET FILEA " makes 265 characters and ";" makes 256. The first is refused, the second
    // passed over, since the limit does not stop a comment.
    const std::string long_text(MACRO_LINE_MAX, 'Z');
    const ending_case cases[] = {
        {"an empty first line is not the macro word", "\nAB\n", 0, "", "Macro error on line # 0"},
        {"another first word", "MACRO\nAB\n", 0, "", "Macro error on line # 0"},
        {"an empty file", "", 0, "", "Macro error on line # 0"},
        {"a UTF-8 byte-order mark before the macro word", "\xEF\xBB\xBFKAVOMACRO\r\nAB\r\n", 1, "AB", DONE},
        {"a byte-order mark before another word", "\xEF\xBB\xBFMACRO\nAB\n", 0, "",
         "Macro error on line # 0"},
        {"the word in any case, the rest of its line ignored", "kavomacro(2) x\nAB\n", 1, "AB", DONE},
        {"end of file ends it", "KAVOMACRO\nAB\nCD", 1, "ABCD", DONE},
        {"END ends it", "KAVOMACRO\nAB\nend\nCD\n", 1, "AB", DONE},
        {"comments, empty and indented lines are passed over", "KAVOMACRO\n;x\n\n  AB\r\nCD\n", 1, "CD",
         DONE},
        {"a line of several commands runs whole", "KAVOMACRO\nFT,PS,\nEM\n", 1, "FT\rPS\rEM", DONE},
        {"a label line reached in order is passed over", "KAVOMACRO\n:top\nAB\n:end\n", 1, "AB", DONE},
        {"IF without strcmp", "KAVOMACRO\nAB\nIF x\nCD\n", 1, "AB", "IF: the line must read IF strcmp text"},
        {"IF without a text", "KAVOMACRO\nIF strcmp\nCD\n", 1, "", "IF strcmp: a text is missing"},
        {"GOTO a missing label", "KAVOMACRO\nAB\nGOTO nowhere\nCD\n:there\n", 1, "AB",
         "GOTO nowhere: no label nowhere in the macro"},
        {"GOTO without a label", "KAVOMACRO\nGOTO\nCD\n", 1, "", "GOTO: a label is missing"},
        {"LOOP 0 times", "KAVOMACRO\nLOOP 0 1\nAB\n", 1, "", "LOOP: 0 is outside 1 to 2147483647"},
        {"LOOP of 0 lines", "KAVOMACRO\nLOOP 2 0\nAB\n", 1, "", "LOOP: 0 is outside 1 to 2147483647"},
        {"LOOP past the end of the file", "KAVOMACRO\nLOOP 2 3\nAB\nCD\n", 1, "",
         "LOOP: the macro ends before the 3 lines of its body"},
        {"a whole command line", "KAVOMACRO\n" + std::string(MACRO_LINE_MAX, 'X') + "\n", 1,
         std::string(MACRO_LINE_MAX, 'X'), DONE},
        {"a longer command line stops the macro",
         "KAVOMACRO\nAB\n" + std::string(MACRO_LINE_MAX + 1, 'X') + "\nCD\n", 1, "AB",
         "Line 3 is longer than 255 characters"},
        {"a longer statement stops the macro", "KAVOMACRO\nSET FILEA " + long_text + "\nCD\n", 1, "",
         "Line 2 is longer than 255 characters"},
        {"a long comment is passed over whole", "KAVOMACRO\n;" + long_text + "\nCD\nIF x\n", 1, "CD",
         "IF: the line must read IF strcmp text"},
        {"a long command line inside a comment block", "KAVOMACRO\n;" + long_text + "\r\n\r\nCD", 1, "CD",
         DONE},
    };
    for (const ending_case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(run(c.text), c.started);
        EXPECT_EQ(typed(), c.keys);
        EXPECT_EQ(status(), c.status);
        // Both flags must be down after every ending, errors included. The cases share one window,
        // so a flag left up would carry over into the next case.
        EXPECT_EQ(macro_running, 0);
        EXPECT_EQ(link_running, 0);
    }
}

// While commands wait for Enter a command is typed whole: one that the command line cannot hold
// after its prompt is refused with its line, never run cut; a line of shorter commands runs.
TEST_F(Macros, ACommandLongerThanTheCommandLineIsRefusedAtEnter) {
    // With a limit of 254 characters for a command and 255 for a macro line, the longest command
    // and its comma exactly fill a line. The pair of commands does too: 127 + 1 + 126 + 1 = 255,
    // and it runs because each command is measured by itself.
    const std::string longest(COMMAND_TYPED_MAX - 1, 'X');
    struct {
        const char* name;
        std::string line;
        std::string keys;
        std::string status;
    } cases[] = {
        {"the longest command", longest + ",", longest + "\r", DONE},
        {"one character more, a whole macro line", longest + "Y", "",
         "Line 3 holds a command longer than 254 characters"},
        {"two commands of a whole line", std::string(127, 'A') + "," + std::string(126, 'B') + ",",
         std::string(127, 'A') + "\r" + std::string(126, 'B') + "\r", DONE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        set_two_letter_mode(1);
        // Keeps the cases honest: were a line longer than a macro line may be, it would be refused
        // for that reason and the command limit would go untested.
        ASSERT_LE(c.line.size(), size_t{MACRO_LINE_MAX});
        EXPECT_EQ(run("KAVOMACRO\nSET TWO_LETTERED_COMMANDS OFF\n" + c.line + "\n"), 1);
        EXPECT_EQ(typed(), c.keys);
        EXPECT_EQ(status(), c.status);
    }
    set_two_letter_mode(1);
}

// The totals go 1, 1, 2: END completes the macro and beeps, the faulty IF stops it without a beep,
// and Cancel on the question aborts it with one.
TEST_F(Macros, OnlyACompletedOrAbortedMacroBeeps) {
    EXPECT_EQ(run("KAVOMACRO\nEND\n"), 1);
    EXPECT_EQ(beeps(), 1u);
    EXPECT_EQ(run("KAVOMACRO\nIF x\n"), 1);
    EXPECT_EQ(beeps(), 1u);
    // The answer has to be queued before the run, because the box is shown and answered while the
    // macro is running.
    headless::queue_box_answers({ID_CANCEL});
    EXPECT_EQ(run("KAVOMACRO\nQUESTION\nStop?\nEND_QUESTION\n"), 1);
    EXPECT_EQ(beeps(), 2u);
}

TEST_F(Macros, TheHourglassShowsWhileTheMacroRuns) {
    std::vector<cursor_kind> cursors;
    // The cursor is sampled from inside the key hook, the one place where the test gets control
    // while the macro is still running. The macro types a single key, so exactly one sample is
    // expected.
    on_key() = [&cursors](HWND, int) { cursors.push_back(current_cursor()); };
    EXPECT_EQ(run("KAVOMACRO\nA\n"), 1);
    EXPECT_EQ(cursors, std::vector<cursor_kind>{CURSOR_WAIT});
    EXPECT_EQ(current_cursor(), CURSOR_ARROW);
    // The window keeps a cursor of its own beside the one now shown; both must be back to the
    // arrow.
    EXPECT_EQ(get_window_cursor(window), CURSOR_ARROW);
}

// IF governs only the one line after it: with 1H reported and 13C asked for, AB is skipped and CD
// is still typed. The comparison ignores case, brackets and commas separate words as spaces do,
// and an empty value does not match.
TEST_F(Macros, IfRunsOrSkipsTheNextLineByTheLastQueryValue) {
    struct {
        const char* name;
        const char* value;
        const char* line;
        const char* keys;
    } cases[] = {
        {"same value", "13C", "IF strcmp 13C", "ABCD"},
        {"same value in another case", "13c", "IF(STRCMP, 13C)", "ABCD"},
        {"another value skips a line", "1H", "IF strcmp 13C", "CD"},
        {"no value reported yet", "", "IF strcmp 13C", "CD"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The value is written straight into the buffer that IF reads, so no query has to run
        // first. It is set for each case, since the buffer would otherwise keep the value of the
        // case before.
        std::snprintf(last_query_value, QUERY_VALUE_SIZE, "%s", c.value);
        EXPECT_EQ(run(std::string("KAVOMACRO\n") + c.line + "\nAB\nCD\n"), 1);
        EXPECT_EQ(typed(), c.keys);
        EXPECT_EQ(status(), DONE);
    }
}

// A label is sought in the whole file, not just below the GOTO. In the third case GOTO b passes
// over AB and types CD, GOTO a goes back up and types AB, then GOTO c leads to EF, giving CDABEF.
// A label ends at a comma, so ":END, x" answers to "end".
TEST_F(Macros, GotoGoesOnAfterItsLabel) {
    struct {
        const char* name;
        const char* text;
        const char* keys;
    } cases[] = {
        {"forward", "KAVOMACRO\nGOTO end\nAB\n:end\nCD\n", "CD"},
        {"label in any case", "KAVOMACRO\nGOTO(End)\nAB\n:END, x\nCD\n", "CD"},
        {"back, then round a second label", "KAVOMACRO\nGOTO b\n:a\nAB\nGOTO c\n:b\nCD\nGOTO a\n:c\nEF\n",
         "CDABEF"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(run(c.text), 1);
        EXPECT_EQ(typed(), c.keys);
        EXPECT_EQ(status(), DONE);
    }
}

// The two-letter mode a macro sets is its own: each key is typed in the mode the macro's
// statements left, and the window gets back the mode the macro found, however the macro ends.
TEST_F(Macros, TheTwoLetterModeIsTheMacrosOwn) {
    std::string modes;  // the mode each letter was typed in
    on_key() = [&modes](HWND, int key) {
        // Enter is left out so that each letter adds one digit: in mode 0 a command such as "A,"
        // also types an Enter, which would add a second.
        if (key != '\r') modes += char('0' + get_two_letter_mode());
    };
    const std::string off = "SET TWO_LETTERED_COMMANDS OFF\n", on = "SET TWO_LETTERED_COMMANDS ON\n",
                      previous = "SET TWO_LETTERED_COMMANDS PREVIOUS\n";
    // `found` is the mode set before the macro starts. In the PREVIOUS case the modes go 1, then
    // OFF 0, ON 1, OFF 0; PREVIOUS gives 1 for A, the next 0 for B, the next 1 for C. After OFF
    // and two more PREVIOUS nothing is left to take back, so D is typed in the found mode 1:
    // "1011".
    struct {
        const char* name;
        int found;
        std::string text;
        std::string modes;
        std::string status;
    } cases[] = {
        {"ended at its end", 1, "KAVOMACRO\n" + off + "A,\n", "0", DONE},
        {"ended at END", 0, "KAVOMACRO\n" + on + "A\nEND\n", "1", DONE},
        {"stopped on an error", 1, "KAVOMACRO\n" + off + "A,\nIF x\n", "0",
         "IF: the line must read IF strcmp text"},
        {"PREVIOUS takes back the replaced modes, last first, then the mode found", 1,
         "KAVOMACRO\n" + off + on + off + previous + "A\n" + previous + "B,\n" + previous + "C\n" + off +
             previous + previous + "D\n",
         "1011", DONE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        modes.clear();
        set_two_letter_mode(c.found);
        EXPECT_EQ(run(c.text), 1);
        EXPECT_EQ(modes, c.modes);
        EXPECT_EQ(status(), c.status);
        // Checked from both starting modes and after an error stop as well, so a macro that merely
        // reset the mode to a fixed value would fail here.
        EXPECT_EQ(get_two_letter_mode(), c.found);
    }
    // The mode outlasts the runs, so it is put back to 1, the mode that macros without a SET line
    // are tested in.
    set_two_letter_mode(1);
}

// The first number is the rounds, the second the lines of the body, and each is 1 when not given.
// A comment line counts as a line of the body though it types nothing: in "LOOP 2 2" over ";c" and
// AB the body is those two lines, so AB is typed twice and CD once. A nested LOOP is not obeyed
// but typed like a command, without its spaces.
TEST_F(Macros, LoopRunsItsLinesTheGivenNumberOfTimes) {
    struct {
        const char* name;
        const char* text;
        const char* keys;
    } cases[] = {
        {"three times two lines, then the third", "KAVOMACRO\nLOOP 3 2\nAB\nCD\nEF\n", "ABCDABCDABCDEF"},
        {"once one line without counts", "KAVOMACRO\nLOOP\nAB\nCD\n", "ABCD"},
        {"counts after =", "KAVOMACRO\nLOOP=2=1\nAB\nCD\n", "ABABCD"},
        {"comment lines of the body are passed over", "KAVOMACRO\nLOOP 2 2\n;c\nAB\nCD\n", "ABABCD"},
        {"a LOOP inside a loop is typed", "KAVOMACRO\nLOOP 2 2\nLOOP 5 1\nAB\nCD\n", "LOOP51ABLOOP51ABCD"},
        {"END inside the loop ends the macro", "KAVOMACRO\nLOOP 3 2\nAB\nEND\nCD\n", "AB"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(run(c.text), 1);
        EXPECT_EQ(typed(), c.keys);
        EXPECT_EQ(status(), DONE);
    }
}

// A macro that ends inside a loop leaves nothing of it to the next macro.
TEST_F(Macros, ALoopEndsWithItsMacro) {
    // The error comes in the first of five rounds, with four still to go. Rounds left over would
    // disturb the keys of the next macro, which must type CD exactly once.
    EXPECT_EQ(run("KAVOMACRO\nLOOP 5 2\nAB\nIF x\n"), 1);
    EXPECT_EQ(status(), "IF: the line must read IF strcmp text");
    EXPECT_EQ(run("KAVOMACRO\nCD\n"), 1);
    EXPECT_EQ(typed(), "CD");
}

// A program that cannot be started (none given, none found) is a macro error; one that can is
// recorded and the macro goes on.
TEST_F(Macros, CallStartsItsProgramHidden) {
    // Only the first word after CALL names the program; the words after it do not reach the
    // recorded request. The program has to be one that can be found on the machine running the
    // test.
    EXPECT_EQ(run("KAVOMACRO\nCALL =true more words\nAB\n"), 1);
    EXPECT_EQ(typed(), "AB");
    ASSERT_EQ(system_requests().size(), 1u);
    EXPECT_EQ(system_requests()[0].kind, "start");
    EXPECT_EQ(system_requests()[0].detail, "true");
    const std::pair<const char*, const char*> refused[] = {
        {"CALL", "CALL: a program name is missing"},
        {"CALL =kavo-no-such-tool.sh", "CALL kavo-no-such-tool.sh: no such program"},
    };
    for (const auto& [line, reason] : refused) {
        SCOPED_TRACE(line);
        EXPECT_EQ(run(std::string("KAVOMACRO\n") + line + "\nAB\n"), 1);
        EXPECT_EQ(status(), reason);
    }
    // Still the one request of the first macro: neither refused CALL got as far as starting
    // anything.
    EXPECT_EQ(system_requests().size(), 1u);
}

TEST_F(Macros, AMissingFileIsReported) {
    const std::string missing = path("none.mac");
    // run_macro is called directly because run would create the file. The failure is told in a
    // message box with the full path, and no macro is left running.
    EXPECT_EQ(run_macro(window, missing.c_str()), 0);
    EXPECT_EQ(headless::box_texts(),
              std::vector<std::string>{"Unable to open Macro file pointer for " + missing + "."});
    EXPECT_EQ(macro_running, 0);
}

TEST_F(Macros, ANameThatDoesNotFitIsRefusedNotCut) {
    // The file name alone has PATH_SIZE characters, so with its folder the path cannot fit.
    // Cutting it would name a different file, hence the refusal before anything is opened.
    const std::string name = path(std::string(PATH_SIZE, 'm'));
    EXPECT_EQ(run_macro(window, name.c_str()), 0);
    ASSERT_EQ(headless::box_texts().size(), 1u);
    // rfind with position 0 can match only at the start, so this tests the beginning of the
    // message and leaves the rest of its wording open.
    EXPECT_EQ(headless::box_texts()[0].rfind("Path longer than", 0), 0u);
    EXPECT_EQ(macro_running, 0);
}

// A null name makes run_macro ask through the open-file chooser. The answer is queued beforehand,
// as with message boxes, and the chosen file then runs like a named one.
TEST_F(Macros, WithoutANameTheMacroIsChosenInTheMacroFolder) {
    std::snprintf(path_now(macro_dir), PATH_SIZE, "%s/", dir().c_str());
    init_macro_dialog(window);
    const std::string file = write_macro("chosen.mac", "KAVOMACRO\nAB\n");
    headless::answer_open_file(file);
    EXPECT_EQ(run_macro(window, nullptr), 1);
    ASSERT_TRUE(settle());
    EXPECT_EQ(typed(), "AB");
    ASSERT_FALSE(headless::choosers().empty());
    EXPECT_EQ(headless::choosers().back().title, "Open Macro File");

    headless::cancel_chooser("open");
    EXPECT_EQ(run_macro(window, nullptr), 0);
    // The run before had chosen a file; after a cancelled chooser no name may remain that could be
    // taken for a choice.
    EXPECT_STREQ(path_value(macro_file_name), "");
    // The folder is global and belongs to this test alone, so it is emptied for the tests that
    // follow.
    macro_dir[0] = '\0';
}

TEST_F(Macros, SlotsNameTheMacrosOfTheControlKeys) {
    set_macro_slot(3, "three.mac");
    // Slot 13 is outside the range, and it is given a name on purpose: the last case then shows
    // that such a number neither runs a macro nor brings up a box, even after an attempt to fill
    // it.
    set_macro_slot(13, "none.mac");
    struct {
        const char* name;
        int slot;
        int result;
        const char* file;
        std::vector<std::string> boxes;
    } cases[] = {
        {"a named slot", 3, 1, "three.mac", {}},
        {"an empty Ctrl slot", 5, 0, "", {"No macro name in Control-F5 location"}},
        {"the empty start-up slot says nothing", 0, 0, "", {}},
        {"beyond the slots", 13, 0, "", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        clear_box_log();
        // run_macro_slot leaves the slot's file name here. Without this reset the cases that
        // expect an empty name would still see three.mac from the first case.
        path_now(macro_file_name)[0] = '\0';
        EXPECT_EQ(run_macro_slot(c.slot), c.result);
        EXPECT_STREQ(path_value(macro_file_name), c.file);
        EXPECT_EQ(headless::box_texts(), c.boxes);
    }
    set_macro_slot(3, "");
}

// ---- QUESTION ----------------------------------------------------------------------------------------

struct question_case {
    const char* name;
    std::string block;
    int answer;
    std::string box;  // "" when no box shows
    std::string keys;
    std::string status;
};

// A button without a line of its own means ABORT. Chaining does not return: Yes types XY and never
// AB. A button line lacking its action ends the block there, so END_QUESTION is typed as an
// ordinary command before AB. In the last case the block is never closed and takes AB in as
// question text, so nothing is typed.
TEST_F(Macros, QuestionAnswersContinueAbortOrChain) {
    const std::string other = write_macro("other.mac", "KAVOMACRO\nXY\n");
    const question_case cases[] = {
        {"Yes starts the macro of its button", "QUESTION\nGo on?\nYES_BUTTON " + other + "\nEND_QUESTION\n",
         ID_YES, "Go on?", "XY", DONE},
        {"No continues", "QUESTION\nGo on?\nno_button continue\nEND_QUESTION\n", ID_NO, "Go on?", "AB", DONE},
        {"Cancel without its button aborts", "QUESTION\nGo on?\nYES_BUTTON CONTINUE\nEND_QUESTION\n",
         ID_CANCEL, "Go on?", "", "Aborted Macro on line # 6"},
        {"an explicit ABORT", "QUESTION\nGo on?\nYES_BUTTON abort\nEND_QUESTION\n", ID_YES, "Go on?", "",
         "Aborted Macro on line # 6"},
        {"lines of text, an empty one kept", "QUESTION\nOne\n\nThree\nNO_BUTTON CONTINUE\nEND_QUESTION\n",
         ID_NO, "One\n\nThree", "AB", DONE},
        {"a button first: the text starts on a new line",
         "QUESTION\nNO_BUTTON CONTINUE\nText\nEND_QUESTION\n", ID_NO, "\nText", "AB", DONE},
        {"a button without its action shows nothing: the macro goes on",
         "QUESTION\nGo on?\nYES_BUTTON\nEND_QUESTION\n", ID_YES, "", "END_QUESTIONAB", DONE},
        {"the end of the file inside the block", "QUESTION\nGo on?\n", ID_YES, "", "", DONE},
    };
    for (const question_case& c : cases) {
        SCOPED_TRACE(c.name);
        clear_box_log();
        // An answer is queued only when a box is expected; an unused one would stay in the queue
        // and answer the box of a later case.
        if (!c.box.empty()) headless::queue_box_answers({c.answer});
        EXPECT_EQ(run("KAVOMACRO\n;\n" + c.block + "AB\n"), 1);
        if (c.box.empty()) {
            EXPECT_TRUE(headless::boxes().empty());
        } else {
            ASSERT_EQ(headless::boxes().size(), 1u);
            EXPECT_EQ(headless::boxes()[0].text, c.box);
            EXPECT_EQ(headless::boxes()[0].caption, "Macro Question");
            EXPECT_EQ(headless::boxes()[0].style, unsigned(MB_ICON_QUESTION | MB_YES_NO_CANCEL));
        }
        EXPECT_EQ(typed(), c.keys);
        EXPECT_EQ(status(), c.status);
    }
}

TEST_F(Macros, AQuestionShowsAfterNineteenLinesWithoutItsEnd) {
    std::string block = "QUESTION\n";
    // Twenty lines are written, one more than the block takes, so that L20 and the button line
    // after it lie beyond the point where the box appears.
    for (int n = 1; n <= 20; ++n) block += "L" + std::to_string(n) + "\n";
    headless::queue_box_answers({ID_YES});
    EXPECT_EQ(run("KAVOMACRO\n" + block + "YES_BUTTON x\n"), 1);
    ASSERT_EQ(headless::boxes().size(), 1u);
    EXPECT_EQ(headless::boxes()[0].text.substr(0, 6), "L1\nL2\n");
    EXPECT_EQ(headless::boxes()[0].text.substr(headless::boxes()[0].text.size() - 4), "\nL19");
    EXPECT_EQ(typed(), "");  // Yes kept its ABORT: its button line came after the nineteenth
    EXPECT_EQ(status(), "Aborted Macro on line # 21");
}

TEST_F(Macros, AQuestionTextIsShownToItsLimit) {
    std::string block = "QUESTION\n";
    // Six lines of 100 characters with five line breaks between them make 605, well over the 515
    // that are shown. The block stays far below nineteen lines, so it is the length of the text
    // that is tested here and not the number of lines.
    for (int n = 0; n < 6; ++n) block += std::string(100, char('a' + n)) + "\n";
    headless::queue_box_answers({ID_NO});
    EXPECT_EQ(run("KAVOMACRO\n" + block + "NO_BUTTON CONTINUE\nEND_QUESTION\n"), 1);
    ASSERT_EQ(headless::boxes().size(), 1u);
    EXPECT_EQ(headless::boxes()[0].text.size(), 515u);
}

}  // namespace
