// The auto-phase work data and their builders, the baseline regions QT reports, and QT's
// answers; the simplex search itself runs with the analysis layer's minimiser in the shell tests.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "processing/auto_phase_simplex.h"
#include "processing/baseline_segments.h"
#include "processing/ft.h"
#include "test_phase_fixture.h"

using namespace kavo_test;

namespace {

class AutoPhaseSimplexTest : public PhaseFixture {};

// 64 segments of 16 points: noise of standard deviation 1 in the segments marked '.', 100 in
// those marked 'S' (the pattern is repeated to 64 characters).
point_filler segment_noise(const std::string& pattern) {
    auto random = std::make_shared<std::mt19937>(11);
    return [random, pattern](long i, const row_position&) {
        std::normal_distribution<float> noise(
            0.0f, pattern[size_t(i / 16) % pattern.size()] == 'S' ? 100.0f : 1.0f);
        return fcomplex(noise(*random), 0.0f);
    };
}

std::string segments(int quiet_left, int signal, int quiet_right) {
    return std::string(size_t(quiet_left), '.') + std::string(size_t(signal), 'S') +
           std::string(size_t(quiet_right), '.');
}

}  // namespace

TEST_F(AutoPhaseSimplexTest, BaselineRegionsAreTheEndsOfTheQuietRuns) {
    struct Case {
        const char* name;
        long n;
        std::string pattern;
        int found;
        baseline_region_ends ends;
    } cases[] = {
        {"signal between two quiet ends", 1024, segments(10, 40, 14), 1, {9, 50, 9, 50, 3.0f}},
        {"two signal blocks", 1024, segments(5, 10, 0) + segments(20, 9, 20), 1, {4, 15, 34, 44, 3.0f}},
        {"quiet everywhere: the first run reaches the end", 1024, ".", 0, {}},
        {"signal at the start: the scans meet one gap", 1024, segments(0, 4, 60), 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        make(LEVEL_NONE, c.n, 1, 1, 1, segment_noise(c.pattern));
        EXPECT_EQ(find_baseline_regions(show.cvNMRdata, c.n), c.found);
        const baseline_region_ends e = get_baseline_region_ends();
        EXPECT_EQ(std::vector<int>({e.left1, e.left2, e.right1, e.right2}),
                  std::vector<int>({c.ends.left1, c.ends.left2, c.ends.right1, c.ends.right2}));
        if (c.found) {
            EXPECT_FLOAT_EQ(e.multiple, c.ends.multiple);
        }
    }
}

// QT reports the ends in a box; where none can be found, it fails with the box that says so, and the
// data stay as they were. The loops that double the multiple end on noise-free and on short vectors.
TEST_F(AutoPhaseSimplexTest, QtReportsTheRegionsOrFailsWithoutChangingTheData) {
    struct Case {
        const char* name;
        long n;
        point_filler fill;
        std::string box;
    } cases[] = {
        {"baseline segments 0-9 and 50-63", 1024, segment_noise(segments(10, 40, 14)),
         "Left1 = 9   Left2 = 50\nRight1 = 9   Right2 = 50"},
        {"all zero", 4096, [](long, const row_position&) { return fcomplex(0.0f, 0.0f); },
         "failed to establish necessary baseline points"},
        {"too short for one segment", 8, segment_noise("."), "failed to establish necessary baseline points"},
        {"too few segments", 40, segment_noise("."), "failed to establish necessary baseline points"},
        {"one infinite point", 1024,
         [](long i, const row_position&) {
             return i == 300 ? fcomplex(std::numeric_limits<float>::infinity(), 0.0f) : fcomplex(1.0f, 0.0f);
         },
         "The data hold 1 points that are not finite numbers (NaN or infinite):\nQT would spread them or "
         "store them, and is refused."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        make(LEVEL_NONE, c.n, 1, 1, 1, c.fill);
        headerA.phase_A[0] = 7.0f;
        EXPECT_EQ(qt_command(nullptr, "QT", nullptr).ok(), c.box.starts_with("Left1"));
        EXPECT_EQ(services().box_texts(), std::vector<std::string>({c.box}));
        EXPECT_EQ(snapshot(), original());
        EXPECT_EQ(headerA.phase_A[0], 7.0f);
        EXPECT_EQ(get_auto_phase_data(), nullptr);
    }
}

// A vector shorter than the count asked for is taken whole (the step was once the vector over the
// count, which took only its first part).
TEST_F(AutoPhaseSimplexTest, QpDataPickPointsAtEqualSteps) {
    struct Case {
        long n;
        int count, points;
        long step;
    } cases[] = {{16384, 4096, 4096, 4}, {1000, 4096, 1000, 1}, {4096, 1024, 1024, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.n);
        make(LEVEL_NONE, c.n);
        ASSERT_EQ(make_QP_phase_data(c.count), c.points);
        const fcomplex* work = get_auto_phase_data();
        for (int j = 0; j < c.points; ++j) ASSERT_EQ(work[j], original()[0][j * c.step]) << j;
        EXPECT_EQ(get_auto_phase_A(), 0.0f);
    }
}

// The costs turn the work data from the carried trial to the new one: judged from any earlier
// trial, a trial gives the same data and the same cost.
TEST_F(AutoPhaseSimplexTest, CostsTurnTheWorkDataToEachTrial) {
    make(LEVEL_NONE, 2048);
    show.noise_level = 0.05f;
    ASSERT_EQ(make_QP_phase_data(2048), 2048);
    double target[2] = {40.0, -25.0};
    const double direct = auto_phase_cost_AB(target);
    const std::vector<fcomplex> at_target(get_auto_phase_data(), get_auto_phase_data() + 2048);
    EXPECT_LT(max_difference(at_target, turned(original()[0], {40, -25, 0}, 0)), 1e-4);
    double elsewhere[2] = {-120.0, 75.0};
    auto_phase_cost_AB(elsewhere);
    double only_a[1] = {10.0};
    auto_phase_cost_A(only_a);
    EXPECT_EQ(get_auto_phase_B(), 75.0f);
    EXPECT_NEAR(auto_phase_cost_AB(target), direct, 1e-6 * std::fabs(direct));
    EXPECT_LT(max_difference({get_auto_phase_data(), get_auto_phase_data() + 2048}, at_target), 1e-4);
    // The plain measure: squares of the negative real parts plus the small positive ones.
    double expected = 0;
    for (const fcomplex& p : at_target) {
        const double re = p.real();
        expected += re < 0 ? re * re : (re < 0.25 ? re : 0.0);
    }
    EXPECT_NEAR(auto_phase_cost_AB(target), expected, 1e-6 * std::fabs(expected) + 1e-9);
}

TEST_F(AutoPhaseSimplexTest, AutoPhaseDataRefuseWhatCannotBeTransformed) {
    struct Case {
        const char* name;
        long n;
        float sweep_width;
        std::vector<std::string> boxes;
    } cases[] = {
        {"not a power of two", 1000, 1000.0f, {"Data must be a power of two."}},
        {"no sweep width", 1024, 0.0f, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        make(LEVEL_NONE, c.n);
        headerA.sweep_width[0] = c.sweep_width;
        EXPECT_EQ(make_auto_phase_data(1024, 1), 0);
        EXPECT_EQ(services().box_texts(), c.boxes);
        EXPECT_EQ(get_auto_phase_data(), nullptr);
        EXPECT_EQ(snapshot(), original());
    }
}

// A line keeps its frequency: made from a spectrum, the work data have their largest point where
// the spectrum has it, at the finer spacing of a factor above 1.
TEST_F(AutoPhaseSimplexTest, AutoPhaseDataKeepTheLineWhereItIs) {
    constexpr long N = 1024;
    constexpr long BIN = 100;
    make(LEVEL_NONE, N, 1, 1, 1, [](long i, const row_position&) {
        const double t = double(i) / N;
        return fcomplex(float(std::cos(2 * M_PI * BIN * t) * std::exp(-5.0 * t)),
                        float(std::sin(2 * M_PI * BIN * t) * std::exp(-5.0 * t)));
    });
    ASSERT_EQ(forward_fft(int32_t(N), show.cvNMRdata, 1), 1);
    long peak = 0;
    for (long i = 0; i < N; ++i)
        if (std::abs(show.cvNMRdata[i]) > std::abs(show.cvNMRdata[peak])) peak = i;
    for (int factor : {1, 2}) {
        SCOPED_TRACE(factor);
        ASSERT_EQ(make_auto_phase_data(int(N), factor), int(N) * factor);
        const fcomplex* work = get_auto_phase_data();
        long found = 0;
        for (long i = 0; i < N * factor; ++i)
            if (std::abs(work[i]) > std::abs(work[found])) found = i;
        EXPECT_NEAR(double(found), double(peak * factor), 1.0);
    }
}
