// Batch runs as a user without a display meets them: the built program run as a process with a
// macro, offscreen, in the test's folder, judged by what it writes on stderr and by its exit status.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "data/dataset.h"
#include "data/file.h"
#include "data/state.h"
#include "example_fid.h"
#include "import/native_fixture.h"
#include "support/child_process.h"
#include "support/temp_dir.h"

namespace kavo_test {

// A program that never ends its loop is ended after this long.
constexpr unsigned WATCHDOG_SECONDS = 120;

struct run_result {
    int code = -1;                   // the exit status; -1 when the program ended by a signal
    std::vector<std::string> lines;  // the lines of stderr that are the program's own ("kavo: ...")
};

class BatchRuns : public kavo_test::TempDirTest {
   protected:
    // Runs the built program with `arguments` offscreen, in the test's folder (and TMPDIR).
    run_result run(const std::vector<std::string>& arguments) {
        const std::string errors = path("stderr.txt");
        kavo_test::child_environment environment({{"QT_QPA_PLATFORM", "offscreen"}});
        if (!library_folder_.empty()) environment.set("LD_LIBRARY_PATH", library_folder_);
        for (const auto& [name, value] : environment_) environment.set(name, value);
        kavo_test::child_run child{KAVO_PROGRAM, {"kavo"}, "/dev/null", errors, dir(), WATCHDOG_SECONDS};
        child.arguments.insert(child.arguments.end(), arguments.begin(), arguments.end());
        run_result result;
        const int status = kavo_test::run_child(child, environment);
        // Ended by a signal (the watchdog's among them), or not started: -1.
        result.code = status >= 128 ? -1 : status;
        std::istringstream text(kavo_test::read_file_bytes(errors));
        for (std::string line; std::getline(text, line);)
            if (line.rfind("kavo: ", 0) == 0) result.lines.push_back(line);
        return result;
    }

    // Where the loader looks first for the libraries the program opens by name; empty: as it is.
    std::string library_folder_;
    // Further variables of the run's environment.
    std::vector<std::pair<std::string, std::string>> environment_;

    // A file name of exactly `length` characters: `name` in a folder made long enough (names of
    // one length share it).
    std::string long_path(const std::string& name, size_t length) const {
        const std::string head = path("long") + "/";
        const size_t room = length - head.size() - name.size() - 1;
        return head + std::string(room, 'p') + "/" + name;
    }
};

// Batch runs of macros (run.mac) on the example FID ("ex.fid", a native file) and a small 2D FID
// ("rows.dat") in the test's folder.
class BatchRunsOnSets : public BatchRuns {
   protected:
    void SetUp() override {
        BatchRuns::SetUp();
        fid_ = path("ex.fid");
        headerA = example_fid::header();
        std::vector<fcomplex> points = example_fid::points();
        ASSERT_EQ(FileWrite(nullptr, fid_.c_str(), points.data()), 1);
        headerA = cdff_header{};
        rows_ = path("rows.dat");
        write_file_bytes(rows_, kavo_test::small_2d_fid_bytes());
    }

    // Runs `lines` as run.mac, after its KAVOMACRO line and the switch to whole-word commands.
    run_result run_lines(const std::vector<std::string>& lines, const std::vector<std::string>& before = {}) {
        std::string text = "KAVOMACRO\nSET TWO_LETTERED_COMMANDS OFF\n";
        for (const std::string& line : lines) text += line + "\n";
        write_file_bytes(macro(), text);
        std::vector<std::string> arguments = before;
        arguments.insert(arguments.end(), {"-m", macro()});
        return run(arguments);
    }

    std::string macro() const { return path("run.mac"); }

    std::string fid_, rows_;
};

// ---- What a run left -------------------------------------------------------------------------------

// The stderr line of a batch run that stopped in `file` at `line`.
inline std::string said_at(const std::string& file, int line, const std::string& text) {
    return "kavo: " + file + ":" + std::to_string(line) + ": " + text;
}
inline std::string stopped_at(const std::string& file, int line, const std::string& command) {
    return said_at(file, line, "Macro stopped at the failed command \"" + command + "\"");
}

// The bytes after the Ctrl-Z that ends a type-3 header: the slices (and what follows them).
inline std::string data_of(const std::string& file) {
    const std::string bytes = read_file_bytes(file);
    const size_t binary = bytes.find("IEEE32L");
    const size_t end = binary == std::string::npos ? binary : bytes.find('\x1a', binary);
    return end == std::string::npos ? std::string() : bytes.substr(end + 1);
}

// A relaxation series of native rows: row k holds `values[k]` in every point (so that an area of
// its region is a known multiple), its time in the D1 list.
inline std::string series_bytes(const std::vector<std::pair<float, float>>& rows) {
    constexpr int POINTS = 64;
    kavo_test::native_file series(256, POINTS, int32_t(rows.size()));
    constexpr int D1_LIST_WORD = 20;  // where the binary header keeps the D1 list
    for (size_t k = 0; k < rows.size(); ++k) {
        series.words[D1_LIST_WORD + k] = std::bit_cast<uint32_t>(rows[k].first);
        std::vector<float> row;
        for (int i = 0; i < POINTS; ++i) row.insert(row.end(), {rows[k].second, 0.0f});
        series.add_float_row(row);
    }
    return series.bytes();
}

// One batch run: its macro's lines, and what it must end with.
struct work_case {
    const char* name;
    std::vector<std::string> lines;  // the macro after KAVOMACRO and the switch to whole words
    int code;
    std::vector<std::string> said;  // stderr lines of the program's own, in order; "*" ends a prefix
    std::function<void()> check;    // the files the run wrote
};

// A file a run wrote, as the program reads it back: its header (without where the file lies and
// how long its header is, which are the file's, not the set's) and the points of every slice it
// holds at the level it arrives at.
struct set_as_read {
    cdff_header header;
    std::vector<fcomplex> points;
    bool operator==(const set_as_read&) const = default;
};

inline set_as_read read_set_back(const std::string& file) {
    set_as_read s;
    if (!FileRead(nullptr, file.c_str()) || !show.cvNMRdata) return s;
    s.header = headerA;
    std::memset(s.header.path, 0, sizeof s.header.path);
    s.header.data_offset = 0;
    const auto take = [&](const fcomplex* row) {
        s.points.insert(s.points.end(), row, row + headerA.points[0]);
    };
    switch (get_arrayed_level()) {
        case LEVEL_NONE:
            take(show.cvNMRdata);
            break;
        case LEVEL_COMPLEX:
            for (long k = 0; k < headerA.points[1]; ++k) take(cvmxSlices[k]);
            break;
        case LEVEL_PAIRWISE:
            for (long k = 0; k < headerA.points[1]; ++k) {
                take(cvmxPairs[k]->A);
                take(cvmxPairs[k]->B);
            }
            break;
        default:
            ADD_FAILURE() << file << " arrives at level " << get_arrayed_level();
    }
    return s;
}

// Each line of `said` matches the line of `got` at its place; one ending in "*" its beginning.
inline void expect_said(const std::vector<std::string>& got, const std::vector<std::string>& said) {
    ASSERT_EQ(got.size(), said.size()) << ::testing::PrintToString(got);
    for (size_t i = 0; i < said.size(); ++i) {
        const std::string& want = said[i];
        if (!want.empty() && want.back() == '*')
            EXPECT_EQ(got[i].substr(0, want.size() - 1), want.substr(0, want.size() - 1));
        else
            EXPECT_EQ(got[i], want);
    }
}

}  // namespace kavo_test
