// Links: the keys a link string types, its end, the command log around it, IN over slices and
// IE over numbered names, and the redraw policy, on a window whose key road is the test's.
#include <filesystem>
#include <string>
#include <vector>

#include "analysis/integrals.h"
#include "analysis/settings.h"
#include "data/filec.h"
#include "data/memory.h"
#include "data/path_util.h"
#include "data/slice.h"
#include "shell/message_boxes.h"
#include "test_links_fixture.h"

namespace {

using kavo_test::KeyWindowTest;
using kavo_test::read_file_bytes;
using kavo_test::write_file_bytes;

class Links : public KeyWindowTest {
   protected:
    void TearDown() override {
        free_arrayed_data();
        set_arrayed_level(LEVEL_NONE);
        KeyWindowTest::TearDown();
    }
    // The key road's IN: the link is typed again while do_link_increment says so.
    void run_IN_on_N() {
        on_key() = [](HWND w, int key) {
            if (key == 'N') do_link_increment(w);
        };
    }
    // A set of `rows` rows, every one in memory (Complex Arrayed mode).
    void rows_in_memory(int rows) {
        std::snprintf(fileA_name, PATH_SIZE, "%s", path("a.dat").c_str());
        free_arrayed_data();
        headerA.points[0] = 4;
        headerA.points[1] = rows;
        cvmxSlices = alloc_cvmx(rows, 4);
        show.cvNMRdata = cvmxSlices[0];
        set_arrayed_level(LEVEL_COMPLEX);
    }
    // The number of times `word` occurs in what was typed.
    static int count_of(const std::string& word) {
        int n = 0;
        for (size_t at = typed().find(word); at != std::string::npos; at = typed().find(word, at + 1)) ++n;
        return n;
    }
};

TEST_F(Links, StringsTypeTheirKeys) {
    struct {
        const char* name;
        int two_letter;
        const char* link;
        const char* keys;
    } cases[] = {
        {"commands at their second letter", 1, "BCEMFTPS", "BCEMFTPS"},
        {"a semicolon ends the link", 1, "FT;PS", "FT"},
        {"an empty link types nothing", 1, "", ""},
        {"Enter mode: blanks typed, comma is Enter", 0, "FT Complex,PS,", "FT Complex\rPS\r"},
        {"two-letter mode drops the blank", 1, "FT Complex,PS,", "FTComplex\rPS\r"},
        {"tab, CR and LF are passed over", 0, "F\tT\r\n,P S", "FT\rP S"},
        {"leading blanks and a lone comma", 1, "  ,", "\r"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        typed() = "";
        to_status_bar(0, "");
        set_two_letter_mode(c.two_letter);
        ASSERT_EQ(start_link(c.link), 1);
        EXPECT_EQ(link_running, 1);
        ASSERT_TRUE(settle());
        EXPECT_EQ(typed(), c.keys);
        EXPECT_EQ(link_running, 0);
        EXPECT_EQ(status(), "Link Finished");
    }
}

// One key per idle turn: the next key is posted only once the one before has been handled.
TEST_F(Links, EachKeyIsHandledBeforeTheNextIsTyped) {
    std::vector<std::string> seen;
    on_key() = [&seen](HWND, int) { seen.push_back(typed()); };
    ASSERT_EQ(start_link("AB,C"), 1);
    ASSERT_TRUE(settle());
    EXPECT_EQ(seen, (std::vector<std::string>{"A", "AB", "AB\r", "AB\rC"}));
}

TEST_F(Links, ASecondLinkIsRefusedWhileOneRuns) {
    ASSERT_EQ(start_link("AB"), 1);
    EXPECT_EQ(start_link("CD"), 0);
    ASSERT_TRUE(settle());
    EXPECT_EQ(typed(), "AB");
}

// A whole command line runs; a longer text is refused rather than typed cut.
TEST_F(Links, AWholeCommandLineRunsAndALongerTextIsRefused) {
    ASSERT_EQ(start_link(std::string(LINK_TEXT_MAX, 'A').c_str()), 1);
    ASSERT_TRUE(settle());
    EXPECT_EQ(typed(), std::string(LINK_TEXT_MAX, 'A'));
    EXPECT_EQ(start_link(std::string(LINK_TEXT_MAX + 1, 'B').c_str()), 0);
    EXPECT_EQ(link_running, 0);
}

TEST_F(Links, BytesAboveAsciiArriveAsSignedCharacters) {
    std::vector<int> keys;
    on_key() = [&keys](HWND, int key) { keys.push_back(key); };
    ASSERT_EQ(start_link("\xE9x"), 1);
    ASSERT_TRUE(settle());
    EXPECT_EQ(keys, (std::vector<int>{-23, 'x'}));
}

// The link goes to the log as one line; its commands are not logged one by one; the log is left
// on or off as it was before the link.
TEST_F(Links, TheCommandLogHoldsTheLinkOnceAndIsLeftAsItWas) {
    std::snprintf(path_now(temp_file_path), PATH_SIZE, "%s", path("KAVOFILE.TMP").c_str());
    for (int logging : {1, 0}) {
        SCOPED_TRACE(logging);
        set_command_logging(0);
        std::remove(path("Cmd_log.tmp").c_str());
        set_command_logging(logging);
        std::vector<int> logging_while_typing;
        on_key() = [&](HWND, int) { logging_while_typing.push_back(is_command_logging()); };
        ASSERT_EQ(start_link("FT,PS"), 1);
        ASSERT_TRUE(settle());
        EXPECT_EQ(logging_while_typing, std::vector<int>(5, 0));
        EXPECT_EQ(is_command_logging(), logging);
        if (std::FILE* open_log = get_command_log_file()) std::fflush(open_log);
        const std::string log = read_file_bytes(path("Cmd_log.tmp"));
        if (logging) {
            const size_t at = log.find("FT,PS\r\n");
            EXPECT_NE(at, std::string::npos) << log;
            EXPECT_EQ(log.find("FT,PS", at + 1), std::string::npos) << log;
        } else {
            EXPECT_EQ(log, "");
        }
    }
    temp_file_path[0] = '\0';
}

// (The redraw that follows the end of a typed link then sets File A's title in any case.)
TEST_F(Links, TheEndPutsBackTheTitleOfTheFileShown) {
    std::snprintf(fileA_title, PATH_SIZE, "a.dat");
    std::snprintf(fileB_title, PATH_SIZE, "b.dat");
    struct {
        const char* name;
        std::string shown;
        std::string after;
    } cases[] = {
        {"File A's title stays as it is", window_title_text("a.dat"), window_title_text("a.dat")},
        {"File B's title is made afresh", window_title_text("b.dat"), "Kavo - b.dat - new comment"},
        {"another title stays", "Kavo - c.dat - x", "Kavo - c.dat - x"},
        {"a title that only begins like File B's", "Kavo - b.dat2 - x", "Kavo - b.dat2 - x"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::snprintf(headerA.comment, sizeof headerA.comment, "old comment");
        set_window_text(window, c.shown.c_str());
        std::snprintf(headerA.comment, sizeof headerA.comment, "new comment");
        ASSERT_EQ(start_link("AB"), 1);
        end_link(window);
        EXPECT_EQ(headless::title(), c.after);
        EXPECT_EQ(link_running, 0);
    }
}

TEST_F(Links, TheEndClosesAStepRunAndRelaysTheWindowOut) {
    set_name_step_count(4);
    ASSERT_EQ(start_link("AB"), 1);
    ASSERT_TRUE(settle());
    EXPECT_EQ(get_name_step_count(), 0);
    EXPECT_GE(sizes(), 1);
}

TEST_F(Links, TheEndClosesFileC) {
    headerA.points[0] = 8;
    headerA.points[1] = 1;
    headerA.dimensions = 1;
    cvmxSlices = alloc_cvmx(1, 8);
    show.cvNMRdata = cvmxSlices[0];
    const std::string file = path("c.dat");
    ASSERT_EQ(open_fileC(window, file.c_str()).result(), 1);
    ASSERT_EQ(write_slice_to_fileC().result(), 1);
    ASSERT_EQ(start_link("AB"), 1);
    ASSERT_TRUE(settle());
    EXPECT_EQ(fileC_open, 0);
    EXPECT_GT(read_file_bytes(file).size(), 8u * sizeof(fcomplex));
}

// IN types the link again from its start on the next slice; with limit n the string runs n + 1
// times, without a limit until the last slice, whose number then stands in the command line.
TEST_F(Links, INRepeatsTheLinkOverTheSlices) {
    struct {
        const char* name;
        int limit;
        int runs;
        int last_index;
        const char* command;
        int passes;
    } cases[] = {
        {"limit 3", 3, 4, 4, ">", 4},
        {"no limit", 0, 100, 99, " Slice # 100  ", 99},
        {"a negative limit is none", -2, 100, 99, " Slice # 100  ", 99},
    };
    run_IN_on_N();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        typed() = "";
        rows_in_memory(100);
        slice_index = 0;
        clear_command_line();
        set_link_limit(c.limit);
        ASSERT_EQ(start_link("XIN"), 1);
        ASSERT_TRUE(settle());
        EXPECT_EQ(count_of("XIN"), c.runs);
        EXPECT_EQ(slice_index, c.last_index);
        EXPECT_STREQ(command_line, c.command);
        EXPECT_EQ(link_running, 0);
        EXPECT_EQ(get_link_pass(), c.passes);
    }
    free_arrayed_data();
    set_arrayed_level(LEVEL_NONE);
}

TEST_F(Links, EveryTenthSliceShowsItsNumber) {
    run_IN_on_N();
    rows_in_memory(100);
    set_link_limit(9);
    ASSERT_EQ(start_link("IN"), 1);
    ASSERT_TRUE(settle());
    EXPECT_EQ(slice_index, 10);  // the tenth run stepped to slice 11 and passed the limit
    EXPECT_STREQ(command_line, " Slice #    10  ");
    free_arrayed_data();
    set_arrayed_level(LEVEL_NONE);
}

// Where every slice is in memory, the current slice follows the index IN moves.
TEST_F(Links, INMakesTheNextInMemorySliceCurrent) {
    std::snprintf(fileA_name, PATH_SIZE, "%s", path("a.dat").c_str());
    headerA.points[0] = 4;
    headerA.points[1] = 3;
    cvmxSlices = alloc_cvmx(3, 4);
    show.cvNMRdata = cvmxSlices[0];
    set_arrayed_level(LEVEL_COMPLEX);
    std::vector<const fcomplex*> current;
    on_key() = [&current](HWND w, int key) {
        if (key != 'N') return;
        do_link_increment(w);
        current.push_back(show.cvNMRdata);
    };
    ASSERT_EQ(start_link("IN"), 1);
    ASSERT_TRUE(settle());
    EXPECT_EQ(current, (std::vector<const fcomplex*>{cvmxSlices[1], cvmxSlices[2], cvmxSlices[2]}));
}

// On a one-slice set IN (and IE) step the numbered names that are set, as long as one of the
// stepped names is a file; when none could be stepped, or no stepped name is a file, the link ends
// (the names then stay as they were).
TEST_F(Links, IEStepsTheNamesThatAreSet) {
    struct {
        const char* name;
        const char *a, *b, *import;
        const char *a_after, *b_after, *import_after;
        const char* present;  // a file that the stepping finds, or null
        int result;
    } cases[] = {
        {"all three", "a.001", "b.001", "i.001", "a.002", "b.002", "i.002", "a.002", 1},
        {"only the import file's next name is a file", "a.001", "b.001", "i.001", "a.002", "b.002", "i.002",
         "i.002", 1},
        {"only File B is set", "", "b.9", "", "", "b.10", "", "b.10", 1},
        {"no stepped name is a file", "a.001", "b.001", "", "a.001", "b.001", "", nullptr, 0},
        {"no name set", "", "", "", "", "", "", nullptr, 0},
        {"no name holds a number", "a", "b", "", "a", "b", "", nullptr, 0},
    };
    auto full = [this](const char* name) { return *name ? path(name) : std::string(); };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.present) write_file_bytes(path(c.present), "x");
        std::snprintf(fileA_name, PATH_SIZE, "%s", full(c.a).c_str());
        std::snprintf(fileB_name, PATH_SIZE, "%s", full(c.b).c_str());
        std::snprintf(import_file_name, PATH_SIZE, "%s", full(c.import).c_str());
        ASSERT_EQ(start_link("AB"), 1);
        set_name_step_count(2);
        EXPECT_EQ(do_increment_ext(window), c.result);
        EXPECT_EQ(std::string(fileA_name), full(c.a_after));
        EXPECT_EQ(std::string(fileB_name), full(c.b_after));
        EXPECT_EQ(std::string(import_file_name), full(c.import_after));
        EXPECT_EQ(link_running != 0, c.result == 1);
        if (c.result == 0) {
            EXPECT_EQ(get_name_step_count(), 0);
        }
        end_link(window);
        ASSERT_TRUE(settle());
        if (c.present) std::filesystem::remove(path(c.present));
    }
}

TEST_F(Links, INOnOneSliceStepsTheFileNameEachPass) {
    run_IN_on_N();
    headerA.points[1] = 1;
    for (const char* next : {"fid.002", "fid.003", "fid.004"}) write_file_bytes(path(next), "x");
    std::snprintf(fileA_name, PATH_SIZE, "%s", path("fid.001").c_str());
    set_link_limit(2);
    ASSERT_EQ(start_link("IN"), 1);
    ASSERT_TRUE(settle());
    EXPECT_EQ(count_of("IN"), 3);
    EXPECT_EQ(link_running, 0);
    EXPECT_EQ(std::string(fileA_name), path("fid.004"));
    set_link_limit(0);
}

// Any name steps (a name without a number counts as 0): IN on a one-slice set ends at the first
// name that is no file, instead of running the link again forever.
TEST_F(Links, INOnOneSliceEndsWhereNoNextFileIs) {
    run_IN_on_N();
    headerA.points[1] = 1;
    write_file_bytes(path("example.001"), "x");
    std::snprintf(fileA_name, PATH_SIZE, "%s", path("example.fid").c_str());
    ASSERT_EQ(start_link("IN"), 1);
    ASSERT_TRUE(settle());
    EXPECT_EQ(count_of("IN"), 2);
    EXPECT_EQ(link_running, 0);
    EXPECT_EQ(std::string(fileA_name), path("example.001")) << "the last file found";
}

TEST_F(Links, AFindFileWalkRepeatsTheLinkWithoutSteppingSlices) {
    run_IN_on_N();
    headerA.points[1] = 5;
    set_in_find(1);
    set_link_limit(6);
    ASSERT_EQ(start_link("IN"), 1);
    ASSERT_TRUE(settle());
    EXPECT_EQ(count_of("IN"), 7);
    EXPECT_EQ(slice_index, 0);
}

// After a command: the worksheet view is drawn again; otherwise the data are rescaled and drawn,
// unless a link or macro runs and DO ZZWAIT has not asked for redraws.
TEST_F(Links, RedrawAfterCommandFollowsWhatRuns) {
    struct {
        const char* name;
        int window_view, link, macro, in_macro;
        std::vector<std::string> calls;
    } cases[] = {
        {"nothing runs", 0, 0, 0, 0, {"find_data_min_max"}},
        {"a link runs", 0, 1, 0, 0, {}},
        {"a macro runs", 0, 0, 1, 0, {}},
        {"a macro after DO ZZWAIT", 0, 0, 1, 1, {"find_data_min_max"}},
        {"the worksheet view", 1, 1, 0, 0, {}},
    };
    std::vector<fcomplex> points = {{1.0f, 0.0f}, {3.0f, 0.0f}, {-2.0f, 0.0f}};
    headerA.points[0] = 3;
    show.cvNMRdata = points.data();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        show.data_max = 0.0f;
        window_view_on = c.window_view;
        link_running = c.link;
        macro_running = c.macro;
        redraw_in_macro = c.in_macro;
        set_window_text(window, "before");
        redraw_after_command(window);
        const bool rescaled = show.data_max == 3.0f;
        std::vector<std::string> seen;
        if (rescaled) seen.push_back("find_data_min_max");
        EXPECT_EQ(seen, c.calls);
        EXPECT_EQ(headless::title() != "before", !c.calls.empty() && !c.window_view);
        link_running = macro_running = redraw_in_macro = 0;
    }
    show.cvNMRdata = nullptr;
}

TEST_F(Links, RedrawAllRecomputesIntegralsOnlyWhenTheyShow) {
    struct {
        const char* name;
        int ID, shown;
        bool recalc;
    } cases[] = {
        {"neither", 0, 0, false},
        {"integral sub-routine", 1, 0, true},
        {"integrals shown", 0, 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // An integral past the last point: the recalculation drops it.
        clear_integrals();
        ASSERT_EQ(add_integral(), 1);
        get_current_integral()->end = headerA.points[0];
        ID_active = c.ID;
        set_show_integrals(c.shown);
        macro_running = 1;  // redraws whatever runs
        redraw_all(window);
        macro_running = 0;
        EXPECT_EQ(have_integrals(), c.recalc ? 0 : 1);
        EXPECT_EQ(headless::title(), window_title_text(fileA_title));
    }
    ID_active = 0;
    set_show_integrals(0);
    clear_integrals();
}

}  // namespace
