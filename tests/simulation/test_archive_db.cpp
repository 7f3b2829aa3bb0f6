// The archive search: records read from a master file, split into their fields, the criteria
// counted (the name's words, the shift ranges), the matches copied to the results file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "simulation/archive_db.h"
#include "support/recording_services.h"
#include "support/temp_dir.h"

namespace {

using kavo_test::services;

// Builds one record as the master file holds it: the number in the first and last line, one line
// for each entry of info, then lists copied as it stands, which must end its own lines. A complete
// record here has nine info lines, and an empty string still takes up a line.
std::string record(int k, const std::vector<std::string>& info, const std::string& lists = "") {
    std::string text = "_Record_#_ " + std::to_string(k) + "\r\n";
    for (const std::string& line : info) text += line + "\r\n";
    return text + lists + "_End_Record_#_ " + std::to_string(k) + "\r\n\r\n\r\n";
}

// The two shifts, 7.26 and 2.10, are what the shift criteria below are measured against. The
// second peak has no label.
const std::string PEAKS_1D =
    "PEAKLIST 1D\r\n  #     PPM     Rel. Int.   Label\r\n  1     7.2600  100.0  CHCl3\r\n"
    "  2     2.1000  30.0  \r\nEND_PEAKLIST\r\n";
const std::string PEAKS_2D =
    "PEAKLIST 2D\r\n  #     PPM1     PPM2   Rel. Int.   Label\r\n  1     3.5000  60.2000  80.0  "
    "x\r\nEND_PEAKLIST\r\n";

// Criteria and split fields are globals, so they are reset before and after each test.
class ArchiveSearch : public kavo_test::TempDirTest {
   protected:
    void SetUp() override {
        TempDirTest::SetUp();
        reset_archive_state();
        services().boxes.clear();
        // Record 2 has two empty names and no peak list. Record 3 has three info lines where the
        // others have nine, so each search of this file reports it as blank and goes on to record
        // 4.
        kavo_test::write_file_bytes(
            path("_MASTER.NDB"),
            record(1,
                   {"alice", "2024-01-02", "benzene", "benzene-d6", "toluene", "aromatics", "C6H6", "1H, 13C",
                    "arom.001"},
                   PEAKS_1D) +
                record(2,
                       {"bob", "2024-02-03", "water", "", "", "reference", "H2O", "17O, n/a", "water.001"}) +
                record(3, {"carol", "2024", "short"}) +
                record(4, {"carol", "2024-03-04", "glucose", "", "", "hsqc", "C6H12O6", "1H, 13C", "glc.2d"},
                       PEAKS_2D));
    }
    void TearDown() override {
        reset_archive_state();
        TempDirTest::TearDown();
    }
    // Returns the number of records copied, or -1 when the search fails. The results file is
    // written anew, so a test sees the matches of its last search only.
    int search() { return search_MASTER(path("_MASTER.NDB").c_str(), path("_Results.NDB").c_str()); }
};

// Each row: the criteria set, the records that match. Every search also reports the short record.
TEST_F(ArchiveSearch, CriteriaMatchWhenEveryOneGivenIsMet) {
    // An empty range counts as 1 ppm: 8.2 reaches down to 7.2 and finds the peak at 7.26, while
    // 8.3 stops at 7.3 and misses it. Plus and minus are separate: 7.3 with minus 0.05 starts at
    // 7.25 and matches, with minus 0.01 it starts at 7.29 and does not. A minus of -4 must not
    // widen the range by 4, since 3.5 - 4 = -0.5 would also take in the 2.10 of record 1.
    struct {
        const char* name;
        void (*set)(ndb_criteria&);
        std::vector<std::string> matches;  // the record lines copied
    } cases[] = {
        {"nothing asked", [](ndb_criteria&) {}, {}},
        {"user, any case", [](ndb_criteria& c) { c.user = "ALI"; }, {"_Record_#_ 1"}},
        {"file name", [](ndb_criteria& c) { c.file_name = ".2d"; }, {"_Record_#_ 4"}},
        {"user and formula, one unmet", [](ndb_criteria& c) { c.user = "alice", c.formula = "H2O"; }, {}},
        {"nucleus by its number",
         [](ndb_criteria& c) { c.nucleus[1] = "13C"; },
         {"_Record_#_ 1", "_Record_#_ 4"}},
        {"nucleus in the wrong place", [](ndb_criteria& c) { c.nucleus[0] = "13C"; }, {}},
        {"empty nucleus reads n/a", [](ndb_criteria& c) { c.nucleus[1] = "n/a"; }, {"_Record_#_ 2"}},
        {"shift with empty ranges: 1 ppm", [](ndb_criteria& c) { c.shift[0] = "7.26"; }, {"_Record_#_ 1"}},
        {"shift 1 ppm off", [](ndb_criteria& c) { c.shift[0] = "8.2"; }, {"_Record_#_ 1"}},
        {"shift beyond 1 ppm", [](ndb_criteria& c) { c.shift[0] = "8.3"; }, {}},
        {"narrow ranges",
         [](ndb_criteria& c) { c.shift[1] = "7.3", c.plus[1] = "0.01", c.minus[1] = "0.05"; },
         {"_Record_#_ 1"}},
        {"narrow ranges missed",
         [](ndb_criteria& c) { c.shift[1] = "7.3", c.plus[1] = "0.05", c.minus[1] = "0.01"; },
         {}},
        {"2D rows by PPM1",
         [](ndb_criteria& c) { c.shift[2] = "3.5", c.plus[2] = "0.1", c.minus[2] = "-4"; },
         {"_Record_#_ 4"}},
        {"two shifts", [](ndb_criteria& c) { c.shift[0] = "7.26", c.shift[1] = "2.0"; }, {"_Record_#_ 1"}},
        // A word in two names makes up for a word in none only when it comes second.
        {"name: missing word first", [](ndb_criteria& c) { c.name = "ring benzene"; }, {"_Record_#_ 1"}},
        {"name: missing word last", [](ndb_criteria& c) { c.name = "benzene ring"; }, {}},
        {"name: two words found", [](ndb_criteria& c) { c.name = "toluene benzene"; }, {"_Record_#_ 1"}},
        // An empty field holds nothing a search could find.
        {"a word only the line reader's mark holds", [](ndb_criteria& c) { c.name = "blank"; }, {}},
        {"a name found beside empty names", [](ndb_criteria& c) { c.name = "water"; }, {"_Record_#_ 2"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A row sets only the criteria it names, so those of the row before have to go first.
        NDB_criteria = ndb_criteria{};
        services().boxes.clear();
        c.set(NDB_criteria);
        EXPECT_EQ(search(), static_cast<int>(c.matches.size()));
        // Exactly one box is expected, so a search that reported any other record would fail here,
        // even with the right matches.
        EXPECT_EQ(services().box_texts(), std::vector<std::string>{"Record # 3 is blank"});
        std::vector<std::string> firsts;
        const std::string results = kavo_test::read_file_bytes(path("_Results.NDB"));
        for (size_t at = results.find("_Record_#_"); at != std::string::npos;
             at = results.find("_Record_#_", at + 1))
            if (at == 0 || results[at - 1] == '\n')
                firsts.push_back(results.substr(at, results.find("\r\n", at) - at));
        EXPECT_EQ(firsts, c.matches);
    }
}

// The results file holds the record's lines as read (an empty field as an empty line) and an
// empty line after each.
TEST_F(ArchiveSearch, ResultsHoldTheRecordsAsRead) {
    NDB_criteria.user = "bob";
    ASSERT_EQ(search(), 1);
    // One empty line follows the record here, where the master file has two. The two empty names
    // come back as empty lines, without the mark the line reader uses for them.
    EXPECT_EQ(kavo_test::read_file_bytes(path("_Results.NDB")),
              "_Record_#_ 2\r\nbob\r\n2024-02-03\r\nwater\r\n\r\n\r\nreference\r\nH2O\r\n"
              "17O, n/a\r\nwater.001\r\n_End_Record_#_ 2\r\n\r\n");
    // The results file must be readable as a master file is. Binary mode keeps the \r\n line ends
    // as written.
    std::FILE* in = std::fopen(path("_Results.NDB").c_str(), "rb");
    ASSERT_EQ(read_NDB_record(in), 1);
    // The split works on the record read last, so the read has to succeed first.
    ASSERT_EQ(split_NDB_record(), 1);
    EXPECT_EQ(NDB_fields.name[1], "");
    EXPECT_EQ(NDB_fields.nucleus[0], "17O");
    // The line "17O, n/a" names two nuclei; the third place is then a single space, not an empty
    // string.
    EXPECT_EQ(NDB_fields.nucleus[2], " ");
    // The empty line after the last record does not count as another record: the reader reports
    // the end with 0.
    EXPECT_EQ(read_NDB_record(in), 0);
    std::fclose(in);
}

TEST_F(ArchiveSearch, BrokenFilesFailTheSearch) {
    NDB_criteria.user = "bob";
    std::string junk;
    // After this many lines without a record start the search gives up with -1, although a record
    // follows them. A count of 0 would mean something else: a file read to its end without a
    // match.
    for (int k = 0; k < 600; ++k) junk += "not a record\r\n";
    kavo_test::write_file_bytes(path("junk.NDB"), junk + record(1, {"bob"}));
    EXPECT_EQ(search_MASTER(path("junk.NDB").c_str(), path("_Results.NDB").c_str()), -1);
    // A master file that cannot be opened gives the same -1.
    EXPECT_EQ(search_MASTER(path("missing.NDB").c_str(), path("_Results.NDB").c_str()), -1);
}

}  // namespace
