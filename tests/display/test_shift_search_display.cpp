// CSearch, the shift searches' dialog: what JJC and JJH open it with, the nucleus its radio
// buttons choose, and the search each button starts over the test's own tables.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "data/command_args.h"
#include "data/path_util.h"
#include "display/shift_search_display.h"
#include "display_fixture.h"
#include "platform/dialog.h"
#include "platform/headless.h"
#include "resources/shift_search_dialog.h"
#include "simulation/shift_search.h"

namespace {

using kavo_test::services;

// Opens the CSearch dialog, through JJ_command or directly, while a headless driver plays scripted
// entries and clicks, and checks how it opens and which hits a search leaves in the global
// hit_list. SetUp writes small shift tables into the test's own directory and points root_path at
// it. A script has to be registered before the call that opens the dialog; without one the driver
// cancels it.
class ShiftSearchDialog : public kavo_test::DisplayTest {
   protected:
    void SetUp() override {
        DisplayTest::SetUp();
        std::snprintf(root_path, PATH_SIZE, "%s/", dir().c_str());
        std::snprintf(browser_path, PATH_SIZE, "%s", "NONE");
        std::filesystem::create_directory(dir() / "data");
        // The last column is the reference, and 1 to 4 occur once each over all the tables, so a
        // hit's reference tells which table and row it came from. The last table has a title line
        // and no rows.
        kavo_test::write_file_bytes(path("data/!cppm.txt"),
                                    "KAVOCarbonShiftTable\n1-AB\t20.0\t1\n1-AC\t30.0\t2\n");
        kavo_test::write_file_bytes(path("data/!mycppm.txt"), "MyCarbonShiftTable\n1-AB\t10.0\t3\n");
        kavo_test::write_file_bytes(path("data/!hppm.enc"), "KAVOProtonShiftTable\n1-A\t1.5\t4\n");
        kavo_test::write_file_bytes(path("data/!myhppm.txt"), "MyProtonShiftTable\n");
        clear_dialog_log();
        install_shift_search_window();
    }
    void TearDown() override {
        install_shift_search_dialog(nullptr);
        DisplayTest::TearDown();
    }
    static int type_line(const char* line, const char* nucleus) {
        // Static, so that tokens pointing into the text stay valid after the return. The next call
        // overwrites it.
        static char text[128];
        std::snprintf(text, sizeof text, "%s", line);
        set_command_tokens(text);
        // Takes the command's own name off the line, so JJ_command finds only what follows it,
        // which for "JJC" is nothing.
        next_command_token(" ");
        return JJ_command(nullptr, nucleus).result();
    }
    static std::vector<std::string> references() {
        std::vector<std::string> refs;
        // Kept in list order, so the comparisons check the order of the hits too.
        for (const shift_hit& hit : hit_list) refs.push_back(hit.reference);
        return refs;
    }
};

TEST_F(ShiftSearchDialog, OpensOnTheCommandsNucleusWithEmptyFields) {
    const struct {
        const char* line;
        const char* nucleus;
        int selected;
    } cases[] = {
        {"JJC", "13C", CSEARCH_CARBON},
        {"JJH", "1H", CSEARCH_PROTON},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        clear_dialog_log();
        // Log and counter start afresh for each command, so the counts of 1 below belong to a
        // single opening.
        services().redraws = 0;
        EXPECT_EQ(type_line(c.line, c.nucleus), 0);  // cancelled by the driver: no search was chosen
        ASSERT_EQ(dialog_log().size(), 1u);
        const dialog_snapshot& opened = dialog_log()[0].opened;
        EXPECT_EQ(dialog_log()[0].name, "CSearch");
        EXPECT_TRUE(opened.checked(c.selected));
        EXPECT_FALSE(opened.checked(c.selected == CSEARCH_CARBON ? CSEARCH_PROTON : CSEARCH_CARBON));
        for (int id : {CSEARCH_PATTERN, CSEARCH_RANGE, CSEARCH_NAME, CSEARCH_REFERENCE})
            EXPECT_EQ(opened.text(id), "");
        EXPECT_EQ(opened.focus, CSEARCH_PATTERN);
        EXPECT_EQ(services().redraws, 1);
        EXPECT_TRUE(services().box_texts().empty());
    }
}

TEST_F(ShiftSearchDialog, EachButtonRunsItsSearchOnTheChosenTables) {
    // Range "20 10" from the field holds its blank: 10 to 20, both bounds in.
    headless::script_dialog(
        "CSearch", {headless::set_field(CSEARCH_RANGE, "20 10"), headless::click(CSEARCH_SEARCH_RANGE)});
    EXPECT_EQ(type_line("JJC", "13C"), 1);
    // 20.0 and 10.0 lie on the bounds and 30.0 is outside. Reference 1 comes before 3 although its
    // shift is the larger, so the hits are not sorted by rising shift.
    EXPECT_EQ(references(), (std::vector<std::string>{"1", "3"}));
    EXPECT_EQ(services().wait_cursor_begins, 1);

    // A dialog opened by JJC searches the proton tables once "1&H" is chosen, and back.
    headless::script_dialog("CSearch",
                            {headless::set_field(CSEARCH_PATTERN, "1-A"), headless::check(CSEARCH_PROTON),
                             headless::click(CSEARCH_SEARCH_PATTERN)});
    type_line("JJC", "13C");
    // Reference 4 is in the proton table only. The pattern was typed before the nucleus was
    // changed, so the change keeps the field's text.
    EXPECT_EQ(references(), std::vector<std::string>{"4"});
    headless::script_dialog("CSearch",
                            {headless::set_field(CSEARCH_PATTERN, "1-AB"), headless::check(CSEARCH_PROTON),
                             headless::check(CSEARCH_CARBON), headless::click(CSEARCH_SEARCH_PATTERN)});
    type_line("JJH", "1H");
    EXPECT_EQ(references(), (std::vector<std::string>{"1", "3"}));

    // Cancel runs nothing and leaves the last hits.
    headless::script_dialog("CSearch",
                            {headless::set_field(CSEARCH_REFERENCE, "2"), headless::click(DIALOG_ID_CANCEL)});
    shift_search search;
    set_search_nucleus(search, "13C");
    EXPECT_EQ(CSearch_dialog(nullptr, search).end(), ending::cancelled);
    // The list still holds the hits of the search before; a search for reference 2 would have
    // replaced them.
    EXPECT_EQ(references(), (std::vector<std::string>{"1", "3"}));

    // The search's own texts are in the fields when the dialog opens.
    std::snprintf(search.number, QUERY_SIZE, "%s", "2");
    // The script types nothing, so the 2 that is looked up can only come from search.number.
    headless::script_dialog("CSearch", {headless::click(CSEARCH_SEARCH_REFERENCE)});
    EXPECT_TRUE(CSearch_dialog(nullptr, search).ok());
    EXPECT_EQ(dialog_log().back().opened.text(CSEARCH_REFERENCE), "2");
    EXPECT_EQ(references(), std::vector<std::string>{"2"});
    EXPECT_TRUE(services().box_texts().empty());
}

}  // namespace
