// Every word of the command table run in a batch macro on a 1D FID, a 1D spectrum and a 2D set,
// with no further word and with absurd and plain ones. Each run either ends with exit status 0 or
// with exit status 1, a reason that says more than "<word> failed" and every file as it was. An
// absurd word (a text, a value that is not finite, a negative or a huge one, a word after a number)
// that a command takes stands in ACCEPTED with the reason it is valid there. A line a batch run
// refuses is refused the same way typed in the window: its reason stands in the status bar and in
// the reply or the box (the lines refused alike on one data set are typed once).
#include <gtest/gtest.h>
#include <strings.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "support/command_sweep.h"

namespace {

using kavo_test::sweep_data;
using kavo_test::swept_command;

// The words typed after the command: none, the absurd ones, and numbers. "1 abc" holds a word too
// many for every command that takes one number.
const std::vector<std::string> ABSURD = {"abc", "nan", "-1", "1e308", "1 abc"};
const std::vector<std::string> NUMBERS = {"0", "1", "2", "3", "0.5", "50", "1000"};

// An absurd word a command takes, and why it is valid there.
struct accepted_word {
    const char* command;  // a word of the table (any synonym of the entry counts)
    const char* word;     // the absurd word; "*" for every one of them
    const char* why;
};

const std::vector<accepted_word> ACCEPTED = {
    // Names and texts: any word is one.
    {"uid", "*", "a unique identifier is any name"},
    {"passwd", "*", "a password is any text"},
    {"SOLVENT", "*", "a solvent is any name"},
    {"SaveFile", "*", "the word is the name to save under"},
    {"SaveFileB", "*", "the word is the name to save under"},
    {"SENDKEY", "abc", "the key is the word's first letter"},
    {"SENDKEY", "nan", "the key is the word's first letter"},
    {"Nucleus", "1 abc", "the word after the dimension is the name of its nucleus"},
    // Numbers below zero that mean something.
    {"EM", "-1", "a negative line broadening sharpens lines"},
    {"GM", "-1", "the Gaussian window takes a negative line broadening"},
    {"LB", "-1", "a negative line broadening sharpens lines"},
    {"PA", "-1", "a phase is any angle, negative too"},
    {"PB", "-1", "a phase is any angle, negative too"},
    {"PhaseC", "-1", "a phase is any angle, negative too"},
    {"PC", "-1", "a phase is any angle, negative too"},
    {"PI", "-1", "a phase increment is any angle, negative too"},
    {"MULTIPLY", "-1", "multiplying by -1 turns the slice over"},
    {"DIVIDE", "-1", "dividing by -1 turns the slice over"},
    {"Water", "-1", "a water line may lie below the carrier"},
    // Numbers the command raises to its own least value.
    {"SUM", "-1", "a first slice of 0 or below sums them all"},
    {"MH", "-1", "the minimum height is taken by its size"},
    {"DX", "-1", "a step of 0 or below steps no name back"},
    {"FB", "-1", "a segment count of 4 or below leaves the width to the fit"},
    {"expand", "-1", "a count of 0 or below doubles the data, as no count does"},
    {"brickwall", "-1", "a count of 0 or below removes the usual number of points"},
};

// Words a batch run reads otherwise than the window, and why their lines are not typed there.
struct batch_only_word {
    const char* command;
    const char* why;
};

const std::vector<batch_only_word> BATCH_ONLY = {
    {"IF", "a macro reads IF as its own statement; typed, IF is the information dialog"},
    {"RE", "a macro fits and subtracts the resonance at once; typed, RE enters its mode, whose keys fit"},
};

bool holds_word(const swept_command& c, const char* word) {
    for (const char* w : c.entry->words)
        if (*w && strcasecmp(w, word) == 0) return true;
    return false;
}

bool is_batch_only(const swept_command& c) {
    for (const batch_only_word& b : BATCH_ONLY)
        if (holds_word(c, b.command)) return true;
    return false;
}

// The reason with every word typed after the command taken out: lines whose reasons differ only
// in the word they name are refused the same way.
std::string kind_of_reason(const std::string& reason, const std::string& words) {
    std::string kind = reason;
    size_t start = 0;
    while (start < words.size()) {
        const size_t end = std::min(words.find(' ', start), words.size());
        const std::string word = words.substr(start, end - start);
        if (!word.empty())
            for (size_t at = kind.find(word); at != std::string::npos; at = kind.find(word, at))
                kind.erase(at, word.size());
        start = end + 1;
    }
    return kind;
}

bool is_accepted(const swept_command& c, const std::string& word) {
    for (const accepted_word& a : ACCEPTED) {
        if (std::strcmp(a.word, "*") != 0 && word != a.word) continue;
        if (holds_word(c, a.command)) return true;
    }
    return false;
}

class CommandSweepTest : public kavo_test::CommandSweep,
                         public ::testing::WithParamInterface<swept_command> {};

TEST_P(CommandSweepTest, EndsDoneOrRefusesWithItsReasonAndChangesNothing) {
    const swept_command& c = GetParam();
    std::vector<std::string> words = {""};
    words.insert(words.end(), ABSURD.begin(), ABSURD.end());
    words.insert(words.end(), NUMBERS.begin(), NUMBERS.end());
    // Typed in the window once for each kind of reason on each data set: typing every line would
    // more than double the sweep's time, and lines refused alike go the same way there.
    std::set<std::string> typed_kinds;
    for (sweep_data d : kavo_test::SWEEP_DATA) {
        for (const std::string& w : words) {
            const std::string line = w.empty() ? c.word : c.word + " " + w;
            SCOPED_TRACE(line + " on the " + kavo_test::sweep_data_name(d));
            const kavo_test::sweep_run run = run_line(d, line);
            const bool absurd = std::find(ABSURD.begin(), ABSURD.end(), w) != ABSURD.end();
            if (run.exit_code == 0) {
                EXPECT_TRUE(!absurd || is_accepted(c, w))
                    << "SWEEP accepted: " << line << " | " << kavo_test::sweep_data_name(d);
                continue;
            }
            EXPECT_EQ(run.exit_code, 1) << "SWEEP exit " << run.exit_code << ": " << line;
            EXPECT_FALSE(run.reason.empty()) << "SWEEP no reason: " << line;
            EXPECT_NE(run.reason, c.word + " failed") << "SWEEP bare reason: " << line;
            EXPECT_TRUE(run.files_unchanged())
                << "SWEEP files changed: " << line << " | " << run.reason << " |" << run.changed_files();
            // Typed in the window, the line is refused with the same reason, in the status bar and
            // in the reply or the box it shows. A dialog has nobody to answer it only in a batch run.
            if (run.reason.rfind("Nobody can answer", 0) == 0 || is_batch_only(c)) continue;
            if (!typed_kinds.insert(kavo_test::sweep_data_name(d) + ("|" + kind_of_reason(run.reason, w)))
                     .second)
                continue;
            const kavo_test::window_run typed = type_line(d, line);
            // The window asked in a dialog that a batch run does not show (it takes the values
            // stored): nobody answers it here, and the line ends as the user's Cancel would.
            if (!typed.asked.empty()) continue;
            EXPECT_TRUE(typed.settled) << "SWEEP window never rests: " << line;
            EXPECT_EQ(typed.status, run.reason) << "SWEEP window status: " << line;
            EXPECT_TRUE(typed.boxes.empty() || typed.tells(run.reason))
                << "SWEEP window reply: " << line << " | " << typed.reply << " | "
                << ::testing::PrintToString(typed.boxes);
        }
    }
}

std::string case_name(const ::testing::TestParamInfo<swept_command>& info) {
    std::string name = std::to_string(info.index) + "_";
    for (char ch : info.param.word) name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Table, CommandSweepTest, ::testing::ValuesIn(kavo_test::swept_commands()),
                         case_name);

}  // namespace
