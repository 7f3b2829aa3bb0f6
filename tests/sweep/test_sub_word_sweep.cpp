// Every sub-word of every command that dispatches on one (the entry's sub-word table) run in a batch
// macro on a 1D FID, a 1D spectrum and a 2D set: with no further word, with an absurd word in the
// place of each word of its working use, with its working use and with a word too many after it.
// Each run either ends with exit status 0 or with exit status 1, a reason that says more than
// "<word> failed" and every file as it was. Where the working use works, a word that is no number
// is refused with a reason that names the command, the sub-word and the word, and so is a word too
// many. An absurd word a sub-word takes stands in ACCEPTED with the reason it is valid there.
#include <gtest/gtest.h>
#include <strings.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "data/sub_words.h"
#include "support/command_sweep.h"

namespace {

using kavo_test::sweep_data;
using kavo_test::sweep_run;

const std::vector<std::string> ABSURD = {"abc", "nan", "-1", "1e308"};

// A sub-word of a command's table, as the sweep types it.
struct swept_sub_word {
    std::string command;  // the entry's first word
    const command_entry* entry = nullptr;
    const sub_word* sub = nullptr;
};

void PrintTo(const swept_sub_word& c, std::ostream* out) {
    *out << c.command << " " << c.sub->names[0];
}

std::string lower(std::string text) {
    for (char& ch : text) ch = char(std::tolower(static_cast<unsigned char>(ch)));
    return text;
}

// Whether `reason` names the command (by any of its words, in any case) and the sub-word, as
// "DT insertrow".
bool names_sub_word(const swept_sub_word& c, const std::string& reason) {
    for (const char* w : c.entry->words)
        if (*w && lower(reason).find(lower(std::string(w) + " " + c.sub->names[0])) != std::string::npos)
            return true;
    return false;
}

// An absurd word a sub-word takes, and why it is valid there.
struct accepted_word {
    const char* command;
    const char* sub;   // the sub-word's first name
    const char* word;  // the absurd word; "*" for every one of them
    const char* why;
};

const std::vector<accepted_word> ACCEPTED = {
    {"DT", "cell", "*", "the contents of a cell are any text"},
    {"DT", "export", "*", "a form other than csv writes the table with tabs"},
    {"DT", "insertrow", "-1", "the row to insert before is checked against the table only"},
    {"CSA", "sigma_xx", "-1", "a principal value of the shielding tensor may be negative"},
    {"CSA", "sigma_yy", "-1", "a principal value of the shielding tensor may be negative"},
    {"CSA", "sigma_zz", "-1", "a principal value of the shielding tensor may be negative"},
    {"CSA", "width", "-1", "the line width enters the pattern squared"},
    {"Exchange", "freq1", "-1", "a site may lie below the carrier"},
    {"Exchange", "freq2", "-1", "a site may lie below the carrier"},
    {"Exchange", "amp", "-1", "a negative amplitude turns the line shape over"},
    {"Exchange", "lifetime", "-1",
     "the lifetime is a factor of the line shape: a negative one turns it over"},
    {"Exchange", "linewidth", "-1", "a negative line broadening sharpens lines"},
    {"Water", "freq", "-1", "the water line may lie below the carrier"},
    {"Water", "amp", "-1", "a negative amplitude turns the line shape over"},
    {"Water", "DCoffset", "-1", "an offset may have either sign"},
    {"Water", "Coupling", "-1", "a coupling constant has a sign"},
    {"Water", "lifetime", "-1",
     "the lifetime enters only the splitting J*J/(J + 1/lifetime), a number for either sign"},
    {"Water", "RATE", "-1",
     "the rate is 1/lifetime, which enters the splitting J*J/(J + rate) for either sign"},
    {"Water", "linewidth", "-1", "a negative line broadening sharpens lines"},
    {"BRUKER", "Pts", "-1", "below 1 the cut and the extension take their own counts"},
    {"JEOL", "Pts", "-1", "below 1 the cut and the extension take their own counts"},
    {"BRUKER", "ZeroPts", "-1", "0 or below switches ZeroPts off"},
    {"JEOL", "ZeroPts", "-1", "0 or below switches ZeroPts off"},
    {"PI", "-cosy", "-1", "a phase increment is any angle, negative too"},
    {"EM", "2D", "-1", "a negative line broadening sharpens lines"},
    {"GM", "2D", "-1", "the Gaussian window takes a negative line broadening"},
    {"SUM", "planes", "-1", "a first plane of 0 or below sums them all"},
    {"insert", "xsize", "-1", "a fraction below 0.01 is held at 0.01"},
    {"insert", "ysize", "-1", "a fraction below 0.01 is held at 0.01"},
    {"insert", "xpos", "-1", "a fraction below 0.01 is held at 0.01"},
    {"insert", "ypos", "-1", "a fraction below 0.01 is held at 0.01"},
    {"tilt", "c", "-1", "a negative slope shears the slices the other way"},
    {"tilt", "cc", "-1", "a negative slope shears the slices the other way"},
    {"BASE64", "-e", "*", "the output is a file of any name"},
    {"AP", "Enhanced", "-1", "0 or below switches the enhanced baseline detection off"},
    {"AP", "%", "-1", "a percentage outside 0 to 25 takes the start value 5"},
    {"AP", "RMS", "-1", "a multiple outside 0 to 1000 takes the start value 100"},
    {"AP", "pts2ave", "-1", "below 1 the points averaged are chosen automatically"},
    {"AP", "IgnorePts", "-1", "below 0 the points ignored at the ends are chosen automatically"},
    {"AP", "StepA", "-1", "a negative step searches the zero-order phase the other way round"},
    {"AP", "StepB", "-1", "a negative step searches the first-order phase the other way round"},
};

// Lines a sub-word needs before it.
struct prepared {
    const char* command;
    const char* sub;  // the sub-word's first name; "*" for every one
    const char* line;
    const char* why;
};

const std::vector<prepared> PREPARED = {
    {"DT", "*", "DT", "most of DT's sub-words work on the current table, which plain DT makes"},
    {"DT", "getpeaks", "PP", "the table is made from the peak list"},
    {"SL", "-z", "ARRAY complex", "a slice is zeroed among the slices of the arrayed mode"},
    {"EM", "2D", "ARRAY complex", "the second dimension is weighted in the arrayed mode"},
    {"GM", "2D", "ARRAY complex", "the second dimension is weighted in the arrayed mode"},
    {"invert", "*", "ARRAY complex", "the slices are inverted in the arrayed mode"},
    {"inadequate", "diagonal", "ARRAY complex", "the sides of the diagonal are added in the arrayed mode"},
    {"extract", "-2", "ARRAY complex", "slices are cut from the table of the arrayed mode"},
    {"zero", "First", "ARRAY complex", "a block of slices is zeroed in the arrayed mode"},
    {"zero", "Last", "ARRAY complex", "a block of slices is zeroed in the arrayed mode"},
    {"tilt", "*", "ARRAY complex", "the slices are tilted in the arrayed mode"},
    {"IE", "B", "GB set.dat", "File B needs a name to step"},
    {"RD", "2D", "ARRAY complex", "dimension 2 is turned across the slices of the arrayed mode"},
    {"FourierTransform", "2D", "ARRAY complex",
     "dimension 2 is transformed across the slices of the arrayed mode"},
};

// Sub-words whose working use the sweep's data cannot give, and why.
struct never_working {
    const char* command;
    const char* sub;
    const char* why;
};

const std::vector<never_working> NEVER_WORKING = {
    {"EM", "3D", "the sweep has no 3D set"},
    {"EM", "4D", "the sweep has no 4D set"},
    {"GM", "3D", "the sweep has no 3D set"},
    {"GM", "4D", "the sweep has no 4D set"},
    {"SUM", "planes", "the sweep has no 3D set"},
    {"FT", "3D", "the sweep has no 3D set"},
    {"FT", "4D", "the sweep has no 4D set"},
    {"RD", "3D", "the sweep has no 3D set"},
    {"RD", "4D", "the sweep has no 4D set"},
    {"BASE64", "-d", "the sweep holds no base64 text to decode"},
};

// Whether `command` is a word of the swept sub-word's entry and `sub` its sub-word ("*" any).
bool is_entry(const swept_sub_word& c, const char* command, const char* sub) {
    if (std::strcmp(sub, "*") != 0 && strcasecmp(sub, c.sub->names[0]) != 0) return false;
    for (const char* w : c.entry->words)
        if (*w && strcasecmp(w, command) == 0) return true;
    return false;
}

bool is_accepted(const swept_sub_word& c, const std::string& word) {
    for (const accepted_word& a : ACCEPTED)
        if (is_entry(c, a.command, a.sub) && (std::strcmp(a.word, "*") == 0 || word == a.word)) return true;
    return false;
}

// Every sub-word of every entry's table, in the tables' order.
std::vector<swept_sub_word> swept_sub_words() {
    std::vector<swept_sub_word> found;
    const auto add = [&](std::span<const command_entry> table) {
        for (const command_entry& entry : table)
            if (entry.sub_words)
                for (const sub_word& s : entry.sub_words()) found.push_back({entry.words[0], &entry, &s});
    };
    add(command_words());
    add(added_command_words());
    add(command_pairs());
    return found;
}

std::vector<std::string> split_words(const char* text) {
    std::vector<std::string> words;
    std::istringstream in(text);
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

std::string joined(const std::vector<std::string>& words) {
    std::string line;
    for (const std::string& w : words) line += " " + w;
    return line;
}

bool is_number(const std::string& word) {
    char* end = nullptr;
    std::strtod(word.c_str(), &end);
    return end != word.c_str() && *end == '\0';
}

class SubWordSweepTest : public kavo_test::CommandSweep,
                         public ::testing::WithParamInterface<swept_sub_word> {
   protected:
    sweep_run run(sweep_data d, const std::string& line) {
        std::vector<std::string> lines;
        for (const prepared& p : PREPARED)
            if (is_entry(GetParam(), p.command, p.sub)) lines.push_back(p.line);
        lines.push_back(line);
        return run_lines(d, lines);
    }
};

// A refused run: exit status 1, a reason of its own and the files as they were.
void expect_refused_cleanly(const sweep_run& run, const swept_sub_word& c, const std::string& line) {
    EXPECT_EQ(run.exit_code, 1) << "SWEEP exit " << run.exit_code << ": " << line << " | " << run.reason;
    EXPECT_FALSE(run.reason.empty()) << "SWEEP no reason: " << line;
    EXPECT_NE(run.reason, c.command + " failed") << "SWEEP bare reason: " << line;
    EXPECT_TRUE(run.files_unchanged())
        << "SWEEP files changed: " << line << " | " << run.reason << " |" << run.changed_files();
}

TEST_P(SubWordSweepTest, ReadsItsWordsCheckedAndChangesNothingWhenRefused) {
    const swept_sub_word& c = GetParam();
    const std::string head = c.command + " " + c.sub->names[0];
    const std::vector<std::string> example = split_words(c.sub->example);
    bool worked_somewhere = false;
    std::string why_not;
    for (sweep_data d : kavo_test::SWEEP_DATA) {
        const std::string on = std::string(" on the ") + kavo_test::sweep_data_name(d);
        // The working use, which tells whether the refusals below come from the words.
        const std::string working = head + joined(example);
        const sweep_run use = run(d, working);
        // Words read to the end and a dialog nobody answers in a batch run count as working.
        const bool works = use.exit_code == 0 || use.reason.rfind("Nobody can answer", 0) == 0;
        worked_somewhere = worked_somewhere || works;
        if (!works) why_not += on + ": " + use.reason;
        if (!works) {
            SCOPED_TRACE(working + on + " | " + use.reason);
            expect_refused_cleanly(use, c, working);
        }
        // No further word at all.
        if (!example.empty()) {
            SCOPED_TRACE(head + on);
            const sweep_run bare = run(d, head);
            if (bare.exit_code != 0) expect_refused_cleanly(bare, c, head);
        }
        // An absurd word in the place of each word of the working use (one after a sub-word that
        // takes none).
        for (size_t at = 0; at <= example.size() && (at < example.size() || example.empty()); ++at) {
            for (const std::string& a : ABSURD) {
                std::vector<std::string> words = example;
                if (at < words.size())
                    words[at] = a;
                else
                    words.push_back(a);
                const std::string line = head + joined(words);
                SCOPED_TRACE(line + on);
                const sweep_run r = run(d, line);
                if (r.exit_code == 0) {
                    EXPECT_TRUE(is_accepted(c, a)) << "SWEEP accepted: " << line << on;
                    continue;
                }
                expect_refused_cleanly(r, c, line);
                const bool number_place = at < example.size() && is_number(example[at]);
                if (works && (number_place || example.empty()) && a != "-1") {
                    EXPECT_TRUE(names_sub_word(c, r.reason))
                        << "SWEEP reason names no sub-word: " << line << " | " << r.reason;
                    EXPECT_NE(r.reason.find(a), std::string::npos)
                        << "SWEEP reason names no word: " << line << " | " << r.reason;
                }
            }
        }
        // A word too many after the working use.
        if (!example.empty()) {
            const std::string line = working + " 1";
            SCOPED_TRACE(line + on);
            const sweep_run r = run(d, line);
            if (r.exit_code == 0) {
                EXPECT_TRUE(is_accepted(c, "1")) << "SWEEP accepted a word too many: " << line << on;
            } else {
                expect_refused_cleanly(r, c, line);
                if (works) {
                    EXPECT_TRUE(names_sub_word(c, r.reason)) << "SWEEP reason: " << line << " | " << r.reason;
                }
            }
        }
    }
    const bool never = std::any_of(NEVER_WORKING.begin(), NEVER_WORKING.end(),
                                   [&](const never_working& n) { return is_entry(c, n.command, n.sub); });
    EXPECT_TRUE(worked_somewhere || never)
        << "SWEEP the working use works on no data: " << head << joined(example) << why_not;
}

std::string case_name(const ::testing::TestParamInfo<swept_sub_word>& info) {
    std::string name = std::to_string(info.index) + "_" + info.param.command + "_";
    for (const char* p = info.param.sub->names[0]; *p; ++p)
        name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Tables, SubWordSweepTest, ::testing::ValuesIn(swept_sub_words()), case_name);

}  // namespace
