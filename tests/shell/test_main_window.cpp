// The main window procedure: function, page and arrow keys, closing with the save
// question and the release list at destruction, through the program started headless.
#include <filesystem>
#include <string>
#include <vector>

#include "analysis/data_table.h"
#include "analysis/settings.h"
#include "data/file.h"
#include "data/filec.h"
#include "data/memory.h"
#include "display/metafiles.h"
#include "manual_pages.h"
#include "platform/keys.h"
#include "platform/messages.h"
#include "platform/msgbox.h"
#include "platform/system.h"
#include "shell/help.h"
#include "shell/scroll.h"
#include "support/native_file_builder.h"
#include "test_startup_fixture.h"

namespace {

using kavo_test::ProgramTest;
namespace fs = std::filesystem;

// Fixture that starts the program without a command line and then wipes what start-up left in the
// logs, so that a test sees just what its own keys and messages cause. The tests queue input or
// post messages, let settle() work them off, and then compare globals, recorded system requests
// and box texts.
class MainWindowTest : public ProgramTest {
   protected:
    // The logs are cleared after start(), since requests and boxes from start-up would otherwise
    // count in a test's first comparison. A failed ASSERT here makes the framework skip the test
    // body, so no test goes on with a program that did not start.
    void SetUp() override {
        ProgramTest::SetUp();
        ASSERT_TRUE(start(""));
        clear_calls();
        clear_box_log();
    }
    // The help requests the keys and messages made, and the scroll bars they moved.
    std::vector<std::string> key_calls() {
        // The result has a fixed order, help first, then the vertical bar, then the horizontal
        // one, because the callers compare the whole vector. Requests of other kinds are left out.
        std::vector<std::string> out;
        for (const system_request& r : system_requests())
            if (r.kind == "help") out.push_back("help " + r.detail);
        // The vertical bar is reported with its new position, the horizontal one by name alone. A
        // move is found by comparing with the value clear_calls() planted, so a key that ended on
        // 100 again would not show.
        if (vscroll_pos != VSCROLL_BEFORE) out.push_back("vscroll_pos " + std::to_string(vscroll_pos));
        if (hscroll_pos != HSCROLL_BEFORE) out.push_back("hscroll");
        return out;
    }
    // The bars start each case away from their ends, so that a move of either shows.
    static constexpr int VSCROLL_BEFORE = 100, HSCROLL_BEFORE = -1;
    // Has to run before a key whose effect is read through key_calls(), because it plants the
    // start positions that key_calls() compares with. The expected positions in the tables count
    // from it: Page Up is a step of 50, from 100 to 50.
    void clear_calls() {
        vscroll_pos = VSCROLL_BEFORE;
        hscroll_pos = HSCROLL_BEFORE;
        clear_system_requests();
    }
};

// ---- Keys -----------------------------------------------------------------------------------------------

struct key_case {
    const char* name;
    unsigned vkey;
    unsigned modifiers;
    // What key_calls() must return after the key. An empty list demands that no help was requested
    // and neither bar moved.
    std::vector<std::string> calls;
};

TEST_F(MainWindowTest, FunctionKeys) {
    // Written before any key is pressed, since the help cases expect paths of files in the manual
    // folder.
    kavo_test::write_manual_pages(dir());
    // Function keys are counted from F1: VKEY_F1 + 1 is F2 and VKEY_F1 + 4 is F5.
    const key_case cases[] = {
        {"F1 help", VKEY_F1, 0, {"help " + path("manual/index.html")}},
        {"Shift+F1 help on the sub-routine",
         VKEY_F1,
         KEYSTATE_SHIFT,
         {"help " + path("manual/commands.html")}},
        {"F5 alone does nothing", VKEY_F1 + 4, 0, {}},
        {"F12 alone does nothing", VKEY_F12, 0, {}},
        {"F2 with no button held does nothing", VKEY_F1 + 1, 0, {}},
    };
    for (const key_case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, the help request of one case would still be in the log when the next case
        // is compared.
        clear_calls();
        headless::press(c.vkey, c.modifiers);
        ASSERT_TRUE(settle());
        EXPECT_EQ(key_calls(), c.calls);
    }
}

// VKEY_F1 + 4 is F5, the slot number the message names. The box list is compared whole, so a
// second box would fail the test too.
TEST_F(MainWindowTest, AnEmptyMacroSlotIsReportedAndStartsNothing) {
    headless::press(VKEY_F1 + 4, KEYSTATE_CONTROL);
    ASSERT_TRUE(settle());
    EXPECT_EQ(boxes(), std::vector<std::string>{"No macro name in Control-F5 location"});
    EXPECT_EQ(macro_running, 0);
}

// F2 stands in for the right button: pressed while the left is held, released on the next F2.
TEST_F(MainWindowTest, F2ActsAsTheRightButtonAtTheMousePosition) {
    headless::mouse(MSG_MOUSE_MOVE, 30, 40);
    headless::mouse(MSG_LBUTTON_DOWN, 30, 40, MOUSE_LBUTTON);
    ASSERT_TRUE(settle());
    // The right button's state after each of three F2 presses. The sequence 1, 0, 1 shows that F2
    // toggles the button; two presses would not show that it can go down again after a release.
    std::vector<int> right;
    for (int press = 0; press < 3; ++press) {
        headless::press(VKEY_F1 + 1);
        ASSERT_TRUE(settle());
        right.push_back(is_right_button_down());
    }
    EXPECT_EQ(right, (std::vector<int>{1, 0, 1}));
    // The left button was never released, so F2 must have left its state alone.
    EXPECT_EQ(is_left_button_down(), 1);
}

// With Shift held, the left button counts as the right one and the left state stays 0. The release
// message carries MOUSE_SHIFT without MOUSE_LBUTTON, and it must bring the right button up, or the
// program would go on believing it is held.
TEST_F(MainWindowTest, ShiftLeftClickIsARightClick) {
    headless::mouse(MSG_LBUTTON_DOWN, 5, 6, MOUSE_LBUTTON | MOUSE_SHIFT);
    ASSERT_TRUE(settle());
    EXPECT_EQ(std::vector<int>({is_left_button_down(), is_right_button_down()}), std::vector<int>({0, 1}));
    headless::mouse(MSG_LBUTTON_UP, 5, 6, MOUSE_SHIFT);
    ASSERT_TRUE(settle());
    EXPECT_EQ(is_right_button_down(), 0);
}

TEST_F(MainWindowTest, PageAndArrowKeysByView) {
    struct view {
        bool table, look, two_d, zoom, as;
    };
    // The initialisers go by position, in the order of the fields above, so a field added in the
    // middle would shift the meaning of these constants.
    const view plain{}, table{true, false, false, false, false}, look{false, true, false, false, false},
        two_d{false, false, true, false, false}, as{false, false, false, false, true};
    // Expected positions start from 100. In the plain view the arrows step by 5, giving 95 and
    // 105; in 2D the root of 20 is about 4.47 and the step is 4, giving 96 and 104. Keys that move
    // something other than a bar have an empty list.
    struct {
        const char* name;
        view v;
        unsigned vkey;
        unsigned modifiers;
        std::vector<std::string> calls;
    } cases[] = {
        {"Page Up", plain, VKEY_PAGE_UP, 0, {"vscroll_pos 50"}},
        {"Page Down", plain, VKEY_PAGE_DOWN, 0, {"vscroll_pos 150"}},
        {"Page Up in LOOK", look, VKEY_PAGE_UP, 0, {}},  // the page moves, no scroll bar
        {"Page Down in LOOK", look, VKEY_PAGE_DOWN, 0, {}},
        {"Home", plain, VKEY_HOME, 0, {"vscroll_pos 5000"}},
        {"End", plain, VKEY_END, 0, {"vscroll_pos 0"}},
        {"Up", plain, VKEY_UP, 0, {"vscroll_pos 95"}},
        {"Down", plain, VKEY_DOWN, 0, {"vscroll_pos 105"}},
        {"Left", plain, VKEY_LEFT, 0, {"hscroll"}},
        {"Right", plain, VKEY_RIGHT, 0, {"hscroll"}},
        {"Up in the table", table, VKEY_UP, 0, {}},        // the current cell moves
        {"Down in the table", table, VKEY_DOWN, 0, {}},    // the current cell moves
        {"Left in the table", table, VKEY_LEFT, 0, {}},    // the current cell moves
        {"Right in the table", table, VKEY_RIGHT, 0, {}},  // the current cell moves
        {"Up in LOOK", look, VKEY_UP, 0, {}},
        {"Down in LOOK", look, VKEY_DOWN, 0, {}},
        // The 2D display steps by the root of MH (20 at start).
        {"Up in 2D", two_d, VKEY_UP, 0, {"vscroll_pos 96"}},
        {"Down in 2D", two_d, VKEY_DOWN, 0, {"vscroll_pos 104"}},
        {"Left in AS", as, VKEY_LEFT, 0, {}},  // the offset moves, no scroll bar
        {"Shift+Right in AS", as, VKEY_RIGHT, KEYSTATE_SHIFT, {}},
        {"Caps Lock is only a lock key", plain, VKEY_CAPS_LOCK, 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cast makes both arms void, which the conditional operator asks for when one of them
        // is. The table is made or cleared in each case, so a table from an earlier case cannot
        // catch the arrows of a later one.
        c.v.table ? (void)make_default_data_table() : clear_data_table();
        LOOK_active = c.v.look;
        AS_active = c.v.as;
        display_2D_on = c.v.two_d;
        // Set anew in each case, so that the 2D positions 96 and 104 do not depend on what an
        // earlier key left in MH.
        MH = 20.0f;
        clear_calls();
        headless::press(c.vkey, c.modifiers);
        ASSERT_TRUE(settle());
        EXPECT_EQ(key_calls(), c.calls);
    }
}

// In the zoomed 2D display the arrows move the zoom region and stop at the data's edges; Left and
// Right at an edge fall through to the AS offset or the scroll bar.
TEST_F(MainWindowTest, ArrowsMoveTheZoomRegionWithinTheData) {
    // With 64 points and 8 slices the last valid indices are 63 and 7. The edge cases below rest
    // on these: x1 = 63 stops Right and y1 = 7 stops Up.
    headerA.points[0] = 64;
    headerA.points[1] = 8;
    // The region moves as a whole and keeps its size: Left turns 4..10 into 3..9. At an edge
    // neither limit changes, so 5..7 stays 5..7 on Up and is not squeezed.
    struct {
        const char* name;
        unsigned vkey;
        int x0, x1, y0, y1;  // before
        bool as;
        int ex0, ex1, ey0, ey1;  // after
        std::vector<std::string> calls;
    } cases[] = {
        {"Up", VKEY_UP, 0, 10, 2, 5, false, 0, 10, 3, 6, {}},
        {"Up at the last slice", VKEY_UP, 0, 10, 5, 7, false, 0, 10, 5, 7, {}},
        {"Down", VKEY_DOWN, 0, 10, 2, 5, false, 0, 10, 1, 4, {}},
        {"Down at slice 0", VKEY_DOWN, 0, 10, 0, 5, false, 0, 10, 0, 5, {}},
        {"Left", VKEY_LEFT, 4, 10, 0, 7, false, 3, 9, 0, 7, {}},
        {"Left at point 0 scrolls", VKEY_LEFT, 0, 10, 0, 7, false, 0, 10, 0, 7, {"hscroll"}},
        {"Left at point 0 in AS", VKEY_LEFT, 0, 10, 0, 7, true, 0, 10, 0, 7, {}},
        {"Right", VKEY_RIGHT, 4, 10, 0, 7, false, 5, 11, 0, 7, {}},
        {"Right at the last point scrolls", VKEY_RIGHT, 50, 63, 0, 7, false, 50, 63, 0, 7, {"hscroll"}},
    };
    // Both flags stay on for the whole table; AS_active is the one mode that changes from case to
    // case.
    display_2D_on = 1;
    ZO_active = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        show.zoom_x0 = c.x0, show.zoom_x1 = c.x1, show.zoom_y0 = c.y0, show.zoom_y1 = c.y1;
        // Decides where Left at point 0 ends up: with AS off the horizontal bar moves, with AS on
        // no bar does. The zoom region stays put in both.
        AS_active = c.as;
        clear_calls();
        headless::press(c.vkey);
        ASSERT_TRUE(settle());
        EXPECT_EQ(std::vector<int>({show.zoom_x0, show.zoom_x1, show.zoom_y0, show.zoom_y1}),
                  std::vector<int>({c.ex0, c.ex1, c.ey0, c.ey1}));
        // The limits alone cannot tell a key that was ignored from one that fell through to the
        // scroll bar; this comparison does.
        EXPECT_EQ(key_calls(), c.calls);
    }
}

// ---- Closing ----------------------------------------------------------------------------------------------

TEST_F(MainWindowTest, ClosingAsksOnlyAboutUnsavedChanges) {
    struct {
        const char* name;
        int modified;
        // The button that answers the save question; 0 means that no answer is queued because no
        // question is expected.
        int answer;
        bool closes;
        size_t questions;
    } cases[] = {
        {"unchanged data close without a question", 0, 0, true, 0},
        {"No closes without saving", 1, ID_NO, true, 1},
        {"Cancel keeps the window", 1, ID_CANCEL, false, 1},
        {"Yes saves and keeps the window", 1, ID_YES, false, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A case that closed the window leaves no program behind, so the next one starts it again.
        // After a case that kept the window, the same run goes on.
        if (!is_window(hWndMain)) {
            ASSERT_TRUE(start(""));
        }
        // Comes after a possible restart, so that boxes from start-up are not counted as
        // questions.
        clear_box_log();
        data_modified = c.modified;
        // Queued before the close message, because the box opens while settle() is running and has
        // to find its answer then.
        if (c.answer) headless::queue_box_answers({c.answer});
        post_message(hWndMain, MSG_CLOSE);
        ASSERT_TRUE(settle());
        EXPECT_EQ(hWndMain == nullptr, c.closes);
        size_t questions = 0;
        // rfind with position 0 tests for a prefix, since the question continues after these
        // words. The comparison adds 1 or 0 to the count, and other boxes are ignored.
        for (const std::string& text : boxes()) questions += text.rfind("Save current changes in", 0) == 0;
        EXPECT_EQ(questions, c.questions);
        // A window that stayed open still has its data marked as changed. Clearing the mark keeps
        // the rest of the run from meeting the save question again.
        if (!c.closes) data_modified = 0;
    }
}

// A standard metafile copied to the clipboard is asked about at exit; one copied to a file is not.
TEST_F(MainWindowTest, ClosingAsksToKeepAStandardMetafileOnTheClipboard) {
    const std::string question =
        "KAVO may have a metafile spectrum is in the clipboard.\n"
        "Do you want it to remain available to other applications?";
    struct {
        const char* name;
        // Keys pressed in this order before closing. The third case has the file copy last, to
        // show that it does not cancel the question the clipboard copy calls for.
        std::vector<std::pair<unsigned, unsigned>> keys;
        size_t questions;
    } cases[] = {
        {"clipboard copy", {{'C', KEYSTATE_ALT | KEYSTATE_SHIFT}}, 1},
        {"file copy only", {{'C', KEYSTATE_CONTROL | KEYSTATE_ALT}}, 0},
        {"file copy after a clipboard copy",
         {{'C', KEYSTATE_ALT | KEYSTATE_SHIFT}, {'C', KEYSTATE_CONTROL | KEYSTATE_ALT}},
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (!is_window(hWndMain)) {
            ASSERT_TRUE(start(""));
        }
        reset_metafile_state();  // as a new run of the program starts
        for (const auto& [vkey, modifiers] : c.keys) {
            // The file name has to be ready before the key is pressed, because the copy to a file
            // asks for it while the key is being handled.
            headless::answer_save_file(path("DATA/copy.wmf"));
            headless::press(vkey, modifiers);
            ASSERT_TRUE(settle());
        }
        clear_box_log();
        post_message(hWndMain, MSG_CLOSE);
        ASSERT_TRUE(settle());
        // No answer to the question is scripted, and the window must close all the same.
        EXPECT_EQ(hWndMain, nullptr);
        size_t questions = 0;
        // The whole text is compared here, unlike the prefix test for the save question, so a
        // change of wording makes the count 0.
        for (const std::string& text : boxes()) questions += text == question;
        EXPECT_EQ(questions, c.questions);
    }
}

TEST_F(MainWindowTest, ExitWithoutSavingEndsTheLoopAndRemovesTheUndoFiles) {
    fs::create_directories(temp_folder());
    // Ten files, Undo0.tmp to Undo9.tmp, stand in for the undo data of a session. The loop after
    // the exit looks for the same ten names.
    for (int slot = 0; slot < 10; ++slot)
        kavo_test::write_file_bytes(temp_folder() + "/Undo" + std::to_string(slot) + ".tmp", "undo");
    data_modified = 1;
    // The answer and the close message are both queued before the loop is entered, because
    // run_program_loop() returns only when the program ends, and the test could not step in.
    headless::queue_box_answers({ID_NO});
    post_message(hWndMain, MSG_CLOSE);
    EXPECT_EQ(run_program_loop(), 0);
    EXPECT_EQ(hWndMain, nullptr);
    for (int slot = 0; slot < 10; ++slot)
        EXPECT_FALSE(fs::exists(temp_folder() + "/Undo" + std::to_string(slot) + ".tmp")) << slot;
}

TEST_F(MainWindowTest, DestructionFreesTheDataSet) {
    cvmxSlices = alloc_cvmx(4, 16);
    // Points at one row of the matrix and is no allocation of its own. When the matrix is freed
    // this pointer would dangle, so destruction has to null it together with cvmxSlices.
    show.cvNMRdata = cvmxSlices[2];
    destroy_window(hWndMain);
    EXPECT_EQ(cvmxSlices, nullptr);
    EXPECT_EQ(show.cvNMRdata, nullptr);
    EXPECT_FALSE(is_menu(hMenu_AS));
}

// The test does not close file C itself; destroying the window has to do it. Reading the header
// back from disk shows that the final slice count reached the file.
TEST_F(MainWindowTest, ShutDownClosesFileCWithTheSlicesWritten) {
    fs::create_directories(temp_folder());
    const std::string a = path("a.dat"), c = path("c.dat");
    kavo_test::native_file_builder(2, 8).numbered_slices(1).write(a);
    ASSERT_TRUE(FileRead(hWndMain, a.c_str()));
    ASSERT_EQ(open_fileC(hWndMain, c.c_str()).result(), 1);
    ASSERT_EQ(write_slice_to_fileC().result(), 1);
    ASSERT_EQ(write_slice_to_fileC().result(), 1);
    destroy_window(hWndMain);
    EXPECT_EQ(fileC_open, 0);
    std::FILE* written = std::fopen(c.c_str(), "rb");
    ASSERT_NE(written, nullptr);
    cdff_header record;
    EXPECT_EQ(read_header_record(written, get_file_header_type(written), record), 1);
    std::fclose(written);
    // Two slices were written, so the count in the second dimension must be 2.
    EXPECT_EQ(record.points[1], 2);
    // The streamed message is evaluated only when the check fails, so boxes()[0] is not touched
    // while the list is empty.
    EXPECT_TRUE(boxes().empty()) << boxes()[0];
}

// The order counts as well as the texts, because the list is compared whole with the boxes shown
// at shutdown. A menu added to the program or destroyed at another point needs its line here at
// the same place.
const std::vector<std::string> MENUS_DESTROYED = {
    "Destroyed RE Menu.",   "Destroyed AS Menu.",     "Destroyed NS Menu.",       "Destroyed DR Menu.",
    "Destroyed DP Menu.",   "Destroyed Insert Menu.", "Destroyed Molecule Menu.", "Destroyed MT Menu.",
    "Destroyed Note Menu.", "Destroyed FB Menu.",     "Destroyed LF Menu.",       "Destroyed VW Menu.",
    "Destroyed ID Menu.",   "Destroyed ZO Menu.",     "Destroyed MO Menu.",       "Destroyed SP Menu.",
    "Destroyed BU Menu.",   "Destroyed IP Menu.",     "Destroyed SM Menu.",       "Destroyed LO Menu.",
    "Destroyed Main Menu.",
};
// Follows the menu messages directly in the expected sequence, again in the order of release.
const std::vector<std::string> DRAWING_RELEASED = {"Released color object's memory.",
                                                   "Released metafile's memory.",
                                                   "Released metalist's memory.", "Released font's memory."};
const std::vector<std::string> RELEASES_REPORTED = {"Released AS memory.",
                                                    "Released HI list memory.",
                                                    "Released LF memory.",
                                                    "Released compare2D memory.",
                                                    "Released DF memory.",
                                                    "Released 2D edges memory.",
                                                    "Released memory used for printing operations."};

// Puts the lists one after another without sorting or removing duplicates, so the order of the
// arguments is the order in which the boxes must appear.
std::vector<std::string> joined(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

TEST_F(MainWindowTest, ShutDownReportsOnlyWithDebugMessages) {
    struct {
        const char* name;
        int debug;
        int releases_held;
        std::vector<std::string> boxes;
    } cases[] = {
        {"debug off", 0, 1, {}},
        {"debug on, nothing held", 1, 0,
         joined({{"Cleared LF and DP lists.", "Released Quick Display memory."},
                 MENUS_DESTROYED,
                 DRAWING_RELEASED})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (!is_window(hWndMain)) {
            ASSERT_TRUE(start(""));
        }
        clear_box_log();
        // Set after start-up and after the log was cleared, so the boxes compared below come from
        // the shutdown alone.
        set_debug_messages(c.debug);
        post_message(hWndMain, MSG_CLOSE);
        ASSERT_TRUE(settle());
        EXPECT_EQ(hWndMain, nullptr);
        // Compared whole: with debug off, a single box of any kind fails the case.
        EXPECT_EQ(boxes(), c.boxes);
    }
}

TEST_F(MainWindowTest, AMenuThatCannotBeDestroyedIsAlwaysReported) {
    // The menu is destroyed ahead of time, so the shutdown's own attempt on it fails. This test
    // does not switch debug messages on, so the failure has to be the one box shown, with nothing
    // about the menus that went well.
    destroy_menu(hMenu_DR);
    destroy_window(hWndMain);
    EXPECT_EQ(boxes(), std::vector<std::string>{"Failed to destroy DR Menu"});
}

// Runs the exit with the flag off and on. A logoff shows up as an entry in the request log, so the
// expected count equals the flag: 0, then 1.
TEST_F(MainWindowTest, LoggingOffAtExitIsOnlyRecorded) {
    for (int flag : {0, 1}) {
        SCOPED_TRACE(flag);
        if (!is_window(hWndMain)) {
            ASSERT_TRUE(start(""));
        }
        // Cleared after the restart, so that neither start-up nor the previous pass adds to the
        // count.
        clear_system_requests();
        set_exit_windows(flag);
        destroy_window(hWndMain);
        size_t logoffs = 0;
        for (const system_request& r : system_requests()) logoffs += r.kind == "logoff";
        EXPECT_EQ(logoffs, static_cast<size_t>(flag));
    }
}

}  // namespace
