// The manual's description of the command words' further words (docs/manual/words.txt) run as a
// user's batch macro would run it: every use a line gives works (exit status 0) on the data set it
// names, and a word too many after a word is refused (exit status 1 with a reason): after a word that
// takes none with "<word>: one word too many", after the first use of a word that takes some with
// a reason of its own. A word whose last value runs to the end of the line has no word too many; a
// line marked "not run" says why no headless batch run can show its uses.
#include <gtest/gtest.h>
#include <strings.h>

#include <filesystem>
#include <string>
#include <vector>

#include "shell/command_table.h"
#include "support/command_sweep.h"
#include "words_description.h"

namespace {

using kavo_test::sweep_data;
using words_description::word_line;

const words_description::description& described() {
    static const words_description::description d = [] {
        words_description::description read;
        words_description::read_description(KAVO_WORDS_TXT, read);
        return read;
    }();
    return d;
}

sweep_data data_of(const std::string& set) {
    if (set == "spectrum") return sweep_data::spectrum;
    if (set == "2d") return sweep_data::set_2d;
    return sweep_data::fid;
}

// The word a line is typed with: the first of its words that the command table knows, or a synonym
// of it in place of "IF", which a macro reads as its own statement.
std::string typed_word(const word_line& line) {
    for (const std::string& w : line.words) {
        const command_entry* entry = find_command_word(w.c_str());
        if (!entry) entry = find_command_pair(w.c_str());
        if (!entry) continue;
        if (strcasecmp(w.c_str(), "IF") != 0) return w;
        for (const char* synonym : entry->words)
            if (synonym && strcasecmp(synonym, "IF") != 0) return synonym;
    }
    return "";
}

class DescribedUses : public kavo_test::CommandSweep, public ::testing::WithParamInterface<size_t> {
   protected:
    void SetUp() override {
        kavo_test::CommandSweep::SetUp();
        work_files = {{"use.mac", "KAVOMACRO\nIV,\n"}, {"use.ini", "NO_FILE_OVERWRITE=FALSE\n"}};
        // The shift searches read the program's tables and the user's: one row each, which the
        // described patterns do not match.
        const struct {
            const char* name;
            const char* keyword;
        } tables[] = {{"!cppm.txt", "KAVOCarbonShiftTable"},
                      {"!mycppm.txt", "MyCarbonShiftTable"},
                      {"!hppm.enc", "KAVOProtonShiftTable"},
                      {"!myhppm.txt", "MyProtonShiftTable"}};
        std::filesystem::create_directories(path("DATA"));
        for (const auto& t : tables)
            kavo_test::write_file_bytes(path(std::string("DATA/") + t.name),
                                        std::string(t.keyword) + "\nCH2\t30.0\t1\n");
    }
};

TEST(DescribedWords, AreReadWithoutProblems) {
    const words_description::description& d = described();
    ASSERT_FALSE(d.lines.empty()) << "cannot read " << KAVO_WORDS_TXT;
    EXPECT_TRUE(d.problems.empty()) << ::testing::PrintToString(d.problems);
}

TEST_P(DescribedUses, WorkAndAWordTooManyIsRefused) {
    const word_line& line = described().lines[GetParam()];
    const std::string word = typed_word(line);
    ASSERT_FALSE(word.empty()) << "line " << line.line << " names no word of the command table";
    if (!line.not_run.empty()) GTEST_SKIP() << line.not_run;
    for (const words_description::use& u : line.uses) {
        SCOPED_TRACE(u.line + " on the " + u.set);
        const kavo_test::sweep_run run = run_lines(data_of(u.set), words_description::split(u.line, " && "));
        EXPECT_EQ(run.exit_code, 0) << "USE fails: " << u.line << " | " << ::testing::PrintToString(run.said);
    }
    if (line.takes_rest()) return;
    // The word too many goes after the first use, or after the word when it takes none.
    std::vector<std::string> lines = {word};
    sweep_data data = sweep_data::fid;
    if (!line.uses.empty()) {
        lines = words_description::split(line.uses[0].line, " && ");
        data = data_of(line.uses[0].set);
    }
    lines.back() += " toomany";
    SCOPED_TRACE(lines.back());
    const kavo_test::sweep_run run = run_lines(data, lines);
    EXPECT_EQ(run.exit_code, 1) << "TOO MANY taken: " << lines.back();
    EXPECT_FALSE(run.reason.empty()) << "TOO MANY without a reason: " << lines.back();
    if (!line.takes_words()) {
        EXPECT_EQ(run.reason, word + ": one word too many, \"toomany\"");
    }
}

std::vector<size_t> line_indexes() {
    std::vector<size_t> all;
    for (size_t i = 0; i < described().lines.size(); ++i) all.push_back(i);
    return all;
}

std::string case_name(const ::testing::TestParamInfo<size_t>& info) {
    std::string name = "line" + std::to_string(described().lines[info.param].line) + "_";
    for (char ch : described().lines[info.param].words[0])
        name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Description, DescribedUses, ::testing::ValuesIn(line_indexes()), case_name);

}  // namespace
