// The demo as a user without a display meets it: the bundled macro reads the example FID,
// broadens, transforms and phases it and saves the spectrum; a headless run then ends by itself.
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "road_fixture.h"
#include "support/child_process.h"

namespace {

using kavo_test::RoadTest;
namespace fs = std::filesystem;

// Half a point of the example's axis is 0.0012 ppm; the peak of a line lies within two points.
constexpr double PEAK_PPM_TOLERANCE = 0.005;
// After the phase correction every line is absorptive: the sum of the points around a line (where
// the dispersive part cancels) is real within this many degrees; uncorrected it is some 35.
constexpr double MAX_LINE_PHASE_DEGREES = 8.0;
// The points around a line that the sum takes.
constexpr double LINE_WINDOW_PPM = 0.1;

std::string demo_macro_text() {
    std::ifstream in(KAVO_SOURCE_DIR "/src/resources/demo.mac", std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

struct line_found {
    long peak = -1;            // the point of largest magnitude near the line
    double phase_degrees = 0;  // of the sum of the points near the line
};

line_found find_line(const cdff_header& h, const std::vector<fcomplex>& v, double ppm) {
    line_found found;
    std::complex<double> sum;
    for (long i = 0; i < long(v.size()); ++i) {
        if (std::abs(kavo_test::point_ppm(h, double(i)) - ppm) > LINE_WINDOW_PPM) continue;
        sum += std::complex<double>(v[i]);
        if (found.peak < 0 || std::norm(v[i]) > std::norm(v[found.peak])) found.peak = i;
    }
    found.phase_degrees = std::arg(sum) * 180.0 / M_PI;
    return found;
}

TEST_F(RoadTest, DemoTurnsTheExampleFidIntoAPhasedSpectrumAndSavesIt) {
    ASSERT_TRUE(write_example_fid(path("DATA/example.fid")));
    kavo_test::write_file_bytes(path("MAC/demo.mac"), demo_macro_text());

    ASSERT_TRUE(run_macro(path("MAC/demo.mac")));
    EXPECT_EQ(headless::status_text(0), "Macro Completed Successfully");
    EXPECT_EQ(boxes(), std::vector<std::string>{}) << "a batch run asks nothing";

    const std::string spectrum = path("DATA/spectrum.dat");
    ASSERT_TRUE(fs::exists(spectrum)) << "the demo saves the spectrum in the data folder";
    ASSERT_TRUE(FileRead(nullptr, spectrum.c_str()));
    EXPECT_EQ(headerA.domain[0], 1) << "frequency domain";
    EXPECT_FLOAT_EQ(headerA.total_lb[0], 1.0f) << "EM 1 was applied";
    const std::vector<fcomplex> v = kavo_test::current_slice();
    ASSERT_EQ(long(v.size()), example_fid::POINTS);

    for (const example_fid::line& line : example_fid::lines()) {
        SCOPED_TRACE(line.ppm);
        const line_found found = find_line(headerA, v, line.ppm);
        ASSERT_GE(found.peak, 0);
        EXPECT_NEAR(kavo_test::point_ppm(headerA, double(found.peak)), line.ppm, PEAK_PPM_TOLERANCE);
        EXPECT_NEAR(found.phase_degrees, 0.0, MAX_LINE_PHASE_DEGREES)
            << "absorption after the phase correction";
    }
    const long tallest = kavo_test::largest_magnitude(v);
    EXPECT_NEAR(kavo_test::point_ppm(headerA, double(tallest)), 3.71, PEAK_PPM_TOLERANCE);
}

// The spectrum the demo wrote: transformed, broadened by 1 Hz, its tallest line where the example
// puts it.
void expect_demo_spectrum(const fs::path& spectrum) {
    ASSERT_TRUE(FileRead(nullptr, spectrum.c_str())) << spectrum;
    EXPECT_EQ(headerA.domain[0], 1) << "frequency domain";
    EXPECT_FLOAT_EQ(headerA.total_lb[0], 1.0f) << "EM 1 was applied";
    const std::vector<fcomplex> v = kavo_test::current_slice();
    ASSERT_EQ(long(v.size()), example_fid::POINTS);
    EXPECT_NEAR(kavo_test::point_ppm(headerA, double(kavo_test::largest_magnitude(v))), 3.71,
                PEAK_PPM_TOLERANCE);
}

// The demo as the build lays it out (bin/MAC/demo.mac, bin/DATA/example.fid written by the
// build's tool), run by the real program in its own process, as `make run` runs it: on the
// offscreen platform asked for, with no display at all (an ssh session, a cron job) and with a
// display named that cannot be reached, where the program chooses the offscreen platform itself.
TEST(BuiltDemo, RunsHeadlessAndExitsWithTheSpectrumWritten) {
    const fs::path bin = fs::path(KAVO_PROGRAM).parent_path();
    ASSERT_TRUE(fs::exists(bin / "DATA/example.fid")) << "the build writes the example FID";
    ASSERT_TRUE(fs::exists(bin / "MAC/demo.mac")) << "the build copies the demo macro";
    const fs::path spectrum = bin / "DATA/spectrum.dat";
    struct {
        const char* what;
        kavo_test::child_environment environment;
    } cases[] = {
        {"offscreen asked for", {{{"QT_QPA_PLATFORM", "offscreen"}}}},
        {"no display", {{}, {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}}},
        {"a display nobody serves", {{{"DISPLAY", ":97"}}, {"WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(spectrum);
        // The watchdog: a program that never ends its loop is ended after two minutes.
        const int status = kavo_test::run_child(
            {KAVO_PROGRAM, {"kavo", "-m", (bin / "MAC/demo.mac").string()}, "", "", "", 120}, c.environment);
        ASSERT_LT(status, 128) << "the program ended by signal " << status - 128;
        EXPECT_EQ(status, 0);
        expect_demo_spectrum(spectrum);
    }
}

// Without a display only a macro can run: the window asked for says so and the program ends with
// the status of a run that had no macro to run.
TEST(BuiltProgram, WithoutADisplayAndWithoutAMacroSaysSoAndEnds) {
    const fs::path out = fs::temp_directory_path() / ("kavo-no-display-" + std::to_string(getpid()));
    kavo_test::child_environment environment({}, {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"});
    const int status = kavo_test::run_child({KAVO_PROGRAM, {"kavo"}, "", out.string(), "", 60}, environment);
    std::ifstream in(out);
    std::ostringstream said;
    said << in.rdbuf();
    fs::remove(out);
    EXPECT_EQ(status, 2) << said.str();
    EXPECT_NE(said.str().find("kavo: no display; run a macro with -m FILE"), std::string::npos) << said.str();
}

}  // namespace
