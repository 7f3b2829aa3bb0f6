// The command reference as a user meets it: every example the built page (commands.html) shows is
// run exactly as it stands there, its preparing lines first, in a batch macro on real data sets (the
// demo's FID as the program writes a native file by default, a spectrum made from it, a raw Bruker
// 2D set as IM reads it), each put in the data folder as set.dat while the run works in a folder of
// its own. The manual's description of the words (docs/manual/words.txt), which the page is made
// from, is read without problems, and a word too many after a word is refused (exit status 1 with a
// reason): after a word that takes none with "<word>: one word too many", after the first use of a
// word that takes some with a reason of its own. A word whose last value runs to the end of the line
// has no word too many; a line marked "not run" says why no headless batch run can show its uses.
#include <gtest/gtest.h>
#include <strings.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "described_words.h"
#include "shell/command_table.h"
#include "support/command_sweep.h"
#include "support/raw_2d_sets.h"
#include "words_description.h"

namespace {

namespace fs = std::filesystem;
using kavo_test::sweep_data;
using words_description::word_line;

// ---- The page ------------------------------------------------------------------------------------

// An example as the page shows it: the row's word, the data set it names and its lines in order.
struct page_example {
    std::string word;
    sweep_data set = sweep_data::fid;
    std::vector<std::string> lines;
    std::string problem;  // what could not be read of it, else ""
};

std::string unescaped(std::string text) {
    for (const auto& [entity, ch] :
         {std::pair<std::string, std::string>{"&lt;", "<"}, {"&gt;", ">"}, {"&amp;", "&"}})
        for (size_t at; (at = text.find(entity)) != std::string::npos;) text.replace(at, entity.size(), ch);
    return text;
}

// One example's text between its span's tags: "[on a spectrum: |on a 2D set: ]<code>line</code>[ then
// <code>line</code>...]", nothing else.
page_example read_example(const std::string& word, std::string text) {
    page_example e{word, sweep_data::fid, {}, ""};
    for (const auto& [prefix, set] :
         {std::pair<std::string, sweep_data>{"on a spectrum: ", sweep_data::spectrum},
          {"on a 2D set: ", sweep_data::set_2d}})
        if (text.rfind(prefix, 0) == 0) {
            e.set = set;
            text.erase(0, prefix.size());
        }
    for (size_t at = 0; at < text.size();) {
        if (!e.lines.empty()) {
            if (text.compare(at, 6, " then ") != 0) {
                e.problem = "text between two lines that is not \" then \": " + text.substr(at);
                return e;
            }
            at += 6;
        }
        const size_t end = text.find("</code>", at);
        if (text.compare(at, 6, "<code>") != 0 || end == std::string::npos) {
            e.problem = "not a line in <code>: " + text.substr(at);
            return e;
        }
        e.lines.push_back(unescaped(text.substr(at + 6, end - at - 6)));
        at = end + 7;
    }
    if (e.lines.empty()) e.problem = "an example without a line";
    return e;
}

const std::vector<page_example>& page_examples() {
    static const std::vector<page_example> all = [] {
        std::vector<page_example> found;
        const std::string page = kavo_test::read_file_bytes(KAVO_MANUAL_DIR "/commands.html");
        const std::string row_start = "<tr id=\"w-", use_start = "<span class=\"use\">";
        for (size_t row = page.find(row_start); row != std::string::npos;
             row = page.find(row_start, row + 1)) {
            const size_t id_end = page.find('"', row + row_start.size());
            const std::string word = page.substr(row + row_start.size(), id_end - row - row_start.size());
            const size_t row_end = page.find("</tr>", row);
            for (size_t use = page.find(use_start, row); use < row_end; use = page.find(use_start, use + 1)) {
                const size_t text = use + use_start.size();
                found.push_back(read_example(word, page.substr(text, page.find("</span>", text) - text)));
            }
        }
        return found;
    }();
    return all;
}

// ---- The data sets -------------------------------------------------------------------------------

// Runs batch macros as CommandSweep does, but from the data folder: the set of the run's kind is
// DATA/set.dat, the configuration file DATA/use.ini, the macro MAC/use.mac, and the run works in
// the folder work/, which holds nothing.
class RealSetRuns : public kavo_test::CommandSweep {
   protected:
    void SetUp() override { kavo_test::CommandSweep::SetUp(); }

    fs::path data_folder() const { return dir() / "DATA"; }

    // The data folder as each run finds it: the shift tables (one row each, which the described
    // patterns do not match), the configuration file and the data set of kind `d`; the macro
    // folder with its macro; an empty working folder, current.
    void fresh_folders(const std::string& set_bytes) {
        std::error_code ignored;
        fs::current_path(dir(), ignored);
        for (const fs::path& folder : {data_folder(), dir() / "MAC", work()}) {
            fs::remove_all(folder, ignored);
            fs::create_directories(folder);
        }
        const struct {
            const char* name;
            const char* keyword;
        } tables[] = {{"!cppm.txt", "KAVOCarbonShiftTable"},
                      {"!mycppm.txt", "MyCarbonShiftTable"},
                      {"!hppm.enc", "KAVOProtonShiftTable"},
                      {"!myhppm.txt", "MyProtonShiftTable"}};
        for (const auto& t : tables)
            kavo_test::write_file_bytes((data_folder() / t.name).string(),
                                        std::string(t.keyword) + "\nCH2\t30.0\t1\n");
        kavo_test::write_file_bytes((data_folder() / "use.ini").string(), "NO_FILE_OVERWRITE=FALSE\n");
        kavo_test::write_file_bytes((dir() / "MAC/use.mac").string(), "KAVOMACRO\nIV,\n");
        if (!set_bytes.empty()) kavo_test::write_file_bytes((data_folder() / "set.dat").string(), set_bytes);
        fs::current_path(work());
    }

    // One batch run of `lines` after "GA set.dat" (none when `open` is false).
    kavo_test::sweep_run run(const std::string& set_bytes, const std::vector<std::string>& lines,
                             bool open = true) {
        std::error_code ignored;
        fresh_folders(set_bytes);
        const std::string macro = path("sweep.mac");
        std::string text = "KAVOMACRO\nSET TWO_LETTERED_COMMANDS OFF\n";
        if (open) text += "GA set.dat,\n";
        for (const std::string& l : lines) text += l + ",\n";
        kavo_test::write_file_bytes(macro, text);
        kavo_test::reset_program_state();
        headless::echo_unscripted_boxes(false);
        set_executable_path_override(path("Release/kavo").c_str());
        kavo_test::sweep_run r;
        r.exit_code = WinMain(("-m " + macro).c_str(), 1);
        r.said = headless::reported_lines();
        const std::string at = "kavo: " + macro + ":";
        for (const std::string& l : r.said)
            if (l.rfind(at, 0) == 0) {
                const size_t colon = l.find(": ", at.size());
                if (colon != std::string::npos && r.reason.empty()) r.reason = l.substr(colon + 2);
            }
        fs::current_path(dir(), ignored);
        return r;
    }

    // The bytes of the real set of kind `d`, made once: the demo's FID as the build wrote it; the
    // spectrum FT makes of it, saved; the native copy IM writes of a raw Bruker 2D set. Empty after
    // a failure, which the test reports.
    const std::string& set_bytes(sweep_data d) {
        static std::map<sweep_data, std::string> made;
        if (auto it = made.find(d); it != made.end()) return it->second;
        std::string bytes;
        const std::string fid = kavo_test::read_file_bytes(KAVO_EXAMPLE_FID);
        if (d == sweep_data::fid) {
            bytes = fid;
        } else if (d == sweep_data::spectrum) {
            const kavo_test::sweep_run r = run(fid, {"EM 1", "FT", "SA spectrum.dat"});
            EXPECT_EQ(r.exit_code, 0) << ::testing::PrintToString(r.said);
            bytes = kavo_test::read_file_bytes((data_folder() / "spectrum.dat").string());
        } else {
            const fs::path raw = kavo_test::write_raw_2d_set(
                dir() / "raw",
                kavo_test::typical_raw_set(kavo_test::raw_scheme::states, kavo_test::raw_vendor::bruker));
            // A batch run keeps an import only in the folder the configuration names for them.
            const fs::path imports = dir() / "imports";
            fs::create_directories(imports);
            kavo_test::write_file_bytes(path("KAVO.INI"),
                                        "DEFAULT_IMPORT_OUT_DIR=" + imports.string() + "\n");
            const kavo_test::sweep_run r = run("", {"IM " + raw.string()}, false);
            kavo_test::write_file_bytes(path("KAVO.INI"), "");
            EXPECT_EQ(r.exit_code, 0) << ::testing::PrintToString(r.said);
            for (const auto& entry : fs::directory_iterator(imports))
                bytes = kavo_test::read_file_bytes(entry.path().string());
        }
        return made[d] = bytes;
    }
};

// The sets are what the examples are said to run on: native files with the header SA writes by
// default (a text header), the 2D set one of several slices.
TEST_F(RealSetRuns, TheSetsAreRealNativeFiles) {
    for (const sweep_data d : kavo_test::SWEEP_DATA) {
        SCOPED_TRACE(kavo_test::sweep_data_name(d));
        const std::string& bytes = set_bytes(d);
        ASSERT_FALSE(bytes.empty());
        EXPECT_EQ(bytes.rfind("##TITLE=", 0), 0u) << "not the header SA writes by default";
        const size_t points = bytes.find("##$POINTS=");
        ASSERT_NE(points, std::string::npos);
        const int slices = std::atoi(bytes.c_str() + bytes.find(',', points) + 1);
        if (d == sweep_data::set_2d)
            EXPECT_GT(slices, 1);
        else
            EXPECT_EQ(slices, 1);
    }
}

// ---- The page's examples -------------------------------------------------------------------------

class PageExamples : public RealSetRuns, public ::testing::WithParamInterface<size_t> {};

// The page shows the uses words.txt describes, each with its data set and every line that prepares
// it, and nothing else.
TEST(ReferencePage, ShowsTheDescribedUsesWhole) {
    ASSERT_FALSE(page_examples().empty()) << "no example on " KAVO_MANUAL_DIR "/commands.html";
    const auto shown = [](sweep_data set, const std::vector<std::string>& lines) {
        std::string text = kavo_test::sweep_data_name(set);
        for (const std::string& l : lines) text += " | " + l;
        return text;
    };
    std::set<std::string> on_page, described_uses;
    for (const page_example& e : page_examples()) on_page.insert(shown(e.set, e.lines));
    for (const word_line& line : kavo_test::described_words().lines)
        for (const words_description::use& u : line.uses)
            described_uses.insert(
                shown(kavo_test::described_data(u.set), words_description::split(u.line, " && ")));
    EXPECT_EQ(on_page, described_uses);
}

TEST_P(PageExamples, RunAsShown) {
    const page_example& e = page_examples()[GetParam()];
    ASSERT_TRUE(e.problem.empty()) << e.word << ": " << e.problem;
    std::string shown;
    for (const std::string& l : e.lines) shown += (shown.empty() ? "" : " then ") + l;
    SCOPED_TRACE(shown + " on the " + kavo_test::sweep_data_name(e.set));
    const std::string& bytes = set_bytes(e.set);
    ASSERT_FALSE(bytes.empty());
    const kavo_test::sweep_run r = run(bytes, e.lines);
    EXPECT_EQ(r.exit_code, 0) << "EXAMPLE fails: " << shown << " | " << ::testing::PrintToString(r.said);
}

std::vector<size_t> example_indexes() {
    std::vector<size_t> all;
    for (size_t i = 0; i < page_examples().size(); ++i) all.push_back(i);
    return all;
}

std::string example_name(const ::testing::TestParamInfo<size_t>& info) {
    std::string name = std::to_string(info.param) + "_";
    for (char ch : page_examples()[info.param].word)
        name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Reference, PageExamples, ::testing::ValuesIn(example_indexes()), example_name);

// ---- A word too many -----------------------------------------------------------------------------

// The word a line is typed with: the first of its words that the command table knows, or a synonym
// of it in place of "IF", which a macro reads as its own statement.
std::string typed_word(const word_line& line) {
    for (const std::string& w : line.words) {
        const command_entry* entry = find_command_word(w.c_str());
        if (!entry) entry = find_command_pair(w.c_str());
        if (!entry) continue;
        if (strcasecmp(w.c_str(), "IF") != 0) return w;
        for (const char* synonym : entry->words)
            if (*synonym && strcasecmp(synonym, "IF") != 0) return synonym;
    }
    return "";
}

class DescribedUses : public RealSetRuns, public ::testing::WithParamInterface<size_t> {};

TEST(DescribedWords, AreReadWithoutProblems) {
    const words_description::description& d = kavo_test::described_words();
    ASSERT_FALSE(d.lines.empty()) << "cannot read " << KAVO_WORDS_TXT;
    EXPECT_TRUE(d.problems.empty()) << ::testing::PrintToString(d.problems);
}

TEST_P(DescribedUses, AWordTooManyIsRefused) {
    const word_line& line = kavo_test::described_words().lines[GetParam()];
    const std::string word = typed_word(line);
    ASSERT_FALSE(word.empty()) << "line " << line.line << " names no word of the command table";
    if (!line.not_run.empty()) GTEST_SKIP() << line.not_run;
    if (line.takes_rest()) return;
    // The word too many goes after the first use, or after the word when it takes none.
    std::vector<std::string> lines = {word};
    sweep_data data = sweep_data::fid;
    if (!line.uses.empty()) {
        lines = words_description::split(line.uses[0].line, " && ");
        data = kavo_test::described_data(line.uses[0].set);
    }
    lines.back() += " toomany";
    SCOPED_TRACE(lines.back());
    const std::string& bytes = set_bytes(data);
    ASSERT_FALSE(bytes.empty());
    const kavo_test::sweep_run r = run(bytes, lines);
    EXPECT_EQ(r.exit_code, 1) << "TOO MANY taken: " << lines.back();
    EXPECT_FALSE(r.reason.empty()) << "TOO MANY without a reason: " << lines.back();
    if (!line.takes_words()) {
        EXPECT_EQ(r.reason, word + ": one word too many, \"toomany\"");
    }
}

std::vector<size_t> line_indexes() {
    std::vector<size_t> all;
    for (size_t i = 0; i < kavo_test::described_words().lines.size(); ++i) all.push_back(i);
    return all;
}

std::string case_name(const ::testing::TestParamInfo<size_t>& info) {
    std::string name = "line" + std::to_string(kavo_test::described_words().lines[info.param].line) + "_";
    for (char ch : kavo_test::described_words().lines[info.param].words[0])
        name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Description, DescribedUses, ::testing::ValuesIn(line_indexes()), case_name);

}  // namespace
