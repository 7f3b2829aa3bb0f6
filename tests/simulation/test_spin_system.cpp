// Spin-system spectra: line positions and intensities of systems with known answers on both
// solvers, the threshold, list capacity and merge rules, a twelve-spin system, the abort key, and
// the digitised spectrum, the simulated FID and the misfit measure.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "data/dataset.h"
#include "data/empty_data_set.h"
#include "data/units.h"
#include "simulation/spin_system.h"
#include "support/recording_services.h"

using kavo_test::services;

namespace {

// A record at 100 MHz with the given letters and shifts, couplings added by the caller.
spin_system& make_system(const char* nuclei, std::vector<float> shifts, int solver = 1) {
    spin_system& s = *init_spin_system(headerA, show);
    s.spins = static_cast<int>(shifts.size());
    std::strcpy(s.nuclei, nuclei);
    for (size_t i = 0; i < shifts.size(); ++i) s.shift_ppm[i] = shifts[i];
    set_NS_solver(solver);
    return s;
}

void couple(spin_system& s, int k, int l, float hz) {
    s.coupling_hz[k][l] = s.coupling_hz[l][k] = hz;
}

struct line {
    float hz, intensity;
};

std::vector<line> lines_of(const spin_system& s) {
    std::vector<line> lines;
    for (int t = 0; t < s.transition_count; ++t)
        lines.push_back({s.transition_hz[t], s.transition_intensity[t]});
    return lines;
}

void expect_lines(const spin_system& s, const std::vector<line>& expected, float hz_tolerance,
                  float intensity_tolerance) {
    const std::vector<line> got = lines_of(s);
    ASSERT_EQ(got.size(), expected.size());
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_NEAR(got[i].hz, expected[i].hz, hz_tolerance) << "line " << i;
        EXPECT_NEAR(got[i].intensity, expected[i].intensity, intensity_tolerance) << "line " << i;
    }
}

struct system_case {
    const char* name;
    const char* nuclei;
    std::vector<float> shifts;
    std::vector<std::array<float, 3>> couplings;  // spin k, spin l, Hz
    std::vector<line> lines;                      // by falling frequency
};

const system_case system_cases[] = {
    {"AB, strongly coupled",
     "HH",
     {1.00f, 1.10f},
     {{0, 1, 10}},
     {{117.07f, 0.293f}, {107.07f, 1.707f}, {102.93f, 1.707f}, {92.93f, 0.293f}}},
    {"AX, different letters",
     "HX",
     {1.0f, 3.0f},
     {{0, 1, 7}},
     {{303.5f, 1}, {296.5f, 1}, {103.5f, 1}, {96.5f, 1}}},
    {"four uncoupled spins", "ABCD", {1, 2, 3, 4}, {}, {{400, 8}, {300, 8}, {200, 8}, {100, 8}}},
    {"A2 without coupling", "HH", {2, 2}, {}, {{200, 4}}},
    {"A2 with coupling", "HH", {2, 2}, {{0, 1, 12}}, {{200, 4}}},
    // AX with equal letters far apart behaves first-order but the lines lean towards each other.
    {"A3 with coupling", "HHH", {1.5f, 1.5f, 1.5f}, {{0, 1, 7}, {0, 2, 7}, {1, 2, 7}}, {{150, 12}}},
};

TEST(SpinSystem, LinesOfKnownSystemsOnBothSolvers) {
    for (const system_case& c : system_cases) {
        for (int solver : {0, 1}) {
            SCOPED_TRACE(std::string(c.name) + (solver ? " QL" : " Jacobi"));
            spin_system& s = make_system(c.nuclei, c.shifts, solver);
            for (const auto& j : c.couplings) couple(s, static_cast<int>(j[0]), static_cast<int>(j[1]), j[2]);
            ASSERT_EQ(NS_calculate(nullptr).result(), 1);
            expect_lines(s, c.lines, 0.01f, 0.002f);
            EXPECT_EQ(s.overflow_count, 0);
        }
    }
    EXPECT_TRUE(services().boxes.empty());
    EXPECT_EQ(services().wait_cursor_depth, 0);
}

// Intensities of 1 exactly: kept when the threshold equals them, counted as rejected above it.
TEST(SpinSystem, ThresholdKeepsAnEqualIntensity) {
    for (float threshold : {1.0f, std::nextafter(1.0f, 2.0f)}) {
        SCOPED_TRACE(threshold);
        spin_system& s = make_system("HX", {1.0f, 3.0f});
        couple(s, 0, 1, 7);
        s.threshold = threshold;
        ASSERT_EQ(NS_calculate(nullptr).result(), 1);
        EXPECT_EQ(s.transition_count, threshold == 1.0f ? 4 : 0);
        EXPECT_EQ(s.rejected_count, threshold == 1.0f ? 0 : 4);
    }
}

TEST(SpinSystem, MergeJoinsLinesCloserThanATenthOfTheLineWidth) {
    spin_system& s = *init_spin_system(headerA, show);
    s.line_width = 1.0f;
    // 49.87 is within a tenth of 49.95 but not of 50, the line it would join.
    const std::vector<line> list = {{10.0f, 1}, {50.0f, 2}, {49.95f, 3}, {49.87f, 4}, {30, 5}, {30, 6}};
    s.transition_count = static_cast<int>(list.size());
    for (size_t i = 0; i < list.size(); ++i) {
        s.transition_hz[i] = list[i].hz;
        s.transition_intensity[i] = list[i].intensity;
    }
    sort_merge_transitions(s);
    expect_lines(s, {{50.0f, 5}, {49.87f, 4}, {30, 11}, {10.0f, 1}}, 1e-6f, 1e-6f);
    s.transition_count = 0;
    sort_merge_transitions(s);
    EXPECT_EQ(s.transition_count, 0);
}

// All letters equal, random shifts and couplings. The lines of n spins carry n 2^(n-1) in all,
// whatever the shifts and couplings (the trace of I+ I-): a calculation either keeps more than
// 99.9 % of it in an ordered, merged list, or fails and counts the lines it had no room for. It
// never reports success with a cut list.
TEST(SpinSystem, TwelveStronglyCoupledSpinsKeepTheirIntensityOrFail) {
    struct twelve_case {
        const char* name;
        float threshold;
        float shift_range;  // ppm
    };
    const twelve_case cases[] = {
        {"threshold 1e-4, shifts over 1 ppm", 1e-4f, 1.0f},
        {"threshold 1e-4, shifts over 10 ppm", 1e-4f, 10.0f},
    };
    const double expected = 12 * 2048;
    for (const twelve_case& c : cases) {
        SCOPED_TRACE(c.name);
        services().reset();
        std::mt19937 generator(12);
        std::uniform_real_distribution<float> ppm(0.0f, c.shift_range), hz(0.0f, 15.0f);
        std::vector<float> shifts(12);
        for (float& v : shifts) v = ppm(generator);
        spin_system& s = make_system("HHHHHHHHHHHH", shifts);
        s.threshold = c.threshold;
        for (int k = 0; k < 12; ++k)
            for (int l = k + 1; l < 12; ++l) couple(s, k, l, hz(generator));
        const int result = NS_calculate(nullptr).result();
        EXPECT_LE(s.transition_count, BI_MAX);
        const double kept =
            std::accumulate(s.transition_intensity, s.transition_intensity + s.transition_count, 0.0);
        if (result == 1) {
            EXPECT_EQ(s.overflow_count, 0);
            EXPECT_GT(kept, 0.999 * expected);
            EXPECT_LT(kept, 1.0001 * expected);
            for (int t = 1; t < s.transition_count; ++t) {
                EXPECT_LT(s.transition_hz[t], s.transition_hz[t - 1]) << t;
                EXPECT_GE(s.transition_hz[t - 1] - s.transition_hz[t], s.line_width / 10.0f) << t;
            }
            EXPECT_TRUE(services().boxes.empty());
        } else {
            EXPECT_GT(s.overflow_count, 0);
            ASSERT_EQ(services().box_texts().size(), 1u);
            EXPECT_EQ(services().box_texts()[0].rfind(std::to_string(s.overflow_count) + " lines (", 0), 0u)
                << services().box_texts()[0];
        }
        std::printf("%s: %s, %d lines kept, %d lost, %.4f %% of the intensity kept\n", c.name,
                    result ? "done" : "refused", s.transition_count, s.overflow_count,
                    100.0 * kept / expected);
    }
}

// A strongly coupled six-spin system: both solvers give the same spectrum.
TEST(SpinSystem, SolversAgreeOnASixSpinSystem) {
    const std::vector<float> shifts = {1.0f, 1.05f, 1.3f, 2.0f, 2.02f, 3.1f};
    std::vector<std::vector<line>> spectra;
    for (int solver : {0, 1}) {
        spin_system& s = make_system("HHHHHH", shifts, solver);
        for (int k = 0; k < 6; ++k)
            for (int l = k + 1; l < 6; ++l) couple(s, k, l, 2.0f + static_cast<float>(k + 2 * l));
        ASSERT_EQ(NS_calculate(nullptr).result(), 1);
        spectra.push_back(lines_of(s));
    }
    ASSERT_EQ(spectra[0].size(), spectra[1].size());
    for (size_t i = 0; i < spectra[0].size(); ++i) {
        EXPECT_NEAR(spectra[0][i].hz, spectra[1][i].hz, 0.01f);
        EXPECT_NEAR(spectra[0][i].intensity, spectra[1][i].intensity, 0.002f);
    }
}

// The abort key during the calculation, inside the Jacobi rotations or between eigenstates: 0, and
// the transitions collected so far stay in the list.
TEST(SpinSystem, AbortKeepsTheTransitionsCollected) {
    struct abort_case {
        int solver, polls;
    };
    for (const abort_case c : {abort_case{1, 11}, abort_case{0, 20000}}) {
        SCOPED_TRACE(c.solver ? "QL" : "Jacobi");
        std::vector<float> shifts(10);
        for (int i = 0; i < 10; ++i) shifts[i] = 1.0f + 0.1f * static_cast<float>(i);
        spin_system& s = make_system("HHHHHHHHHH", shifts, c.solver);
        for (int k = 0; k < 9; ++k) couple(s, k, k + 1, 7.0f);
        services().abort_polls_until_abort = c.polls;
        EXPECT_EQ(NS_calculate(nullptr).result(), 0);
        EXPECT_GT(s.transition_count, 0);
        EXPECT_EQ(services().wait_cursor_depth, 0);
        services().abort_polls_until_abort = -1;
    }
    EXPECT_TRUE(services().boxes.empty());
}

TEST(SpinSystem, ShortMemoryIsReportedAndLeavesNoCursor) {
    spin_system& s = make_system("HH", {1, 2});
    set_alloc_failure_countdown(3);
    EXPECT_EQ(NS_calculate(nullptr).result(), 0);
    set_alloc_failure_countdown(0);
    EXPECT_EQ(services().box_texts(), std::vector<std::string>{"Memory Allocation error in NS calculate."});
    EXPECT_EQ(services().wait_cursor_depth, 0);
    EXPECT_EQ(s.transition_count, 0);
}

// ---- The digitised spectrum, the FID and the misfit ------------------------------------------------

class SpinSpectrum : public ::testing::Test {
   protected:
    void SetUp() override {
        headerA.points[0] = 512;
        headerA.sweep_width[0] = 511.0f;  // 1 Hz between points
        headerA.offset[0] = 0.0f;
        ASSERT_EQ(make_empty_data_set(), 1);
        s = init_spin_system(headerA, show);
        s->sweep_width = 511.0f;
        s->low_edge = -255.5f;
        ASSERT_EQ(allocate_NS_digitized(512), 1);
    }
    float hz(int point) const { return point_to_hz(static_cast<float>(point), 511.0f, 512, 0.0f); }
    spin_system* s = nullptr;
};

TEST_F(SpinSpectrum, DigitisedLineHasItsHeightAndHalfWidth) {
    s->transition_count = 1;
    s->transition_hz[0] = hz(100);
    s->transition_intensity[0] = 0.5f;
    s->line_width = 2.0f * std::fabs(hz(101) - hz(100));
    s->scale = 300.0f;
    ASSERT_EQ(digitize_NS_spectrum(), 1);
    const fcomplex* d = get_NS_digitized();
    EXPECT_NEAR(d[100].real(), 150.0f, 1e-3f);
    EXPECT_NEAR(d[99].real(), 75.0f, 1e-3f);
    EXPECT_NEAR(d[101].real(), 75.0f, 1e-3f);
    free_NS_digitized();
    EXPECT_EQ(digitize_NS_spectrum(), 0);
}

TEST_F(SpinSpectrum, FidOfALineInsideTheWindow) {
    s->transition_count = 2;
    s->transition_hz[0] = 10.0f;  // 10 Hz above the centre
    s->transition_intensity[0] = 2.0f;
    s->transition_hz[1] = 300.0f;  // outside the window: no signal
    s->transition_intensity[1] = 5.0f;
    s->line_width = 1.5f;
    std::vector<fcomplex> fid(512, fcomplex(9, 9));
    synthesize_NS_FID(fid.data(), 512);
    const double dt = 1.0 / 511.0;
    for (int j : {0, 1, 37, 511}) {
        const double decay = 2.0 * std::exp(-M_PI * 1.5 * j * dt);
        const double phase = 2.0 * M_PI * (0.0 - 10.0) * dt * j;
        EXPECT_NEAR(fid[j].real(), decay * std::cos(phase), 1e-4) << j;
        EXPECT_NEAR(fid[j].imag(), decay * std::sin(phase), 1e-4) << j;
    }
    s->line_width = 0.0f;
    synthesize_NS_FID(fid.data(), 512);
    EXPECT_TRUE(std::all_of(fid.begin(), fid.end(), [](fcomplex v) { return v == fcomplex(0, 0); }));
}

TEST_F(SpinSpectrum, NormalizedVariance) {
    fcomplex* d = get_NS_digitized();
    for (int i = 0; i < 512; ++i) d[i] = fcomplex(static_cast<float>(i % 7), 0);
    double sum = 0;
    for (int i = 0; i < 512; ++i) sum += (i % 7) * (i % 7);
    EXPECT_NEAR(NS_normalized_variance(), std::sqrt(sum), 1e-3) << "measured spectrum all zero";
    for (int i = 0; i < 512; ++i) show.cvNMRdata[i] = fcomplex(2.0f * static_cast<float>(i % 7), 1);
    EXPECT_NEAR(NS_normalized_variance(), 0.5, 1e-6);
    // Over the zoom region only, where the two agree.
    for (int i = 10; i <= 20; ++i) show.cvNMRdata[i] = d[i];
    show.display_layout = 3;
    show.zoom_x0 = 10;
    show.zoom_x1 = 20;
    EXPECT_NEAR(NS_normalized_variance(), 0.0, 1e-6);
}

}  // namespace
