// The search report "!hits.htm": its heading and columns for each kind of search, the names
// looked up for each hit, and the browser started on it (recorded only).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "data/command_args.h"
#include "data/path_util.h"
#include "platform/system.h"
#include "simulation/shift_report.h"
#include "simulation/shift_search.h"
#include "support/recording_services.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using kavo_test::services;

constexpr const char* BROWSER = "true";  // a program every system has

class ShiftReport : public kavo_test::TempDirTest {
   protected:
    void SetUp() override {
        TempDirTest::SetUp();
        std::snprintf(root_path, PATH_SIZE, "%s/", dir().c_str());
        std::snprintf(browser_path, PATH_SIZE, "%s", BROWSER);
        data_dir[0] = '\0';
        set_system_requests_recorded_only(true);
        clear_system_requests();
        fs::create_directory(dir() / "data");
        write_table("!hppm.enc", "KAVOProtonShiftTable\n1-A\t0.5\t1\n1-B\t1.0\t2\n1-C\t2.0\t3\n");
        write_table("!myhppm.txt", "MyProtonShiftTable\n1-D\t1.5\t4\n1-E\t1.75\t5\n");
        write_table("!hnames.enc", "KAVOProtonNamesTable\n2 CH4\tmethane\n3\n");
        write_table("!myhnames.txt", "MyProtonNamesTable\n4 C2H6\n2 XX\tnot the first\n");
    }
    void TearDown() override {
        data_dir[0] = '\0';
        set_system_requests_recorded_only(false);
        clear_system_requests();
        TempDirTest::TearDown();
    }
    void write_table(const std::string& name, const std::string& bytes) const {
        kavo_test::write_file_bytes(path("data/" + name), bytes);
    }
    static outcome type_line(const std::string& line) {
        static char text[256];
        std::snprintf(text, sizeof text, "%s", line.c_str());
        set_command_tokens(text);
        const std::string word = next_command_token(" \r\n");
        return JJ_command(nullptr, word == "JJH" ? "1H" : "13C");
    }
    std::string report() const { return kavo_test::read_file_bytes(path("data/!hits.htm")); }
    // The lines of the listing (between "<pre>\r\n" and "</pre>"), each ended by its CR.
    std::vector<std::string> listing() const {
        const std::string page = report();
        const size_t start = page.find("<pre>\r\n") + 7, end = page.find("</pre>");
        std::vector<std::string> lines;
        std::string line;
        for (char c : page.substr(start, end - start)) {
            line += c;
            if (c == '\r') lines.push_back(line), line.clear();
        }
        EXPECT_EQ(line, "") << "a listing line without its CR";
        return lines;
    }
};

TEST_F(ShiftReport, RangeReportHeadingColumnsAndBrowser) {
    EXPECT_TRUE(type_line("JJH R 1-2").ok());
    const std::string page = report();
    const std::string opening =
        "<html><head>\r\n<META http-equiv=\"Pragma\" content=\"no-cache\">\r\n"
        "<title>Proton Chemical Shift Search Range Report</title>\r\n";
    EXPECT_EQ(page.substr(0, opening.size()), opening);
    EXPECT_NE(page.find("</head>\r\n<body>\r\n<pre>\r\n"), std::string::npos);
    EXPECT_EQ(page.substr(page.size() - 26), "</pre>\r\n</body>\r\n</html>\r\n");
    const std::vector<std::string> lines = listing();
    const std::vector<std::string> heading{
        "<big><big><b>Proton Chemical Shift Search Range Report</b></big></big>\r",
        "Proton Shift Range is: <b>  1.00 PPM -   2.00 PPM</b>\r",  // proton shifts to two decimals
        "\r",
        "Number of Hits:        4\r",
        "Minimum PPM of Hits:   1.00\r",
        "Maximum PPM of Hits:   2.00\r",
        "\r",
        "SHIFT    MOLECULAR FORMULA         REF #  NAME                                     PATTERN\r",
    };
    ASSERT_EQ(lines.size(), heading.size() + 4);
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + heading.size()), heading);

    // Form A: shift 0-5, formula from 9, reference right-aligned in 31-37, name from 42, key from 83.
    const std::string& named = lines[8];
    EXPECT_EQ(named.substr(0, 6), "  1.00");
    EXPECT_EQ(named.substr(6, 3 + 3 + 2), "   CH4  ");
    EXPECT_EQ(named.substr(9 + 3, 31 - 12), std::string(19, ' '));
    EXPECT_EQ(named.substr(31, 7), "      2");
    EXPECT_EQ(named.substr(38, 4 + 7), "    methane");
    EXPECT_EQ(named.substr(49, 34), std::string(34, ' '));
    EXPECT_EQ(named.substr(83), "1-B\r");
    // Only in the user names table, and without a name there.
    EXPECT_EQ(lines[10], "  1.50   C2H6" + std::string(2 + 16 + 6, ' ') + "4    No Name" +
                             std::string(33, ' ') + " 1-D\r");
    // A row that holds its number alone.
    EXPECT_EQ(lines[9], "  2.00   No Formula" + std::string(2 + 10 + 6, ' ') + "3    No Name" +
                            std::string(33, ' ') + " 1-C\r");
    // Form B: in neither names table.
    EXPECT_EQ(lines[11], "  1.75     5" + std::string(26 + 40, ' ') + " 1-E\r");

    ASSERT_EQ(system_requests().size(), 1u);
    EXPECT_EQ(system_requests()[0].kind, "start");
    EXPECT_EQ(system_requests()[0].detail, std::string(BROWSER) + " " + path("data/!hits.htm"));
    EXPECT_TRUE(services().box_texts().empty());
}

// A user who may not write the program folder has a data folder of their own, seeded with the
// shipped tables: a table is read from there first (a row the user added is found), from the
// program's data folder when the user's folder lacks it, and the report goes to the user's folder,
// written with or without a separator at its end.
TEST_F(ShiftReport, TheUsersDataFolderIsReadFirstAndTakesTheReport) {
    const fs::path own = dir() / "home" / "kavo" / "DATA";
    fs::create_directories(own);
    kavo_test::write_file_bytes(own / "!myhppm.txt",
                                "MyProtonShiftTable\n1-D\t1.5\t4\n1-E\t1.75\t5\n1-F\t1.8\t6\n");
    for (const std::string& folder : {own.string(), own.string() + "/"}) {
        SCOPED_TRACE(folder);
        std::snprintf(data_dir, PATH_SIZE, "%s", folder.c_str());
        fs::remove(own / "!hits.htm");
        EXPECT_TRUE(type_line("JJH R 1.7-1.9").ok());
        // The shipped row and the one the user added.
        ASSERT_EQ(hit_list.size(), 2u);
        EXPECT_EQ(hit_list[0].reference, "5");
        EXPECT_EQ(hit_list[1].reference, "6");
        EXPECT_TRUE(fs::exists(own / "!hits.htm"));
        EXPECT_FALSE(fs::exists(dir() / "data" / "!hits.htm"));
        EXPECT_NE(kavo_test::read_file_bytes(own / "!hits.htm").find("1-F"), std::string::npos);
        EXPECT_EQ(system_requests().back().detail, std::string(BROWSER) + " " + (own / "!hits.htm").string());
    }
    // Without the user's copy the program's table is read.
    fs::remove(own / "!myhppm.txt");
    EXPECT_TRUE(type_line("JJH R 1.7-1.9").ok());
    ASSERT_EQ(hit_list.size(), 1u);
    EXPECT_EQ(hit_list[0].reference, "5");
    EXPECT_TRUE(services().box_texts().empty());
}

// The site adds rows to its tables after a user's copy was made: a search reads the user's copy,
// then the rows of the site's copy that the user's lacks, so that a shipped row is found once, the
// user's own row and the site's new one each once, and the report names the site's new reference.
TEST_F(ShiftReport, TheSitesNewRowsReachAUserWhoHoldsACopy) {
    const fs::path own = dir() / "home" / "kavo" / "DATA";
    fs::create_directories(own);
    kavo_test::write_file_bytes(own / "!myhppm.txt",
                                "MyProtonShiftTable\n1-D\t1.5\t4\n1-E\t1.75\t5\n1-F\t1.8\t6\n");
    kavo_test::write_file_bytes(own / "!myhnames.txt", "MyProtonNamesTable\n4 C2H6\n6 C4H10\tbutane\n");
    write_table("!myhppm.txt", "MyProtonShiftTable\n1-D\t1.5\t4\n1-E\t1.75\t5\n1-G\t1.85\t7\n");
    write_table("!myhnames.txt", "MyProtonNamesTable\n4 C2H6\n7 C3H8\tpropane\n6 XX\tnot the user's\n");
    std::snprintf(data_dir, PATH_SIZE, "%s", own.c_str());
    EXPECT_TRUE(type_line("JJH R 1.7-1.9").ok());
    std::vector<std::string> references;
    for (const shift_hit& hit : hit_list) references.push_back(hit.reference);
    EXPECT_EQ(references, (std::vector<std::string>{"5", "6", "7"}));
    const std::string report = kavo_test::read_file_bytes(own / "!hits.htm");
    EXPECT_NE(report.find("propane"), std::string::npos) << report;
    EXPECT_NE(report.find("butane"), std::string::npos) << report;
    EXPECT_EQ(report.find("not the user's"), std::string::npos) << report;
    EXPECT_TRUE(type_line("JJH N propane").ok());
    ASSERT_EQ(hit_list.size(), 1u);
    EXPECT_EQ(hit_list[0].reference, "7");

    // Where the user's data folder is the program's own, its one table is read once.
    std::snprintf(data_dir, PATH_SIZE, "%s/data/", dir().c_str());
    EXPECT_TRUE(type_line("JJH R 1.7-1.9").ok());
    references.clear();
    for (const shift_hit& hit : hit_list) references.push_back(hit.reference);
    EXPECT_EQ(references, (std::vector<std::string>{"5", "7"}));
    EXPECT_TRUE(services().box_texts().empty());
}

// A shift is shown as its table gives it: to the nucleus's decimals at least, and to as many more
// as the table's value has, so that no hit of a range reads as a shift outside it.
TEST_F(ShiftReport, ShiftsAreShownAsTheTableGivesThem) {
    write_table("!cppm.txt",
                "KAVOCarbonShiftTable\n1-A\t99.99\t1\n1-B\t12.345\t2\n1-C\t77.0\t3\n1-A\t99.99\t4\n");
    write_table("!mycppm.txt", "MyCarbonShiftTable\n");
    write_table("!cnames.txt", "KAVOCarbonNamesTable\n1 CH4\tmethane\n");
    write_table("!mycnames.txt", "MyCarbonNamesTable\n");
    EXPECT_TRUE(type_line("JJC R 10-99.99").ok());
    const std::string report = kavo_test::read_file_bytes(dir() / "data" / "!hits.htm");
    for (const char* shown : {" 99.99   CH4", "12.345     2", "77.0     3", "Maximum PPM of Hits:  99.99",
                              "Shift Range is: <b>  10.0 PPM -  99.99 PPM</b>"})
        EXPECT_NE(report.find(shown), std::string::npos) << shown << "\n" << report;
    EXPECT_EQ(report.find("100.0"), std::string::npos) << report;
    // A pattern's report: the mean of its hits lies between the least and the most, as they are shown.
    EXPECT_TRUE(type_line("JJC P 1-A").ok());
    const std::string pattern = kavo_test::read_file_bytes(dir() / "data" / "!hits.htm");
    for (const char* shown :
         {"Averge PPM of Hits:  99.99", "Minimum PPM of Hits:  99.99", "Maximum PPM of Hits:  99.99"})
        EXPECT_NE(pattern.find(shown), std::string::npos) << shown << "\n" << pattern;
    EXPECT_EQ(pattern.find("100.0"), std::string::npos) << pattern;
}

TEST_F(ShiftReport, EachKindHasItsOwnHeadingAndColumns) {
    const struct {
        const char* line;
        std::vector<std::string> lines;
    } cases[] = {
        {"JJH # 2",
         {"<big><big><b>Proton Reference # Report</b></big></big>\r", "Reference # is: <b>2</b>\r",
          "Number of Hits:     1\r", "\r",
          "  1.00   CH4" + std::string(2 + 17 + 6, ' ') + "2    methane" + std::string(33, ' ') + " 1-B\r"}},
        {"JJH N meth",
         {"<big><big><b>Proton Name Sub-String Search Report</b></big></big>\r", "Number of Hits:        1\r",
          "\r", "MOLECULAR FORMULA         REF #  NAME\r",
          "CH4" + std::string(17 + 2 + 6, ' ') + "2    methane" + std::string(33, ' ') + "\r"}},
        {"JJH P 1-A",
         {"<big><big><b>Proton Pattern Report</b></big></big>\r", "Pattern searched is: <b>1-A</b>\r", "\r",
          "Number of Hits:        1\r", "Averge PPM of Hits:   0.50\r", "Minimum PPM of Hits:   0.50\r",
          "Maximum PPM of Hits:   0.50\r", "\r",
          "SHIFT    MOLECULAR FORMULA         REF #  NAME                                     PATTERN\r",
          "  0.50     1" + std::string(26 + 40, ' ') + " 1-A\r"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_TRUE(type_line(c.line).ok());
        EXPECT_EQ(listing(), c.lines);
    }
    EXPECT_NE(report().find("<title>Proton Pattern Report</title>"), std::string::npos);
    // The name columns of a name report: formula from 0, reference in 22-28, name from 33.
    EXPECT_TRUE(type_line("JJH N meth").ok());
    const std::string line = listing().back();
    EXPECT_EQ(line.substr(22, 7), "      2");
    EXPECT_EQ(line.substr(33, 7), "methane");
}

// A name hit is a row of a names table: its own formula and name stand in the report, also when the
// program's names table is not there and the row is the user's.
TEST_F(ShiftReport, ANameHitShowsTheRowItWasFoundIn) {
    fs::remove(dir() / "data" / "!hnames.enc");
    write_table("!myhnames.txt", "MyProtonNamesTable\n7 C2H6O\tethanol\n2 XX\tnot the first\n");
    EXPECT_TRUE(type_line("JJH N ethan").ok());
    EXPECT_EQ(listing().back(),
              "C2H6O" + std::string(2 + 15 + 6, ' ') + "7    ethanol" + std::string(33, ' ') + "\r");
    EXPECT_TRUE(type_line("JJH N first").ok());
    EXPECT_EQ(listing().back(),
              "XX" + std::string(2 + 18 + 6, ' ') + "2    not the first" + std::string(27, ' ') + "\r");
}

TEST_F(ShiftReport, WithoutAUsableNamesTableTheHitsCarryTheirReferences) {
    // No names table: the short header and form C, whatever the user names table holds.
    fs::remove(dir() / "data" / "!hnames.enc");
    EXPECT_TRUE(type_line("JJH R 0-1").ok());
    const std::vector<std::string> short_form = listing();
    ASSERT_GE(short_form.size(), 3u);
    EXPECT_EQ(
        std::vector<std::string>(short_form.end() - 3, short_form.end()),
        (std::vector<std::string>{"SHIFT      REFERENCE\r", "  0.50     1" + std::string(26, ' ') + " 1-A\r",
                                  "  1.00     2" + std::string(26, ' ') + " 1-B\r"}));
    EXPECT_TRUE(services().box_texts().empty());

    // A names table with another key word: said once, and every hit in form B.
    write_table("!hnames.enc", "KAVOCarbonNamesTable\n2 CH4\tmethane\n");
    EXPECT_TRUE(type_line("JJH R 0-1").ok());
    EXPECT_EQ(services().box_texts(), std::vector<std::string>{"Wrong key word in !hnames.enc"});
    EXPECT_EQ(listing().back(), "  1.00     2" + std::string(26 + 40, ' ') + " 1-B\r");

    // A user names table with another key word leaves the names table in use.
    services().boxes.clear();
    write_table("!hnames.enc", "kavoprotonnamestable\n2 CH4\tmethane\n");
    write_table("!myhnames.txt", "MyCarbonNamesTable\n1 H2\thydrogen\n");
    EXPECT_TRUE(type_line("JJH R 0-1").ok());
    EXPECT_EQ(services().box_texts(), std::vector<std::string>{"Wrong key word in !myhnames.txt"});
    const std::vector<std::string> lines = listing();
    EXPECT_EQ(lines[lines.size() - 2], "  0.50     1" + std::string(26 + 40, ' ') + " 1-A\r");
    EXPECT_EQ(lines.back().substr(42, 7), "methane");
}

TEST_F(ShiftReport, ABrowserThatCannotStartIsNamedAndNoneWritesNothing) {
    // In the window the browser is looked for (one that cannot start is never started).
    set_system_requests_recorded_only(false);
    std::snprintf(browser_path, PATH_SIZE, "%s", "/nowhere/browser --new-window");
    EXPECT_TRUE(type_line("JJH # 2").ok());
    const std::string command_line = "/nowhere/browser --new-window " + path("data/!hits.htm");
    EXPECT_EQ(services().box_texts(), std::vector<std::string>{"Specified path Not Found\n" + command_line});
    EXPECT_NE(report().find("methane"), std::string::npos) << "the report stays written";
    services().boxes.clear();

    std::snprintf(browser_path, PATH_SIZE, "%s", "no-such-browser-anywhere");
    EXPECT_TRUE(type_line("JJH # 2").ok());
    EXPECT_EQ(services().box_texts(),
              std::vector<std::string>{"Specified file Not Found\nno-such-browser-anywhere " +
                                       path("data/!hits.htm")});
    services().boxes.clear();

    // A headless run has nobody to look at a browser: none is looked for or started, no error is
    // said, and stderr names the report, which is written.
    set_system_requests_recorded_only(true);
    fs::remove(dir() / "data" / "!hits.htm");
    testing::internal::CaptureStderr();
    EXPECT_TRUE(type_line("JJH # 2").ok());
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "kavo: search report written, not shown: " + path("data/!hits.htm") + "\n");
    EXPECT_TRUE(services().box_texts().empty());
    EXPECT_NE(report().find("methane"), std::string::npos);
    ASSERT_EQ(system_requests().size(), 1u);
    EXPECT_EQ(system_requests()[0].detail, "no-such-browser-anywhere " + path("data/!hits.htm"));
    clear_system_requests();

    // NONE: nothing written, nothing started, the last page kept.
    std::snprintf(browser_path, PATH_SIZE, "%s", "NONE");
    const std::string before = report();
    EXPECT_TRUE(type_line("JJH R 0-3").ok());
    EXPECT_EQ(report(), before);
    EXPECT_TRUE(system_requests().empty());
    EXPECT_TRUE(services().box_texts().empty());
    EXPECT_EQ(hit_list.size(), 5u);

    // A report that cannot be written fails the search, naming the file; no browser starts.
    std::snprintf(browser_path, PATH_SIZE, "%s", BROWSER);
    fs::remove(dir() / "data" / "!hits.htm");
    fs::create_directory(dir() / "data" / "!hits.htm");
    const outcome searched = type_line("JJH R 0-3");
    EXPECT_EQ(searched.end(), ending::failed);
    EXPECT_NE(
        searched.reason().find("The search report " + path("data/!hits.htm") + " could not be written: "),
        std::string::npos)
        << searched.reason();
    EXPECT_TRUE(system_requests().empty());
    EXPECT_TRUE(services().box_texts().empty());
}

TEST_F(ShiftReport, LaunchFailuresAreNamed) {
    const struct {
        int result;
        const char* message;  // null: none
    } cases[] = {
        {LAUNCH_OK, nullptr},
        {32, nullptr},
        {0, "Out of memory or resources"},
        {LAUNCH_NOT_FOUND, "Specified file Not Found\nthe line"},
        {LAUNCH_PATH_NOT_FOUND, "Specified path Not Found\nthe line"},
        {LAUNCH_NOT_EXECUTABLE, "Invalid or corrupt EXE\nthe line"},
        {5, "UnSpecified error in WinExec call"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.result);
        services().boxes.clear();
        report_WinExec_error(c.result, "the line");
        EXPECT_EQ(services().box_texts(),
                  c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{});
    }
}

}  // namespace
