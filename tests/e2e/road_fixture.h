// The program started headless in-process, with a program folder of its own (DATA/ and MAC/ in
// the test's folder), driven by macros as a user's batch run would drive it.
#pragma once

#include <complex>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "data/dataset.h"
#include "data/file.h"
#include "data/path_util.h"
#include "data/units.h"
#include "example_fid.h"
#include "platform/headless.h"
#include "shell/key_dispatch.h"
#include "shell/macros.h"
#include "shell/state.h"
#include "shell/test_startup_fixture.h"
#include "support/application_environment.h"

namespace kavo_test {

class RoadTest : public ProgramTest {
   protected:
    void SetUp() override {
        ProgramTest::SetUp();
        set_two_letter_mode(1);  // as a fresh program has it; an earlier test may have left it off
        std::filesystem::create_directories(dir() / "DATA");
        std::filesystem::create_directories(dir() / "MAC");
    }

    // The example FID as the build writes it, at `path`.
    static bool write_example_fid(const std::string& path) {
        headerA = example_fid::header();
        std::vector<fcomplex> points = example_fid::points();
        const bool written = FileWrite(nullptr, path.c_str(), points.data()) == 1;
        headerA = cdff_header{};
        return written;
    }

    // A macro file in MAC/ from its lines; returns its path.
    std::string write_macro(const std::string& name, const std::vector<std::string>& lines) const {
        std::string text;
        for (const std::string& l : lines) text += l + "\r\n";
        const std::string file = path("MAC/" + name);
        write_file_bytes(file, text);
        return file;
    }

    // Starts the program with "-m macro" and runs the loop until it rests.
    bool run_macro(const std::string& macro) { return start("-m " + macro); }

    // Runs `lines` as a macro in the running program: whether it completed; `said` := what it said.
    bool run_lines(const std::vector<std::string>& lines, std::string& said) {
        std::vector<std::string> text{"KAVOMACRO", "SET TWO_LETTERED_COMMANDS OFF"};
        text.insert(text.end(), lines.begin(), lines.end());
        const std::string macro = write_macro("cell.mac", text);
        const size_t first = headless::reported_lines().size(), first_box = headless::box_texts().size();
        std::snprintf(path_now(macro_file_name), PATH_SIZE, "%s", macro.c_str());
        EXPECT_EQ(load_macro_file(hWndMain), 1);
        EXPECT_TRUE(settle());
        said = said_since(first, first_box);
        return last_macro_outcome() == macro_outcome::completed;
    }

    // The lines reported and the boxes shown since the counts given: the reason the system gave
    // stands in them.
    static std::string said_since(size_t first_line, size_t first_box) {
        std::string said;
        const std::vector<std::string>& lines_said = headless::reported_lines();
        for (size_t i = first_line; i < lines_said.size(); ++i) said += lines_said[i] + "\n";
        const std::vector<std::string> boxes = headless::box_texts();
        for (size_t i = first_box; i < boxes.size(); ++i)
            said += "box: " + headless::one_line(boxes[i]) + "\n";
        return said;
    }
};

// The current slice of the data set as a vector (empty when there is none).
inline std::vector<fcomplex> current_slice() {
    if (!show.cvNMRdata || headerA.points[0] <= 0) return {};
    return {show.cvNMRdata, show.cvNMRdata + headerA.points[0]};
}

// The shift this program shows for point p of dimension 1 of `h` (what the tests measure and hold
// against the instruments' and the independent readers' values).
inline double point_ppm(const cdff_header& h, double p) {
    return point_to_ppm_d(h, 0, p);
}

// Index of the point with the largest magnitude (the phase leaves it where it is).
inline long largest_magnitude(const std::vector<fcomplex>& v) {
    long best = 0;
    for (long i = 1; i < long(v.size()); ++i)
        if (std::norm(v[i]) > std::norm(v[best])) best = i;
    return best;
}

}  // namespace kavo_test
