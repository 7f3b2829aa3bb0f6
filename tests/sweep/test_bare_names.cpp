// A file name without a folder, on every command word that names a file (the words whose further
// words in docs/manual/words.txt hold a "<... file ...>" value), is the data folder's file, as the
// manual's batch page says, whatever the current folder is: each word's described uses run with
// their "./" taken off, in a batch macro whose current folder is an empty folder elsewhere. The
// run works, leaves the current folder empty, and the names it typed are files of the data folder
// (RU's macros: of the macro folder).
#include <gtest/gtest.h>
#include <strings.h>

#include <cctype>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "described_words.h"
#include "support/command_sweep.h"
#include "words_description.h"

namespace {

namespace fs = std::filesystem;
using kavo_test::sweep_data;
using words_description::word_line;

// A value of the further words ("<...>") that has the word "file" in it.
bool names_a_file(const word_line& line) {
    for (size_t at = line.further.find('<'); at != std::string::npos; at = line.further.find('<', at + 1)) {
        const size_t end = line.further.find('>', at);
        if (end == std::string::npos) break;
        for (const std::string& w : words_description::split(line.further.substr(at + 1, end - at - 1), " "))
            if (w == "file") return true;
    }
    return false;
}

// A baseline template of the spectrum's points: eight segments, every other one chosen.
std::string baseline_template() {
    const int n = kavo_test::SWEEP_POINTS_1D, width = n / 8;
    std::string text = "FB_Mask\r\nPoints = " + std::to_string(n) + "\r\nFull_Display\r\nSegments = 8\r\n";
    for (int i = 0; i < 8; ++i)
        text += std::to_string(i % 2 == 0 ? 1 : 0) + ", " + std::to_string(i * width) + ", " +
                std::to_string(i * width + width - 1) + "\r\n";
    return text;
}

// Uses for the words whose described uses name no file of their own (or cannot run without one
// of the user's), with the files they need beside the data set.
struct own_use {
    const char* word;
    const char* set;
    std::vector<std::string> lines;
    std::vector<std::pair<std::string, std::string>> files;
};
const std::vector<own_use>& own_uses() {
    static const std::vector<own_use> uses = {
        {"cmdlog", "fid", {"cmdlog on", "SA logged.dat", "cmdlog logged.dat"}, {}},
        {"FX", "spectrum", {"FX base.tpl"}, {{"base.tpl", baseline_template()}}},
        {"histogram",
         "spectrum",
         {"histogram hist.tpl hist.out"},
         {{"hist.tpl", "Histogram_Template\r\nDescriptor_Size 10\r\n"}}},
        {"Projection", "2d", {"Projection -1 -on set.dat"}, {}},
    };
    return uses;
}

// The folder a word's bare names belong to, below the program folder.
std::string folder_of(const word_line& line) {
    for (const std::string& w : line.words)
        if (strcasecmp(w.c_str(), "RU") == 0) return "MAC";
    return "DATA";
}

std::vector<std::string> words_of(const std::string& line) {
    std::vector<std::string> words;
    for (const std::string& w : words_description::split(line, " "))
        if (!w.empty()) words.push_back(w);
    return words;
}

// A use with every word's "./" taken off.
std::string without_current_folder(const std::string& line) {
    std::string bare;
    for (const std::string& w : words_of(line))
        bare += (bare.empty() ? "" : " ") + (w.rfind("./", 0) == 0 ? w.substr(2) : w);
    return bare;
}

// A word of a use that names a file: a name with an extension ("set.dat", "use.mac").
bool looks_like_file(const std::string& word) {
    const size_t dot = word.rfind('.');
    if (dot == 0 || dot == std::string::npos || dot + 1 == word.size()) return false;
    const auto name_char = [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || std::strchr("_!$-", c);
    };
    for (size_t k = 0; k < dot; ++k)
        if (!name_char(word[k])) return false;
    if (!std::isalpha(static_cast<unsigned char>(word[dot + 1]))) return false;
    for (size_t k = dot + 1; k < word.size(); ++k)
        if (!std::isalnum(static_cast<unsigned char>(word[k]))) return false;
    return true;
}

struct bare_case {
    std::string word;
    std::string folder;  // "DATA" or "MAC"
    sweep_data data = sweep_data::fid;
    std::vector<std::string> lines;
    std::vector<std::pair<std::string, std::string>> files;
};

// Every file-naming word's cases: its described uses (or the test's own), bare.
std::vector<bare_case> bare_cases() {
    std::vector<bare_case> cases;
    for (const word_line& line : kavo_test::described_words().lines) {
        if (!names_a_file(line)) continue;
        const own_use* own = nullptr;
        for (const own_use& u : own_uses())
            for (const std::string& w : line.words)
                if (strcasecmp(w.c_str(), u.word) == 0) own = &u;
        if (own) {
            cases.push_back({line.words[0], folder_of(line), kavo_test::described_data(own->set), own->lines,
                             own->files});
            continue;
        }
        bool any = false;
        for (const words_description::use& u : line.uses) {
            bare_case c{line.words[0], folder_of(line), kavo_test::described_data(u.set), {}, {}};
            bool file_named = false;
            for (const std::string& l : words_description::split(u.line, " && ")) {
                c.lines.push_back(without_current_folder(l));
                const std::vector<std::string> words = words_of(c.lines.back());
                for (size_t i = 1; i < words.size(); ++i)
                    file_named = file_named || looks_like_file(words[i]);
            }
            if (!file_named) continue;
            cases.push_back(c);
            any = true;
        }
        // A word without a use that names a file stays in the list with nothing to run, which the
        // test reports.
        if (!any) cases.push_back({line.words[0], folder_of(line), sweep_data::fid, {}, {}});
    }
    return cases;
}

void PrintTo(const bare_case& c, std::ostream* out) {
    *out << c.word << ": " << ::testing::PrintToString(c.lines);
}

class BareNames : public kavo_test::CommandSweep, public ::testing::WithParamInterface<bare_case> {
   protected:
    // Runs the lines after "GA set.dat" in a batch macro, the data set and the files in the data
    // folder (the macro and configuration file of the described uses too) and the current folder
    // an empty one elsewhere.
    kavo_test::sweep_run run_bare(const bare_case& c) {
        std::error_code ignored;
        fs::current_path(dir(), ignored);
        for (const char* folder : {"DATA", "MAC"}) {
            fs::remove_all(path(folder), ignored);
            fs::create_directories(path(folder));
        }
        fs::remove_all(work(), ignored);
        fs::create_directories(work());
        kavo_test::write_file_bytes(path("DATA/set.dat"), kavo_test::sweep_data_bytes(c.data));
        kavo_test::write_file_bytes(path(c.folder + "/use.mac"), "KAVOMACRO\nIV,\n");
        kavo_test::write_file_bytes(path("DATA/use.ini"), "NO_FILE_OVERWRITE=FALSE\n");
        for (const auto& [name, bytes] : c.files) kavo_test::write_file_bytes(path("DATA/" + name), bytes);
        const std::string macro = path("bare.mac");
        std::string text = "KAVOMACRO\nSET TWO_LETTERED_COMMANDS OFF\nGA set.dat,\n";
        for (const std::string& l : c.lines) text += l + ",\n";
        kavo_test::write_file_bytes(macro, text);
        fs::current_path(work());
        kavo_test::reset_program_state();
        headless::echo_unscripted_boxes(false);
        set_executable_path_override(path("Release/kavo").c_str());
        kavo_test::sweep_run run;
        run.exit_code = WinMain(("-m " + macro).c_str(), 1);
        run.said = headless::reported_lines();
        fs::current_path(dir(), ignored);
        return run;
    }
};

TEST(BareNameWords, AreFoundInTheDescription) {
    std::set<std::string> words;
    for (const bare_case& c : bare_cases()) words.insert(c.word);
    // The readers, writers and coders the manual's batch page speaks of are among them.
    for (const char* w : {"GA", "SA", "BASE64", "uuencode", "LC", "NF", "COMPARE", "SEE", "RU", "IM"})
        EXPECT_TRUE(words.count(w)) << w;
}

TEST_P(BareNames, AreTheDataFoldersFiles) {
    const bare_case& c = GetParam();
    ASSERT_FALSE(c.lines.empty()) << c.word << " names a file but has no use to run: give it one";
    const kavo_test::sweep_run run = run_bare(c);
    EXPECT_EQ(run.exit_code, 0) << ::testing::PrintToString(run.said);
    EXPECT_TRUE(fs::is_empty(work())) << "written in the current folder";
    // Every name typed is a file of the word's folder.
    for (const std::string& l : c.lines) {
        const std::vector<std::string> words = words_of(l);
        for (size_t i = 1; i < words.size(); ++i)
            if (looks_like_file(words[i])) {
                EXPECT_TRUE(fs::is_regular_file(path(c.folder + "/" + words[i])))
                    << words[i] << " is not in " << c.folder;
            }
    }
}

// The statements that name a file take a bare name as the command words do: SET EXPORTFILE's file
// is the data folder's, and DO DELETEFILE deletes the data folder's files (the statements' own
// table is walked in Statements.BareFileNamesOfStatementsLieWhereTheCommandWordsPutThem).
TEST_F(BareNames, StatementsNameTheDataFoldersFiles) {
    const bare_case c{"SET EXPORTFILE",
                      "DATA",
                      sweep_data::fid,
                      {"SET EXPORTFILE e1.txt", "E1", "DO DELETEFILE zz*.tmp"},
                      {{"zz1.tmp", "x"}, {"zz2.tmp", "x"}}};
    const kavo_test::sweep_run run = run_bare(c);
    EXPECT_EQ(run.exit_code, 0) << ::testing::PrintToString(run.said);
    EXPECT_TRUE(fs::is_empty(work())) << "written in the current folder";
    EXPECT_TRUE(fs::is_regular_file(path("DATA/e1.txt")));
    EXPECT_FALSE(fs::exists(path("DATA/zz1.tmp")) || fs::exists(path("DATA/zz2.tmp")));
}

std::string case_name(const ::testing::TestParamInfo<bare_case>& info) {
    std::string name;
    for (char ch : info.param.word) name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
    return name + "_" + std::to_string(info.index);
}

INSTANTIATE_TEST_SUITE_P(FileWords, BareNames, ::testing::ValuesIn(bare_cases()), case_name);

}  // namespace
