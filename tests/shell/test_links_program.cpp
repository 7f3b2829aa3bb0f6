// Links and macros through the whole program, headless: the keys they type run the real key road
// and command table; the made-up probe word, whose operation is not built, answers through the test's hook.
#include <string>
#include <vector>

#include "data/path_util.h"
#include "data/subroutine_state.h"
#include "display/previous_zoom.h"
#include "shell/links.h"
#include "shell/macros.h"
#include "test_keys_fixture.h"

namespace {

using kavo_test::KeyRoadTest;
using kavo_test::write_file_bytes;

// Runs stored links and macros through the real command table, then checks which commands ran, in
// what order, and what the status bar and command log say. Commands are typed as keys or come from
// a macro file. The hook set in SetUp adds the name of each unbuilt operation to unbuilt and
// reports success, so the rest of the line goes on and QJ serves as a counter. Other effects are
// read from the header, the slice index and the zoom region. The link strings and the limit are
// program-wide, so TearDown puts them back for the next test.
class LinkProgramTest : public KeyRoadTest {
   protected:
    void SetUp() override {
        KeyRoadTest::SetUp();
        set_unbuilt_operation_hook([this](const char* operation, int) {
            unbuilt.push_back(operation);
            return outcome::done();
        });
        set_link_limit(0);
    }
    void TearDown() override {
        set_link_limit(0);
        for (int n = 0; n < LINK_COUNT; ++n) std::snprintf(link_strings[n], LINK_STRING_SIZE, "BCEMFTPS");
        KeyRoadTest::TearDown();
    }
    std::vector<std::string> unbuilt;  // operations the commands reached that are not built yet
};

// QJEMFTPS is read as four two-letter commands: QJ, EM, FT and PS. The log must hold the link as
// one line, A1 with its string, and none of its commands by themselves. Logging must still be on
// at the end, or the commands typed after a link would go unrecorded.
TEST_F(LinkProgramTest, AStoredLinkRunsItsCommandsInOrderAndIsLoggedOnce) {
    set_command_logging(1);
    make_fid(16);
    std::snprintf(link_strings[1], LINK_STRING_SIZE, "QJEMFTPS");
    type("A1");
    EXPECT_EQ(unbuilt, std::vector<std::string>{kavo_test::PROBE_OPERATION});
    EXPECT_EQ(headerA.domain[0], 1);  // FT ran
    EXPECT_EQ(previous(), ">PS");     // and PS last
    EXPECT_EQ(status(), "Link Finished");
    EXPECT_EQ(link_running, 0);
    const std::vector<std::string> log = log_lines();
    int link_lines = 0, command_lines = 0;
    for (const std::string& l : log) {
        link_lines += l == "A1 QJEMFTPS";
        command_lines += l == "EM" || l == "FT" || l == "PS" || l == "QJ";
    }
    EXPECT_EQ(link_lines, 1);
    EXPECT_EQ(command_lines, 0);
    EXPECT_EQ(is_command_logging(), 1);
}

// With FT;PS the last command seen is FT, so nothing behind the semicolon ran. With an empty
// string the last command is still the typed A3. Both links end with the normal finish message.
TEST_F(LinkProgramTest, ASemicolonOrAnEmptyStringEndsTheLink) {
    struct {
        const char* name;
        const char* link;
        std::string previous;
    } cases[] = {
        {"FT;PS runs FT only", "FT;PS", ">FT"},
        {"an empty link ends at once", "", ">A3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        make_fid(16);
        std::snprintf(link_strings[3], LINK_STRING_SIZE, "%s", c.link);
        type("A3");
        EXPECT_EQ(previous(), c.previous);
        EXPECT_EQ(status(), "Link Finished");
        EXPECT_EQ(link_running, 0);
    }
}

// IN ends the link through the key road's failure report; the last slice number stays in view.
TEST_F(LinkProgramTest, INRunsTheLinkOverTheSlicesUpToItsLimit) {
    // With limit 3, QJ runs at indexes 0 to 3 and the fourth IN still steps to 4 before the link
    // ends: four runs, index 4. With limit 0 the hundredth IN has no slice left to step to, so a
    // hundred runs leave index 99.
    struct {
        const char* name;
        int limit;
        size_t runs;
        int last_index;
        std::string previous;
    } cases[] = {
        {"limit 3: four runs", 3, 4, 4, ">IN ?"},
        {"no limit: to the last slice", 0, 100, 99, " Slice # 100  "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        unbuilt.clear();
        // A hundred rows, every one in memory (the rows of level 0 are read from File A).
        make_fid(16);
        // The old matrix is freed here, so show.cvNMRdata must be pointed at the first row of the
        // new one, and points[1] has to agree with the hundred rows allocated.
        free_cvmx(cvmxSlices);
        cvmxSlices = alloc_cvmx(100, 16);
        show.cvNMRdata = cvmxSlices[0];
        headerA.points[1] = 100;
        set_arrayed_level(LEVEL_COMPLEX);
        std::snprintf(fileA_name, PATH_SIZE, "rows.dat");
        slice_index = 0;
        set_link_limit(c.limit);
        std::snprintf(link_strings[4], LINK_STRING_SIZE, "QJIN");
        type("A4");
        EXPECT_EQ(unbuilt.size(), c.runs);
        EXPECT_EQ(slice_index, c.last_index);
        EXPECT_EQ(previous(), c.previous);
        EXPECT_EQ(link_running, 0);
    }
    set_arrayed_level(LEVEL_NONE);
    fileA_name[0] = '\0';
}

TEST_F(LinkProgramTest, INOutsideALinkOnlyReplies) {
    type("IN");
    EXPECT_EQ(previous(), ">IN  - IN command to be used in LINK only.");
}

// The macro is the same in both cases and completes in both; when the comparison fails, the QJ
// line is skipped and the macro goes on to END.
TEST_F(LinkProgramTest, IfRunsTheNextLineAfterTheNucleusReportedTheSameValue) {
    struct {
        const char* name;
        const char* nucleus;
        std::vector<std::string> unbuilt;
    } cases[] = {
        {"13C reported", "13C", {kavo_test::PROBE_OPERATION}},
        {"1H reported", "1H", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        unbuilt.clear();
        make_fid(16);
        std::snprintf(headerA.nucleus[0], sizeof headerA.nucleus[0], "%s", c.nucleus);
        const std::string macro = path("if.mac");
        write_file_bytes(macro, "KAVOMACRO\nNU\nIF strcmp 13C\nQJ\nEND\n");
        ASSERT_EQ(run_macro(hWndMain, macro.c_str()), 1);
        ASSERT_TRUE(settle());
        EXPECT_EQ(unbuilt, c.unbuilt);
        EXPECT_EQ(status(), "Macro Completed Successfully");
    }
}

TEST_F(LinkProgramTest, AMacroLineOfSeveralCommandsRunsWholeBeforeTheNextLine) {
    make_fid(16);
    const std::string macro = path("lines.mac");
    write_file_bytes(macro, "KAVOMACRO\nQJFT\nPS\n");
    ASSERT_EQ(run_macro(hWndMain, macro.c_str()), 1);
    ASSERT_TRUE(settle());
    EXPECT_EQ(unbuilt, std::vector<std::string>{kavo_test::PROBE_OPERATION});
    EXPECT_EQ(headerA.domain[0], 1);
    EXPECT_EQ(previous(), ">PS");
    EXPECT_EQ(status(), "Macro Completed Successfully");
}

TEST_F(LinkProgramTest, AThousandLineMacroRunsToItsEnd) {
    std::string text = "KAVOMACRO\n";
    for (int n = 0; n < 1000; ++n) text += "IV,\n";
    const std::string macro = path("iv.mac");
    write_file_bytes(macro, text);
    ASSERT_EQ(run_macro(hWndMain, macro.c_str()), 1);
    ASSERT_TRUE(headless::pump(1000000).settled);
    EXPECT_EQ(status(), "Macro Completed Successfully");
}

TEST_F(LinkProgramTest, RunMacroLooksForANameWithoutFolderInTheMacroFolder) {
    std::filesystem::create_directories(path("MAC"));
    write_file_bytes(path("MAC/short.mac"), "KAVOMACRO\nQJ,\n");
    set_two_letter_mode(0);
    type("RU short.mac\r");
    EXPECT_EQ(unbuilt, std::vector<std::string>{kavo_test::PROBE_OPERATION});
    EXPECT_EQ(status(), "Macro Completed Successfully");
}

// The second set_zoom_x makes 1 to 2 the previous region. LZ exchanges it with the current one, so
// the second LZ undoes the first.
TEST_F(LinkProgramTest, LZTwiceGivesTheZoomRegionBack) {
    set_zoom_x(1, 2);
    set_zoom_x(10, 20);
    type("LZ");
    EXPECT_EQ(show.zoom_x0, 1);
    EXPECT_EQ(show.zoom_x1, 2);
    type("LZ");
    EXPECT_EQ(show.zoom_x0, 10);
    EXPECT_EQ(show.zoom_x1, 20);
}

// A macro that named File A saves it without a file dialog.
TEST_F(LinkProgramTest, AFileNamedByTheMacroIsSavedWithoutADialog) {
    make_fid(16);
    // The bare name saved.dat is completed with data_dir, so that folder must be the test's own
    // for the file to appear where it is looked for.
    std::snprintf(data_dir, PATH_SIZE, "%s/", dir().c_str());
    const std::string macro = path("save.mac");
    write_file_bytes(macro, "KAVOMACRO\nSET FILEA saved.dat\nSA\n");
    ASSERT_EQ(run_macro(hWndMain, macro.c_str()), 1);
    ASSERT_TRUE(settle());
    EXPECT_EQ(status(), "Macro Completed Successfully");
    EXPECT_TRUE(headless::choosers().empty());
    EXPECT_TRUE(std::filesystem::exists(path("saved.dat")));
    data_dir[0] = '\0';
}

}  // namespace
