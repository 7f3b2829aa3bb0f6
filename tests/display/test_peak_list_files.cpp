// The peak-list files of the DP keys: a saved list replaces its file whole and reads back, a name
// that cannot be written is told and left as it was, and a name that is no regular file is refused
// on reading without waiting on it.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "analysis/peak_list.h"
#include "data/dataset.h"
#include "display/peak_list_files.h"
#include "display_fixture.h"

namespace {

using kavo_test::DisplayTest;
using kavo_test::services;

// Fixture with a known peak list in memory: peaks at points 10, 20 and 40 labelled p10, p20 and
// p40. The tests queue a path with answer(), call a file function that asks for one, then compare
// the file, the folder or points() with what was there before.
class PeakListFileTest : public DisplayTest {
   protected:
    void SetUp() override {
        DisplayTest::SetUp();
        reset_peak_list_state();
        // 64 points over 6400 Hz, SW/N = 100 Hz apart: point p lies at 3200 - 100 p Hz.
        load_peak(64, 20, 100.0f);
        headerA.sweep_width[0] = 6400.0f;
        // current_peak is the shared record that add_peak works from, so it is filled anew before
        // each call. By the scale above, point 10 lies at 2200 Hz, point 20 at 1200 Hz and point
        // 40 at -800 Hz.
        for (int point : {10, 20, 40}) {
            current_peak.x_point = point;
            current_peak.x_hz = current_peak.x_point_hz = 3200.0f - 100.0f * static_cast<float>(point);
            std::snprintf(current_peak.label, PEAK_LABEL_SIZE, "p%d", point);
            add_peak(PEAK_VERTICAL);
        }
    }
    void TearDown() override {
        // The list is global and would outlive the fixture, so it is emptied before the base class
        // tears down.
        reset_peak_list_state();
        DisplayTest::TearDown();
    }
    // Queues one reply for the file dialog. It has to come before the call that asks, once per
    // call.
    static void answer(const std::string& path) { services().file_dialog_answers.push_back({path, 0}); }
    static std::vector<int> points() {
        std::vector<int> out;
        for (const PeakRecord* r = peak_list; r; r = r->next) out.push_back(r->x_point);
        return out;
    }
    std::vector<std::string> folder_names() const {
        std::vector<std::string> out;
        for (const auto& e : std::filesystem::directory_iterator(dir()))
            out.push_back(e.path().filename().string());
        return out;
    }
};

TEST_F(PeakListFileTest, SavedListReplacesItsFileWholeAndReadsBack) {
    // The old content is far longer than the new list, so writing over it without truncating would
    // leave some x behind.
    kavo_test::write_file_bytes(path("list.txt"), std::string(5000, 'x'));
    answer(path("list.txt"));
    EXPECT_TRUE(save_peak_list_file(nullptr).ok());
    const std::string text = kavo_test::read_file_bytes(path("list.txt"));
    EXPECT_EQ(text.rfind("KAVO DP Peak List\r\n1D peak listing of ", 0), 0u) << text;
    EXPECT_EQ(text.find('x'), std::string::npos) << "nothing of the old file stays";
    EXPECT_EQ(folder_names(), std::vector<std::string>{"list.txt"}) << "no temporary is left beside it";
    // The list is emptied first, so the points compared below can only have come from the file.
    clear_peak_list();
    answer(path("list.txt"));
    EXPECT_TRUE(ask_peak_list_file(nullptr).ok());
    EXPECT_EQ(points(), (std::vector<int>{10, 20, 40}));
    EXPECT_TRUE(services().box_texts().empty());
}

TEST_F(PeakListFileTest, SpreadsheetRowsEndWithTheWholeFileName) {
    // The name is 6 + 1500 + 4 = 1510 characters long, so a short fixed row buffer would cut it.
    const std::string name = "/data/" + std::string(1500, 'n') + ".dat";
    std::snprintf(fileA_name, PATH_SIZE, "%s", name.c_str());
    answer(path("sheet.txt"));
    EXPECT_TRUE(export_peak_list_spreadsheet(nullptr).ok());
    // Cleared before the assertions, because a failing ASSERT leaves the test at once and the
    // global name would stay set.
    fileA_name[0] = '\0';
    const std::string text = kavo_test::read_file_bytes(path("sheet.txt"));
    std::vector<std::string> rows;
    // Splits at each CR LF and steps over both characters; text after the last pair would not be
    // counted as a row.
    for (size_t at = 0, end; (end = text.find("\r\n", at)) != std::string::npos; at = end + 2)
        rows.push_back(text.substr(at, end - at));
    // Five rows come before the three peaks, so row 5 must start with number 1, row 6 with 2 and
    // row 7 with 3.
    ASSERT_EQ(rows.size(), 4u + 1u + 3u);
    for (size_t i = 5; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].rfind(std::to_string(i - 4) + "\t", 0), 0u) << rows[i];
        // The tail is the name plus three characters, a tab and two quotes. A row shorter than
        // that would make substr throw instead of comparing.
        EXPECT_EQ(rows[i].substr(rows[i].size() - name.size() - 3), "\t\"" + name + "\"");
    }
}

TEST_F(PeakListFileTest, UnwritableNameIsToldAndKept) {
    // A directory already holding the name cannot be replaced by a file, which makes the write
    // fail.
    std::filesystem::create_directory(path("folder"));
    answer(path("folder"));
    EXPECT_EQ(save_peak_list_file(nullptr).end(), ending::failed);
    answer(path("folder"));
    EXPECT_EQ(export_peak_list_spreadsheet(nullptr).reason(), "Could not write File: " + path("folder"));
    const std::string told = "Could not write File: " + path("folder");
    EXPECT_EQ(services().box_texts(), (std::vector<std::string>{told, told}));
    EXPECT_TRUE(std::filesystem::is_directory(path("folder")));
    // An empty folder also shows that no partial output was put inside it.
    EXPECT_TRUE(std::filesystem::is_empty(path("folder")));
}

TEST_F(PeakListFileTest, ReadingRefusesWhatIsNoRegularFile) {
    // Opening a FIFO for reading normally blocks until a writer appears, so a reader that did not
    // refuse it would hang here.
    ASSERT_EQ(mkfifo(path("pipe").c_str(), 0600), 0);
    answer(path("pipe"));
    EXPECT_EQ(ask_peak_list_file(nullptr).reason(), "Unable to open file pointer for DP file " +
                                                        path("pipe") +
                                                        ".");  // a FIFO without a writer: no wait for one
    EXPECT_EQ(services().box_texts(),
              std::vector<std::string>{"Unable to open file pointer for DP file " + path("pipe") + "."});
    EXPECT_EQ(points(), (std::vector<int>{10, 20, 40})) << "the list is kept";
}

}  // namespace
