// Every word of the command table, typed bare (and the words that want a number, with one) on an
// FID, a spectrum and a 2D set that each hold one NaN, and on a clean spectrum while the buffers hold
// one: a word either refuses, or leaves the count of points that are not finite as it was. A transform, a
// filter or a phase correction that would spread the NaN over its row, or a command that would turn it into a
// silent 0, refuses with the count instead. A word added to the table is covered the day it is added.
#include <cmath>
#include <complex>
#include <set>
#include <string>
#include <vector>

#include "data/dataset.h"
#include "processing/data_walk.h"
#include "shell/command_table.h"
#include "shell/key_dispatch.h"
#include "support/application_environment.h"
#include "support/native_file_builder.h"
#include "support/program_state.h"
#include "test_startup_fixture.h"

namespace {

using kavo_test::native_file_builder;
using kavo_test::ProgramTest;

// Word offsets of dimension 1's sweep width and frequency in a native header.
constexpr int SWEEP_WIDTH_WORD = 96 + 16;
constexpr int FREQUENCY_WORD = 96 + 17;

// Words left out, each for its reason: the data they leave are other data, whose count is theirs.
const std::set<std::string> LEFT_OUT = {
    "21",
    "2L",               // a line of test data in place of the set
    "ARRAY",            // leaves the arrayed level: the other rows go back to the file, unchanged
    "LoadCurrentFile",  // reads File A again
    "extract",          // keeps the slices asked for, which need not hold the NaN
    "WV",               // the window view shows its own files in place of the set
};

// Words that read a number, with the number they are given here.
struct worded {
    const char* word;
    const char* line;
};
const worded WITH_NUMBERS[] = {
    {"DL", "DL 100"}, {"DH", "DH 100"}, {"EM", "EM 5"}, {"GM", "GM 5"},
    {"LB", "LB 5"},   {"ZF", "ZF"},     {"LS", "LS 3"}, {"RS", "RS 3"},
};

struct nan_set {
    const char* name;
    const char* file;
    std::vector<std::string> setup;  // lines after GA ({dir} stands for the test's folder)
    bool holds_nan = true;           // false: the set is clean, and the NaN waits in the buffers
};

class NonFiniteSweep : public ProgramTest {
   protected:
    void SetUp() override {
        ProgramTest::SetUp();
        auto decay = [](int n, int s, bool spectrum) {
            std::vector<std::complex<float>> v(static_cast<size_t>(n));
            for (int k = 0; k < n; ++k) {
                const double t = k / double(n);
                v[size_t(k)] =
                    spectrum ? std::complex<float>(float(100.0 / (1.0 + 400.0 * (t - 0.3) * (t - 0.3))), 0.0f)
                             : std::complex<float>(float((100 + s) * std::exp(-5 * t) * std::cos(60 * t)),
                                                   float((100 + s) * std::exp(-5 * t) * std::sin(60 * t)));
            }
            return v;
        };
        const float nan = std::nanf("");
        {
            auto fid = decay(256, 0, false);
            fid[40] = {nan, fid[40].imag()};
            native_file_builder(1, 256)
                .group(1, 1, 1)
                .word_float(SWEEP_WIDTH_WORD, 1000.0f)
                .word_float(FREQUENCY_WORD, 400.0f)
                .slice(fid)
                .write(path("fid.dat"));
        }
        {
            auto spectrum = decay(256, 0, true);
            spectrum[100] = {nan, 0.0f};
            native_file_builder(1, 256)
                .group(1, 1, 1)
                .group(1, 2, 1)
                .word_float(SWEEP_WIDTH_WORD, 1000.0f)
                .word_float(FREQUENCY_WORD, 400.0f)
                .slice(spectrum)
                .write(path("spectrum.dat"));
        }
        {
            native_file_builder set(1, 64);
            set.group(1, 1, 1)
                .group(2, 0, 8)
                .word_float(SWEEP_WIDTH_WORD, 1000.0f)
                .word_float(FREQUENCY_WORD, 400.0f);
            for (int s = 0; s < 8; ++s) {
                auto row = decay(64, s, false);
                if (s == 5) row[7] = {row[7].real(), nan};
                set.slice(row);
            }
            set.write(path("set.dat"));
        }
        native_file_builder(1, 256)
            .group(1, 1, 1)
            .group(1, 2, 1)
            .word_float(SWEEP_WIDTH_WORD, 1000.0f)
            .word_float(FREQUENCY_WORD, 400.0f)
            .slice(decay(256, 0, true))
            .write(path("clean.dat"));
    }

    // The points of the data set in memory that are not finite, every row of it.
    static long nonfinite_in_set() {
        long bad = 0;
        const long n = headerA.points[0];
        for_each_row(LEVEL_4D, [&](fcomplex* row, const row_position&) {
            for (long i = 0; i < n; ++i)
                bad += std::isfinite(row[i].real()) && std::isfinite(row[i].imag()) ? 0 : 1;
        });
        return bad;
    }

    // Types `line` on `set` in a fresh window; an empty string when the count stayed, else what
    // went wrong.
    std::string run(const nan_set& set, const std::string& line) {
        std::string fault;
        // Each word starts from the program's start values, as each test does.
        kavo_test::reset_program_state();
        headless::reset();
        headless::echo_unscripted_boxes(false);
        set_executable_path_override(path("Release/kavo").c_str());
        if (!start("")) return "the program did not start";
        set_two_letter_mode(0);
        headless::type("GA " + path(set.file) + "\r");
        settle();
        for (std::string l : set.setup) {
            if (const size_t at = l.find("{dir}"); at != std::string::npos) l.replace(at, 5, dir().string());
            headless::type(l + "\r");
            settle();
        }
        const long before = nonfinite_in_set();
        if (set.holds_nan ? before < 1 : before != 0)
            fault = set.holds_nan ? "the set held no NaN before" : "the clean set held a NaN before";
        headless::type(line + "\r");
        settle();
        const long after = show.cvNMRdata && hWndMain && is_window(hWndMain) ? nonfinite_in_set() : before;
        if (fault.empty() && after != before)
            fault = std::to_string(before) + " -> " + std::to_string(after) +
                    " points not finite; status \"" + headless::status_text(0) + "\"";
        set_two_letter_mode(1);
        data_modified = 0;
        if (hWndMain && is_window(hWndMain)) destroy_window(hWndMain);
        headless::reset();
        headless::echo_unscripted_boxes(false);
        return fault;
    }
    // Every word of the table (the first of its synonyms, each once) and the worded lines, on `set`;
    // the faults, one line each.
    std::vector<std::string> sweep(const nan_set& set) {
        std::vector<std::string> lines;
        std::set<std::string> seen;
        auto add = [&](const command_entry& e) {
            if (!e.action || !e.words[0][0]) return;
            const std::string word = e.words[0];
            if (LEFT_OUT.count(word) || !seen.insert(word).second) return;
            lines.push_back(word);
        };
        for (const command_entry& e : command_words()) add(e);
        for (const command_entry& e : added_command_words()) add(e);
        for (const worded& w : WITH_NUMBERS)
            if (find_command_word(w.word) && std::string(w.line) != w.word) lines.push_back(w.line);
        std::vector<std::string> faults;
        for (const std::string& line : lines) {
            if (std::getenv("KAVO_SWEEP_TRACE"))
                std::fprintf(stderr, "sweep: %s: %s\n", set.name, line.c_str());
            const std::string fault = run(set, line);
            if (!fault.empty()) faults.push_back(line + ": " + fault);
        }
        return faults;
    }
};

TEST_F(NonFiniteSweep, EveryWordOnAnFIDRefusesOrKeepsTheCount) {
    const auto faults = sweep({"FID", "fid.dat", {}});
    EXPECT_TRUE(faults.empty()) << ::testing::PrintToString(faults);
}

TEST_F(NonFiniteSweep, EveryWordOnASpectrumRefusesOrKeepsTheCount) {
    const auto faults = sweep({"spectrum", "spectrum.dat", {}});
    EXPECT_TRUE(faults.empty()) << ::testing::PrintToString(faults);
}

// The buffers (AS, the filter buffer, B1 and B2, a buffer of the list) filled from the spectrum that
// holds a NaN, then a clean spectrum read: no word carries the NaN into it.
TEST_F(NonFiniteSweep, EveryWordOnACleanSpectrumLeavesTheBuffersNaNOutside) {
    const auto faults =
        sweep({"clean spectrum",
               "clean.dat",
               {"GA {dir}/spectrum.dat", "AL", "DB", "B1", "B2", "BU", "A", "GA {dir}/clean.dat"},
               false});
    EXPECT_TRUE(faults.empty()) << ::testing::PrintToString(faults);
}

TEST_F(NonFiniteSweep, EveryWordOnA2DSetRefusesOrKeepsTheCount) {
    const auto faults = sweep({"2D set", "set.dat", {"ARRAY complex"}});
    EXPECT_TRUE(faults.empty()) << ::testing::PrintToString(faults);
}

}  // namespace
