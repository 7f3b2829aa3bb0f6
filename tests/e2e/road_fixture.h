// The program started headless in-process, with a program folder of its own (DATA/ and MAC/ in
// the test's folder), driven by macros as a user's batch run would drive it.
#pragma once

#include <complex>
#include <filesystem>
#include <string>
#include <vector>

#include "data/dataset.h"
#include "data/file.h"
#include "data/units.h"
#include "example_fid.h"
#include "shell/key_dispatch.h"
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
