// The user shift tables that ship in the program's data folder, searched in a batch run as a fresh
// installation has them (no main tables): each search finds its compound in the user tables, and
// the report names it from the user names table.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <tuple>

#include "simulation/shift_search.h"
#include "support/child_process.h"

namespace {

namespace fs = std::filesystem;

const char* const SHIPPED[] = {"!mycppm.txt", "!mycnames.txt", "!myhppm.txt", "!myhnames.txt"};

std::string file_text(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// One batch run of the built program (which reads the tables its build put beside it) on a macro
// of one search: its exit status and its stderr.
struct batch_run {
    int status = -1;
    std::string errors;
};
batch_run run_search(const fs::path& folder, const std::string& search) {
    const fs::path macro = folder / "search.mac", errors = folder / "stderr.txt";
    std::ofstream(macro, std::ios::binary) << "KAVOMACRO\r\nSET TWO_LETTERED_COMMANDS OFF\r\n"
                                           << search << ",\r\n";
    // A PATH without any program: a run that looked for a viewer of the report would not find one.
    kavo_test::child_environment environment(
        {{"QT_QPA_PLATFORM", "offscreen"}, {"TMPDIR", folder.string()}, {"PATH", folder.string()}});
    batch_run run;
    // A program that never ends its loop is ended after two minutes.
    run.status = kavo_test::run_child(
        {KAVO_PROGRAM, {"kavo", "-m", macro.string()}, "", errors.string(), "", 120}, environment);
    if (run.status >= 128) run.status = -1;
    run.errors = file_text(errors);
    return run;
}

// A fresh installation has no main tables: the searches say so and go on to the user tables the
// build ships, where each finds its compound, whose reference number the report lists.
TEST(ShippedTables, BatchSearchesOfAFreshInstallationFindTheirCompound) {
    const fs::path data = fs::path(KAVO_PROGRAM).parent_path() / "DATA";
    for (const char* name : SHIPPED)
        ASSERT_TRUE(fs::exists(data / name)) << "the build puts " << name << " in " << data;
    const fs::path folder = fs::temp_directory_path() / ("kavo-tables-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    const struct {
        const char* search;
        const char* compound;  // its reference number, listed in the report
    } cases[] = {
        {"JJC R 77.4", "U05"},     // chloroform
        {"JJC R 206-208", "U01"},  // acetone's carbonyl
        {"JJ P 9-OAA", "U01"},     // the same by the pattern code the program builds
        // The program's codes of the carbonyls of ethyl acetate and cyclohexanone, of toluene's
        // carbon that carries the methyl and of the CH beside it.
        {"JJC P 9-OAO", "U13"},
        {"JJC P (9)-O(B)(B)", "U27"},
        {"JJC P (5)-A(C)(C)", "U20"},
        {"JJC P (5)-(C)(D)", "U20"},
        {"JJH R 7.26", "U05"},      // chloroform's proton
        {"JJH R 2.6-2.65", "U10"},  // dimethyl sulfoxide
        {"JJC N toluene", "U20"},   // by name, from the user names table
        {"JJC # U20", "U20"},       // every carbon of toluene
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.search);
        fs::remove(data / "!hits.htm");
        const batch_run run = run_search(folder, c.search);
        EXPECT_EQ(run.status, 0) << run.errors;
        // Nobody looks at a viewer in a batch run: none is looked for, and stderr names the report.
        EXPECT_NE(run.errors.find("kavo: search report written, not shown: " + (data / "!hits.htm").string()),
                  std::string::npos)
            << run.errors;
        EXPECT_EQ(run.errors.find("Not Found"), std::string::npos) << run.errors;
        const std::string report = file_text(data / "!hits.htm");
        EXPECT_NE(report.find(c.compound), std::string::npos) << report;
    }
    fs::remove(data / "!hits.htm");
    fs::remove_all(folder);
}

// The last file opened moves the folder of bare names, not the user's tables: after GA of a file in
// another folder a search still reads the tables of the user's data folder (DATADIR, a folder of
// the test's own) and writes its report there.
TEST(ShippedTables, ASearchAfterAFileFromElsewhereUsesTheDataFolder) {
    const fs::path data = fs::path(KAVO_PROGRAM).parent_path() / "DATA";
    const fs::path folder = fs::temp_directory_path() / ("kavo-elsewhere-" + std::to_string(::getpid()));
    const fs::path own = folder / "mine", elsewhere = folder / "elsewhere";
    fs::create_directories(own);
    fs::create_directories(elsewhere);
    for (const char* name : SHIPPED)
        fs::copy_file(data / name, own / name, fs::copy_options::overwrite_existing);
    fs::copy_file(data / "example.fid", elsewhere / "ex.fid", fs::copy_options::overwrite_existing);
    std::ofstream(folder / "mine.ini", std::ios::binary) << "DATADIR=" << own.string() << "/\n";
    const fs::path macro = folder / "search.mac", errors = folder / "stderr.txt";
    std::ofstream(macro, std::ios::binary) << "KAVOMACRO\r\nSET TWO_LETTERED_COMMANDS OFF\r\nGA "
                                           << (elsewhere / "ex.fid").string() << ",\r\nJJC R 77.4,\r\n";
    kavo_test::child_environment environment(
        {{"QT_QPA_PLATFORM", "offscreen"}, {"TMPDIR", folder.string()}, {"PATH", folder.string()}});
    int status = kavo_test::run_child({KAVO_PROGRAM,
                                       {"kavo", "-i", (folder / "mine.ini").string(), "-m", macro.string()},
                                       "",
                                       errors.string(),
                                       "",
                                       120},
                                      environment);
    const std::string said = file_text(errors);
    EXPECT_EQ(status, 0) << said;
    EXPECT_NE(said.find("kavo: search report written, not shown: " + (own / "!hits.htm").string()),
              std::string::npos)
        << said;
    EXPECT_NE(file_text(own / "!hits.htm").find("U05"), std::string::npos);
    EXPECT_FALSE(fs::exists(elsewhere / "!hits.htm")) << "the report went to the folder of the last file";
    fs::remove_all(folder);
}

// Every row of the shift tables names a compound of its names table, every carbon row's key is a
// pattern code the pattern search reads, and no line is longer than the reader's line.
TEST(ShippedTableRows, EveryShiftNamesACompoundAndEveryCodeParses) {
    const fs::path data = fs::path(KAVO_SOURCE_DIR) / "DATA";
    for (const auto& [shifts, names, carbon] : {std::tuple{"!mycppm.txt", "!mycnames.txt", true},
                                                std::tuple{"!myhppm.txt", "!myhnames.txt", false}}) {
        SCOPED_TRACE(shifts);
        std::set<std::string> compounds;
        std::istringstream name_lines(file_text(data / names));
        std::string line;
        std::getline(name_lines, line);
        while (std::getline(name_lines, line))
            if (!line.empty() && line[0] != ';') compounds.insert(line.substr(0, line.find(' ')));
        EXPECT_GE(compounds.size(), 24u);
        std::istringstream rows(file_text(data / shifts));
        std::getline(rows, line);
        int n = 0;
        while (std::getline(rows, line)) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            EXPECT_LT(line.size(), 200u) << line;
            if (line.empty() || line[0] == ';') continue;
            ++n;
            const size_t tab1 = line.find('\t'), tab2 = line.find('\t', tab1 + 1);
            ASSERT_NE(tab2, std::string::npos) << line;
            EXPECT_TRUE(compounds.count(line.substr(tab2 + 1))) << line;
            parsed_pattern p;
            if (carbon) {
                EXPECT_TRUE(parse_pattern(line.substr(0, tab1).c_str(), p)) << line;
            }
        }
        EXPECT_GE(n, static_cast<int>(compounds.size()));
    }
}

}  // namespace
