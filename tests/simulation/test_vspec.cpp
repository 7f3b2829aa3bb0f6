// The virtual spectrometer's sample: each line against the direct formula in every acquisition
// scheme, a sample file's amplitude and tip angle, unusable files, the noise and its seed, the
// digitiser's clipping, the waits on an injected clock, and when the sample is built again.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <numbers>
#include <string>
#include <vector>

#include "data/dataset.h"
#include "data/services.h"
#include "platform/system.h"
#include "simulation/vspec.h"
#include "support/recording_services.h"
#include "support/temp_dir.h"

using kavo_test::services;
using kavo_test::write_file_bytes;

namespace {

// The clock's seconds field at `second`.
void pin_seconds(int second) {
    pin_clock(static_cast<std::time_t>(60) * 20000000 + second);
}

// The signal of one line as the acquisition samples it, straight from the formula: the real part
// at t, the imaginary part at t too, or half a dwell later and negated when sequential.
std::vector<fcomplex> direct_line(const vspec_acquisition& a, double hz, double amplitude) {
    std::vector<fcomplex> fid(static_cast<size_t>(a.points));
    if (a.mode == 0) return fid;
    double dt = 1.0 / (a.sweep_width == 0 ? 1.0 : std::fabs(a.sweep_width));
    if (a.mode == 2) dt /= 2;
    const double delta = a.offset - hz, pi = std::numbers::pi;
    double t = a.first_point_delay - 0.7 * dt;
    for (auto& p : fid) {
        const double re = std::cos(2 * pi * delta * t) * amplitude * a.gain * std::exp(-0.4 * pi * t);
        if (a.mode == 2) t += dt;
        const double im = (a.mode == 2 ? -1 : 1) * std::sin(2 * pi * delta * t) * amplitude * a.gain *
                          std::exp(-0.4 * pi * t);
        p = fcomplex(static_cast<float>(re), static_cast<float>(im));
        t += dt;
    }
    return fid;
}

double largest_difference(const std::vector<fcomplex>& a, const std::vector<fcomplex>& b) {
    double most = 0;
    for (size_t i = 0; i < a.size(); ++i) most = std::max(most, static_cast<double>(std::abs(a[i] - b[i])));
    return most;
}

class VirtualSample : public kavo_test::TempDirTest {
   protected:
    void SetUp() override {
        TempDirTest::SetUp();
        headerA.points[0] = 4096;
        headerA.sweep_width[0] = 2000.0f;
        headerA.acquisition_mode[0] = 1;
        headerA.receiver_gain = 1;
        headerA.pulse_length = 10.0f;
        pin_seconds(17);
    }
    void TearDown() override {
        replace_monotonic_clock(nullptr);
        TempDirTest::TearDown();
    }
    // A sample file with the given header lines and one transition at `hz` of intensity 100.
    std::string sample_file(const std::string& head, double hz) {
        char row[96];
        std::snprintf(row, sizeof row, "    1   % 12.4f   0.0000   100.000\r\n", hz);
        const std::string file = path("sample.fs");
        write_file_bytes(
            file, "KAVOsimulation\r\nSample Name = probe\r\nSpectrometer Frequency = 400.0 MHz\r\n" + head +
                      "\r\nNumber   Transitions(Hz)  Transitions(PPM)    Intensities\r\n\r\n" + row +
                      "\r\nEnd KAVO Simulation File\r\n");
        set_vspec_file_path(file.c_str());
        return file;
    }
};

// Stepping each line's phasor stays on the direct formula over many resynchronising blocks and an
// uneven tail, adds to what the FID holds, and samples each scheme as it should.
TEST_F(VirtualSample, LinesFollowTheDirectFormulaInEveryScheme) {
    struct {
        const char* name;
        int mode;
        double sweep_width, offset, hz, delay;
        long points;
    } cases[] = {
        {"simultaneous, off the offset", 1, 5000, 100, 1337.5, 1e-4, 5003},
        {"sequential: sine half a dwell later", 2, 5000, 0, -700, 2e-4, 2051},
        {"another mode counts as simultaneous", 3, 3000, 50, 50.25, 0, 1030},
        {"negative sweep width", 1, -2000, 0, 333, 5e-4, 1025},
        {"sweep width 0 counts as 1 Hz", 1, 0, 0.1, 0, 0, 10},
        {"real acquisition adds nothing", 0, 5000, 0, 10, 0, 64},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        vspec_acquisition a;
        a.points = c.points;
        a.sweep_width = c.sweep_width;
        a.mode = c.mode;
        a.offset = c.offset;
        a.first_point_delay = c.delay;
        a.gain = 3;
        const fcomplex held(1.0f, -2.0f);
        std::vector<fcomplex> fid(static_cast<size_t>(c.points), held);
        add_vspec_line(fid.data(), a, c.hz, 1000.0);
        for (auto& p : fid) p -= held;
        EXPECT_LT(largest_difference(fid, direct_line(a, c.hz, 1000.0)), 2e-3);
    }
}

// A line at the offset does not turn: its real part is the decay with the sample's amplitude and
// the pulse's tip angle (sensitivity x 0.095 x concentration / intensity per spin x sin(pi/2 x
// pulse / PW90)), its imaginary part 0; the file names the sample and its frequency.
TEST_F(VirtualSample, AmplitudeFollowsTheSampleAndTheTipAngle) {
    sample_file("Concentration = 2\r\nEBsensitivity = 200\r\nPW90 = 10\r\nIntensity_per_spin = 4\r\n", 250.0);
    struct {
        const char* name;
        float pulse;
        double factor;
    } cases[] = {{"90 degrees", 10.0f, 1.0}, {"30 degrees", 10.0f / 3, 0.5}, {"180 degrees", 20.0f, 0.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        headerA.pulse_length = c.pulse;
        std::vector<fcomplex> fid(4096);
        ASSERT_TRUE(read_vspec_sample(fid.data(), headerA, 250.0f).ok());
        vspec_acquisition a = vspec_acquisition_of(headerA, 250.0f);
        const std::vector<fcomplex> expected = direct_line(a, 250.0, 950.0 * c.factor);
        EXPECT_LT(largest_difference(fid, expected), 1e-3);
        // The first point lies 0.7 dwell before the (zero) first-point delay.
        EXPECT_NEAR(fid[0].real(), 950.0 * c.factor * std::exp(0.4 * std::numbers::pi * 0.7 / 2000), 1e-3);
        EXPECT_EQ(fid[100].imag(), 0.0f);
    }
    EXPECT_STREQ(headerA.comment, " probe");
    EXPECT_EQ(headerA.frequency[0], 400.0f);
}

// A sample that cannot give a finite signal is refused with a message, the FID left as it was; a
// transition that cannot is skipped with one.
TEST_F(VirtualSample, UnusableSamplesAddNothing) {
    struct {
        const char* name;
        std::string head;
        const char* message;
    } cases[] = {
        {"intensity per spin 0", "Intensity_per_spin = 0\r\n", "gives no signal"},
        {"PW90 0", "PW90 = 0\r\n", "gives no signal"},
        {"missing file", "", "Unable to open file pointer for"},
        {"intensity beyond single precision", "", "not finite numbers were skipped"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        services().reset();
        const std::string file = sample_file(c.head, 10.0);
        if (c.message[0] == 'U') set_vspec_file_path((file + ".gone").c_str());
        if (c.message[0] == 'n') {
            std::string bytes = kavo_test::read_file_bytes(file);
            bytes.replace(bytes.find("100.000"), 7, "1e300  ");
            write_file_bytes(file, bytes);
        }
        std::vector<fcomplex> fid(4096);
        const outcome read = read_vspec_sample(fid.data(), headerA, 0.0f);
        EXPECT_EQ(read.ok(), c.message[0] == 'n');
        EXPECT_TRUE(std::all_of(fid.begin(), fid.end(), [](fcomplex p) { return p == fcomplex(0, 0); }));
        ASSERT_EQ(services().boxes.size(), 1u);
        EXPECT_NE(services().boxes[0].text.find(c.message), std::string::npos) << services().boxes[0].text;
        // A sample refused fails with its box's text.
        if (!read.ok()) {
            EXPECT_EQ(read.text(), services().boxes[0].text);
        }
    }
}

// The seed: the clock's seconds, times the last seed when there is one, divided by 3 until it
// fits 15 bits.
TEST_F(VirtualSample, SeedsFollowTheClocksSeconds) {
    const int seconds[] = {37, 59, 59, 0, 5};
    const int32_t seeds[] = {37, 2183, 14310, 0, 5};
    for (int i = 0; i < 5; ++i) {
        pin_seconds(seconds[i]);
        EXPECT_EQ(seed_vspec_noise(), seeds[i]) << "call " << i;
    }
}

// Noise lies within +-32767 x gain / 13000 with either sign, repeats for the same clock and seed,
// and differs from one scan to the next.
TEST_F(VirtualSample, NoiseIsBoundedSignedAndCarriedOn) {
    const long n = 4096;
    std::vector<fcomplex> first(n), second(n), again(n);
    add_vspec_noise(first.data(), n, 3);
    add_vspec_noise(second.data(), n, 3);
    reset_vspec_state();
    add_vspec_noise(again.data(), n, 3);
    const float bound = 32767.0f * 3 / 13000;
    int negative = 0;
    for (const fcomplex& p : first) {
        EXPECT_LE(std::fabs(p.real()), bound);
        EXPECT_LE(std::fabs(p.imag()), bound);
        negative += (p.real() < 0) + (p.imag() < 0);
    }
    EXPECT_GT(negative, n * 2 / 3);
    EXPECT_LT(negative, n * 4 / 3);
    EXPECT_EQ(first, again);
    EXPECT_NE(first, second);
}

// With debug messages on, one box shows the seed and the first ten values of each part.
TEST_F(VirtualSample, DebugBoxShowsTheSeedAndTheFirstValues) {
    set_debug_messages(1);
    pin_seconds(41);
    std::vector<fcomplex> scan(64);
    add_vspec_noise(scan.data(), 64, 1);
    set_debug_messages(0);
    ASSERT_EQ(services().boxes.size(), 1u);
    std::string expected = "seed = 41\n";
    char row[96];
    for (int i = 0; i < 10; ++i) {
        std::snprintf(row, sizeof row, "% 2d % 5.3f   % 2d % 5.3f\n", i + 1, double(scan[i].real()), i + 1,
                      double(scan[i].imag()));
        expected += row;
    }
    EXPECT_EQ(services().boxes[0].text, expected);
}

// Each scan is clipped to the digitiser's range before it is added: a strong signal saturates every
// scan at 4096, a weak one keeps its noise.
TEST_F(VirtualSample, ScansAreClippedBeforeTheyAreAdded) {
    const long n = 8;
    std::vector<fcomplex> fid(n, fcomplex(5.0f, 0.0f));
    fid[0] = fcomplex(1e6f, -1e7f);
    fid[1] = fcomplex(-4100.0f, 4095.0f);
    fid[2] = fcomplex(NAN, 5.0f);
    std::vector<fcomplex> data(n), scan(n);
    for (int s = 0; s < 3; ++s) add_vspec_scan(data.data(), scan.data(), fid.data(), n, 1);
    EXPECT_EQ(data[0], fcomplex(3 * 4096.0f, -3 * 4096.0f));
    EXPECT_EQ(data[1].real(), -3 * 4096.0f);
    EXPECT_EQ(data[2].real(), 0.0f);  // no number reads 0
    EXPECT_LE(data[1].imag(), 3 * 4096.0f);
    EXPECT_GE(data[1].imag(), 3 * (4095.0f - 32767.0f / 13000));
    for (long i = 3; i < n; ++i) EXPECT_NEAR(data[i].real(), 15.0f, 3 * 32767.0f / 13000);
}

int64_t fake_now = 0;
int64_t ticking_clock() {
    return ++fake_now;
}

// Only whole seconds are waited, on the monotonic clock; the abort key ends a wait early.
TEST_F(VirtualSample, WaitsTheWholeSecondsOnTheClock) {
    replace_monotonic_clock(ticking_clock);
    struct {
        float seconds;
        int64_t waited;
    } cases[] = {{0.5f, 0}, {1.5f, 1000}, {2.99f, 2000}, {-3.0f, 0}, {NAN, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seconds);
        fake_now = 0;
        EXPECT_FALSE(wait_seconds(c.seconds));
        EXPECT_GE(fake_now, c.waited);
        EXPECT_LE(fake_now, c.waited + 60);
    }
    fake_now = 0;
    services().abort_polls_until_abort = 2;  // the clearing read, one step, then the key
    EXPECT_TRUE(wait_seconds(30.0f));
    EXPECT_LT(fake_now, 200);
}

// The sample is kept between acquisitions of the same length, built anew for another length, and
// marked for rebuilding by GS only when another file is chosen (letter case aside). A sample file
// that cannot be read leaves the rebuild pending.
TEST_F(VirtualSample, SampleIsRebuiltOnlyWhenSomethingChanged) {
    set_vspec_file_path(path("missing.fs").c_str());
    headerA.points[0] = 256;
    ASSERT_NE(vspec_sample_for(256), nullptr);
    EXPECT_FALSE(build_vspec_sample(headerA, 0.0f).ok());
    EXPECT_TRUE(vspec_reload_pending());
    sample_file("Concentration = 2\r\nEBsensitivity = 200\r\nPW90 = 10\r\nIntensity_per_spin = 4\r\n", 250.0);
    EXPECT_TRUE(vspec_reload_pending());
    const fcomplex* fid = vspec_sample_for(256);
    ASSERT_NE(fid, nullptr);
    headerA.points[0] = 256;
    EXPECT_TRUE(build_vspec_sample(headerA, 0.0f).ok());
    EXPECT_FALSE(vspec_reload_pending());
    EXPECT_EQ(vspec_sample_for(256), fid);
    EXPECT_FALSE(vspec_reload_pending());
    vspec_sample_for(512);
    EXPECT_TRUE(vspec_reload_pending());
    headerA.points[0] = 512;
    EXPECT_TRUE(build_vspec_sample(headerA, 0.0f).ok());

    const std::string chosen = path("Sample.FS");
    set_vspec_file_path(chosen.c_str());
    struct {
        const char* name;
        std::string answer;  // empty: cancelled
        int result;
        bool reload;
        std::string path_after;
    } cases[] = {
        {"same file in other letters", path("SAMPLE.fs"), 1, false, path("SAMPLE.fs")},
        {"cancelled", "", 0, false, path("SAMPLE.fs")},
        {"another file", path("other.fs"), 1, true, path("other.fs")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        services().file_dialog_answers.push_back({c.answer, 0});
        EXPECT_EQ(get_vspec_sample(nullptr), c.result);
        EXPECT_EQ(vspec_reload_pending(), c.reload);
        EXPECT_EQ(std::string(get_vspec_file_path()), c.path_after);
    }
}

}  // namespace
