// Every word of the command table (the first of its synonyms), the keys of the buffer list and the
// header values of the calculator, each run in a batch macro as a user runs one, on the data it
// meets there: an FID, a spectrum and a 2D set, clean and holding one NaN, and a clean spectrum
// while the buffers (AS, the filter buffer, B1 and B2, a buffer of the list) hold a spectrum with a
// NaN. The data set is saved before the line and after it: a point that was a finite number stays
// one, and so does every value of the header. A line the run refuses stops it, and a stopped run
// keeps nothing. A word added to the table is covered the day it is added.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "data/file.h"
#include "data/nonfinite.h"
#include "processing/data_walk.h"
#include "shell/macro_statements.h"
#include "shell/subroutine_keys.h"
#include "support/command_sweep.h"

namespace {

using kavo_test::sweep_data;

// A swept item: a name and the lines that run it.
struct swept_lines {
    std::string name;
    std::vector<std::string> lines;
};

void PrintTo(const swept_lines& s, std::ostream* out) {
    *out << s.name;
}

// Words left out, each for its reason.
const std::set<std::string> LEFT_OUT = {
    "XX",  // closes the program: nothing is saved after it
    "LL",  // the PPM lines take the lines after it as their keys; they draw, and change no data
};

// Words that read a number, with the line they are given here besides the bare word.
const std::vector<std::string> WITH_NUMBERS = {"DL 100", "DH 100", "EM 5",       "GM 5",     "LB 5",
                                               "LS 3",   "RS 3",   "MULTIPLY 3", "DIVIDE 3", "MH 3 rms"};

std::vector<swept_lines> swept_items() {
    std::vector<swept_lines> items;
    std::set<std::string> seen;
    const auto add = [&](std::span<const command_entry> table) {
        for (const command_entry& e : table) {
            if (!e.action || !e.words[0][0]) continue;
            const std::string word = e.words[0];
            if (LEFT_OUT.count(word) || !seen.insert(word).second) continue;
            items.push_back({word, {word + ","}});
        }
    };
    add(command_words());
    add(added_command_words());
    for (const std::string& line : WITH_NUMBERS)
        if (find_command_word(line.substr(0, line.find(' ')).c_str())) items.push_back({line, {line + ","}});
    // The keys of the buffer list, each in its sub-routine (the line's Enter leaves it).
    for (size_t i = 0; i < BU_KEYS.count; ++i) {
        const int key = BU_KEYS.actions[i].key;
        if (key <= ' ' || key > '~') continue;
        items.push_back({std::string("BU key ") + char(key), {"BU,", std::string(1, char(key)) + ","}});
    }
    // The calculator's header values set from a register holding -inf (the log of 0) and NaN (0/0).
    for (const std::string& value : math_header_value_words()) {
        items.push_back(
            {"DO MATH " + value + " from -inf", {"DO MATH ENTER 0", "DO MATH LN", "DO MATH " + value}});
        items.push_back({"DO MATH " + value + " from NaN",
                         {"DO MATH ENTER 0", "DO MATH ENTER 0", "DO MATH /", "DO MATH " + value}});
    }
    return items;
}

// What a run meets: the data set of kind `data` (holding a NaN at `nan_at` unless it is negative),
// the lines after GA that set the scene ({work} stands for the run's folder), and whether a spectrum holding
// a NaN is there to read (nan.dat, beside the data set).
struct scene {
    const char* name;
    sweep_data data;
    int nan_at;
    std::vector<std::string> setup;
    bool nan_spectrum = false;
};

const std::vector<scene>& scenes() {
    static const std::vector<scene> all = {
        {"clean FID", sweep_data::fid, -1, {}},
        {"clean spectrum", sweep_data::spectrum, -1, {}},
        {"clean 2D set", sweep_data::set_2d, -1, {"ARRAY complex,"}},
        {"FID with a NaN", sweep_data::fid, 40, {}},
        {"spectrum with a NaN", sweep_data::spectrum, 100, {}},
        {"2D set with a NaN", sweep_data::set_2d, 7, {"ARRAY complex,"}},
        // The buffers are filled from a spectrum holding a NaN, then the clean one is read.
        {"clean spectrum, buffers holding a NaN",
         sweep_data::spectrum,
         -1,
         {"GA {work}/nan.dat,", "AL,", "DB,", "B1,", "B2,", "BU,", "A,", "GA {work}/set.dat,"},
         true},
    };
    return all;
}

// The points of a saved data set, every row, in order; the header's lines "##...=value" by key.
struct saved_set {
    bool read = false;
    std::vector<fcomplex> points;
    std::map<std::string, std::string> header;
};

// Whether a header value holds a number written as NaN or an infinity ("nan", "-nan", "inf" ...).
bool names_nonfinite(const std::string& value) {
    std::string word;
    for (size_t i = 0; i <= value.size(); ++i) {
        const char c = i < value.size() ? value[i] : ' ';
        if (c != ' ' && c != ',' && c != '\t' && c != '\r') {
            word += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            continue;
        }
        if (!word.empty() && (word[0] == '-' || word[0] == '+')) word.erase(0, 1);
        if (word == "nan" || word == "inf" || word == "infinity") return true;
        word.clear();
    }
    return false;
}

class NonFiniteBatchSweep : public kavo_test::CommandSweep,
                            public ::testing::WithParamInterface<swept_lines> {
   protected:
    saved_set read_saved(const std::filesystem::path& file) {
        saved_set saved;
        if (!std::filesystem::exists(file)) return saved;
        // The header's text lines "##key=value", up to the line that announces the binary points.
        const std::string bytes = kavo_test::read_file_bytes(file.string());
        const size_t binary = bytes.find("##BINARY");
        const std::string text = bytes.substr(0, binary);
        for (size_t at = 0; at < text.size();) {
            const size_t end = std::min(text.find('\n', at), text.size());
            const std::string line = text.substr(at, end - at);
            const size_t equals = line.find('=');
            if (line.rfind("##", 0) == 0 && equals != std::string::npos)
                saved.header[line.substr(0, equals)] = line.substr(equals + 1);
            at = end + 1;
        }
        kavo_test::reset_program_state();
        headless::echo_unscripted_boxes(false);  // the warning that counts a NaN the set holds
        if (!FileRead(nullptr, file.string().c_str())) return saved;
        const long n = headerA.points[0];
        for_each_row(LEVEL_4D, [&](fcomplex* row, const row_position&) {
            saved.points.insert(saved.points.end(), row, row + n);
        });
        saved.read = true;
        return saved;
    }

    // Runs `lines` on `s`; an empty string when nothing finite became NaN or infinite, else what did.
    std::string run(const scene& s, const std::vector<std::string>& lines) {
        namespace fs = std::filesystem;
        std::error_code ignored;
        const std::string data = fresh_work_folder(s.data, s.nan_at);
        if (s.nan_spectrum)
            kavo_test::write_file_bytes((work() / "nan.dat").string(),
                                        kavo_test::sweep_data_bytes(sweep_data::spectrum, 100));
        const fs::path before = work() / "before.dat", after = work() / "after.dat";
        std::string text = "KAVOMACRO\nSET TWO_LETTERED_COMMANDS OFF\nGA " + data + ",\n";
        for (std::string l : s.setup) {
            if (const size_t at = l.find("{work}"); at != std::string::npos)
                l.replace(at, 6, work().string());
            text += l + "\n";
        }
        text += "SA " + before.string() + ",\n";
        for (const std::string& l : lines) text += l + "\n";
        text += "SA " + after.string() + ",\n";
        const std::string macro = path("sweep.mac");
        kavo_test::write_file_bytes(macro, text);
        kavo_test::reset_program_state();
        headless::echo_unscripted_boxes(false);
        set_executable_path_override(path("Release/kavo").c_str());
        const int exit_code = WinMain(("-m " + macro).c_str(), 1);
        fs::current_path(dir(), ignored);
        const saved_set was = read_saved(before), is = read_saved(after);
        if (!was.read)
            return "the scene was not saved before the line (exit " + std::to_string(exit_code) + ")";
        // A run the line stopped keeps nothing.
        if (exit_code != 0) return "";
        if (!is.read) return "the run ended without saving after the line";
        std::string fault;
        for (const auto& [key, value] : is.header) {
            const auto old = was.header.find(key);
            if (names_nonfinite(value) && (old == was.header.end() || !names_nonfinite(old->second)))
                fault += " header " + key + "=" + value + ";";
        }
        // Counted over the set: a line may move points (a shift, a reversal), never make more of
        // them NaN or infinite.
        long old_bad = 0, new_bad = 0;
        for (const fcomplex& v : was.points) old_bad += is_finite_point(v) ? 0 : 1;
        for (const fcomplex& v : is.points) new_bad += is_finite_point(v) ? 0 : 1;
        const long made = new_bad > old_bad ? new_bad - old_bad : 0;
        if (made > 0) fault += " " + std::to_string(made) + " finite points became NaN or infinite;";
        return fault;
    }
};

TEST_P(NonFiniteBatchSweep, NoFinitePointOrHeaderValueBecomesNonFinite) {
    const swept_lines& item = GetParam();
    std::vector<std::string> faults;
    for (const scene& s : scenes()) {
        if (std::getenv("KAVO_SWEEP_TRACE"))
            std::fprintf(stderr, "sweep: %s: %s\n", s.name, item.name.c_str());
        const std::string fault = run(s, item.lines);
        if (!fault.empty()) faults.push_back(std::string(s.name) + ":" + fault);
    }
    EXPECT_TRUE(faults.empty()) << item.name << ": " << ::testing::PrintToString(faults);
}

std::string case_name(const ::testing::TestParamInfo<swept_lines>& info) {
    std::string name = std::to_string(info.index) + "_";
    for (char ch : info.param.name) name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Table, NonFiniteBatchSweep, ::testing::ValuesIn(swept_items()), case_name);

}  // namespace
