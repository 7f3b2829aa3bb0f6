// The archive commands: DM over a folder of native and foreign files, DS with its criteria dialog
// and the results it pages through, and DI's listing script.
#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "analysis/peak_list.h"
#include "analysis/peak_list_text.h"
#include "data/dataset.h"
#include "data/file.h"
#include "data/list_sections.h"
#include "data/path_util.h"
#include "display/archive_display.h"
#include "display_fixture.h"
#include "platform/dialog.h"
#include "platform/headless.h"
#include "platform/system.h"
#include "resources/archive_dialogs.h"
#include "simulation/archive_db.h"
#include "support/recording_services.h"

namespace {

using kavo_test::DisplayTest;
using kavo_test::services;

// Runs the archive commands on real files in the test's own folder, with file choices and dialog
// clicks queued before each command that asks for them. Peak list, dialog log and service record
// start empty, so a test sees only what it caused.
class ArchiveDisplayTest : public DisplayTest {
   protected:
    void SetUp() override {
        DisplayTest::SetUp();
        reset_archive_display();
        clear_peak_list();
        clear_dialog_log();
        services().reset();
        // Paired with remove_list_owners() in TearDown, so the registration does not outlast the
        // test.
        install_peak_list_section();
    }
    void TearDown() override {
        reset_archive_display();
        clear_peak_list();
        // Both are globals that tests here leave set. A data_modified still at 1 would bring up
        // the question about unsaved changes in a later test.
        fileA_name[0] = '\0';
        data_modified = 0;
        remove_list_owners();
        DisplayTest::TearDown();
    }
    // A native one-slice file with the user and first name given, a peak at 7.26 ppm when asked.
    void native(const char* name, const char* user, bool peak) {
        load(std::vector<float>(64, 1.0f));
        std::snprintf(headerA.user, sizeof headerA.user, "%s", user);
        std::snprintf(headerA.name1, sizeof headerA.name1, "%s", name);
        // Must follow load(), which sets 100. The peak position is worked out from it: 7.26 ppm *
        // 400 = 2904 Hz.
        headerA.frequency[0] = 400.0f;
        // Cleared before and after the write, so that the peak of one file neither slips into the
        // next nor stays in memory.
        clear_peak_list();
        if (peak) {
            current_peak.x_point = 10;
            current_peak.x_hz = current_peak.x_point_hz = 7.26f * headerA.frequency[0];
            current_peak.rel_intensity = 100.0f;
            ASSERT_EQ(add_peak(PEAK_HORIZONTAL), 1);
        }
        ASSERT_EQ(FileWrite(nullptr, path(name).c_str(), show.cvNMRdata), 1);
        clear_peak_list();
    }
    // Only a.dat has a peak, so a search by shift has one possible hit. The text file is there to
    // be passed over.
    void make_folder() {
        native("a.dat", "alice", true);
        native("b.dat", "bob", false);
        native("c.dat", "carol", false);
        kavo_test::write_file_bytes(path("notes.txt"), "not a data file\n");
    }
};

// Follows the whole chain: DM writes the list and the master file, a search over the master file
// finds one record, and loading that hit makes its data file File A.
TEST_F(ArchiveDisplayTest, DMListsNativeFilesAndWritesOneRecordEach) {
    make_folder();
    // The file chosen only points out the folder: picking b.dat still lists all three.
    services().file_dialog_answers.push_back({path("b.dat")});
    ASSERT_TRUE(make_DB_list(nullptr).ok());
    // Compared whole, so this also proves the order of the names and that notes.txt is left out.
    EXPECT_EQ(kavo_test::read_file_bytes(path("DB_LIST.NDB")), "a.dat\r\nb.dat\r\nc.dat\r\n");
    const std::string master = kavo_test::read_file_bytes(path("_MASTER.NDB"));
    for (int k = 1; k <= 3; ++k) {
        EXPECT_NE(master.find("_Record_#_ " + std::to_string(k) + "\r\n"), std::string::npos) << k;
        EXPECT_NE(master.find("_End_Record_#_ " + std::to_string(k) + "\r\n\r\n\r\n"), std::string::npos)
            << k;
    }
    EXPECT_EQ(master.find("_Record_#_ 4"), std::string::npos);
    const size_t peaks = master.find("PEAKLIST");
    ASSERT_NE(peaks, std::string::npos);
    EXPECT_LT(peaks, master.find("_End_Record_#_ 1"));
    // END_PEAKLIST itself contains PEAKLIST, so the search for a second list starts 12 characters
    // on, past the whole word. Finding none shows that the files without peaks add no list.
    EXPECT_EQ(master.find("PEAKLIST", master.find("END_PEAKLIST") + 12), std::string::npos);
    // Nine information lines follow each record's first line: user first, the file name last.
    const size_t second = master.find("_Record_#_ 2\r\n");
    std::vector<std::string> lines;
    for (size_t at = second; lines.size() < 11; at = master.find("\r\n", at) + 2)
        lines.push_back(master.substr(at, master.find("\r\n", at) - at));
    EXPECT_EQ(lines[1], "bob");
    EXPECT_EQ(lines[3], "b.dat");
    EXPECT_EQ(lines[9], "b.dat");
    EXPECT_EQ(lines[10], "_End_Record_#_ 2");

    // The search over it: Shift 1 alone, the hit paged and loaded.
    services().file_dialog_answers.push_back({path("_MASTER.NDB")});
    headless::script_dialog(
        "SEARCH_DB", {headless::set_field(SEARCH_DB_SHIFT_1, "7.26"), headless::click(SEARCH_DB_SEARCH)});
    headless::script_dialog("SEARCH_RESULT", {headless::click(SEARCH_RESULT_NEXT)});
    EXPECT_TRUE(search_database(nullptr).ok());
    EXPECT_EQ(services().box_texts(), std::vector<std::string>{"1 matches found"});
    EXPECT_NE(kavo_test::read_file_bytes(path("_Results.NDB")).find("alice"), std::string::npos);
    // Pages through the hits kept from the search above; no new search is made and no file is
    // asked for.
    headless::script_dialog("SEARCH_RESULT", {headless::click(SEARCH_RESULT_FIRST)});
    headless::script_dialog("SEARCH_RESULT", {headless::click(SEARCH_RESULT_LOAD)});
    EXPECT_TRUE(view_search_results(nullptr).ok());
    EXPECT_EQ(std::string(fileA_name), path("a.dat"));
    EXPECT_STREQ(headerA.user, "alice");
}

// An empty master file is a search without hits, not a failure. The second half cancels the dialog
// after edits and expects the criteria as they were before it opened.
TEST_F(ArchiveDisplayTest, SearchCriteriaStayUnlessCancelled) {
    kavo_test::write_file_bytes(path("_MASTER.NDB"), "");
    services().file_dialog_answers.push_back({path("_MASTER.NDB")});
    headless::script_dialog("SEARCH_DB", {headless::click(SEARCH_DB_SEARCH)});
    EXPECT_TRUE(search_database(nullptr).ok());
    EXPECT_EQ(services().box_texts(), std::vector<std::string>{"0 matches found"});

    NDB_criteria.shift[0] = "7.26";
    NDB_criteria.plus[0] = "0.5";
    NDB_criteria.name = "benzene";
    services().file_dialog_answers.push_back({path("_MASTER.NDB")});
    // The edits cover three cases: a value replaced, a value emptied and an empty one filled. All
    // must be dropped by Cancel.
    headless::script_dialog(
        "SEARCH_DB",
        {headless::set_field(SEARCH_DB_SHIFT_1, "1"), headless::set_field(SEARCH_DB_SHIFT_1 + 2, ""),
         headless::set_field(SEARCH_DB_USER, "x"), headless::click(DIALOG_ID_CANCEL)});
    EXPECT_FALSE(search_database(nullptr).ok());
    EXPECT_EQ(NDB_criteria.shift[0], "7.26");
    EXPECT_EQ(NDB_criteria.plus[0], "0.5");
    EXPECT_EQ(NDB_criteria.name, "benzene");
    EXPECT_EQ(NDB_criteria.user, "");
}

// Unsaved changes are not dropped by DM or a Load without the question; No keeps them.
TEST_F(ArchiveDisplayTest, ChangedDataAsksBeforeBeingReplaced) {
    make_folder();
    std::snprintf(fileA_name, sizeof fileA_name, "%s", path("c.dat").c_str());
    data_modified = 1;
    // Empties the record after the folder is made, so the single box counted below can only come
    // from DM.
    services().reset();
    services().file_dialog_answers.push_back({path("a.dat")});
    services().answers.push_back(7);  // No
    EXPECT_FALSE(make_DB_list(nullptr).ok());
    ASSERT_EQ(services().boxes.size(), 1u);
    EXPECT_NE(services().boxes[0].text.find("NOT saved to disk"), std::string::npos);
    // The question comes before any output, so a refusal leaves no master file behind.
    EXPECT_FALSE(std::filesystem::exists(path("_MASTER.NDB")));
    EXPECT_EQ(data_modified, 1);
}

// Without the script the command fails and asks nothing of the system. With it there are two
// requests in a fixed order: the script that writes the listing, then the editor on that listing.
TEST_F(ArchiveDisplayTest, DirectoryListingRunsTheScriptThenTheEditor) {
    std::snprintf(root_path, PATH_SIZE, "%s/", path("").c_str());
    // Only the folder of this path counts here: the listing is expected beside it, as tmp/dir.txt.
    std::snprintf(temp_file_path, PATH_SIZE, "%s", path("tmp/KAVOFILE.TMP").c_str());
    // Requests are only noted down, so neither the script nor an editor starts during the test.
    set_system_requests_recorded_only(true);
    clear_system_requests();
    EXPECT_FALSE(show_directory_listing(nullptr, "/data/x").ok());  // no script
    EXPECT_TRUE(system_requests().empty());
    kavo_test::write_file_bytes(path("do_dir"), "#!/bin/sh\nls \"$1\" > \"$2\"\n");
    ::chmod(path("do_dir").c_str(), 0755);
    testing::internal::CaptureStderr();
    EXPECT_TRUE(show_directory_listing(nullptr, "/data/x").ok());
    testing::internal::GetCapturedStderr();
    ASSERT_EQ(system_requests().size(), 2u);
    EXPECT_EQ(system_requests()[0].kind, "start");
    // Script, folder and output file are each quoted, so a path with spaces stays one argument.
    EXPECT_EQ(system_requests()[0].detail,
              "\"" + path("do_dir") + "\" \"/data/x\" \"" + path("tmp/dir.txt") + "\"");
    EXPECT_EQ(system_requests()[1].kind, "editor");
    EXPECT_EQ(system_requests()[1].detail, path("tmp/dir.txt"));
    // TearDown does not clear these two globals, so the test empties them itself.
    root_path[0] = temp_file_path[0] = '\0';
}

}  // namespace
