// The quick baseline QB: unattended FB without arguments, and the point-by-point baseline with
// arguments (the point test, the smoothing, show versus subtract), with the refusal of windows
// too small to halve and the bridge that starts at point 0.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>

#include "processing/baseline_segments.h"
#include "processing/fit_baseline.h"
#include "processing/fix_baseline.h"
#include "processing/magnitude.h"
#include "processing/quick_baseline.h"
#include "test_ft_dataset.h"

using kavo_test::FtDataSetTest;
using kavo_test::row_values;
using kavo_test::services;

namespace {

row_values noisy_spectrum(long n, double a, double b, double c, float sd) {
    std::mt19937 gen(11);
    std::normal_distribution<float> d(0.0f, sd);
    row_values v(static_cast<size_t>(n));
    for (long i = 0; i < n; ++i) {
        const double x = double(i);
        const float base = float(a + b * x + c * x * x);
        const float p1 = 400.0f / (1.0f + std::pow((float(i) - 0.3f * float(n)) / 3.0f, 2.0f));
        const float p2 = 250.0f / (1.0f + std::pow((float(i) - 0.65f * float(n)) / 5.0f, 2.0f));
        v[size_t(i)] = fcomplex(base + p1 + p2 + d(gen), d(gen));
    }
    return v;
}

}  // namespace

class QuickBaseline : public FtDataSetTest {
   protected:
    void SetUp() override {
        FtDataSetTest::SetUp();
        reset_FB_state();
        RM = 3.0f;
        show.display_layout = 1;
    }
    void TearDown() override {
        reset_FB_state();
        show.display_layout = 0;
        show.zoom_x0 = show.zoom_x1 = 0;
        FtDataSetTest::TearDown();
    }
    int qb(const std::string& words = "") { return command(do_QB, words); }
};

// QB alone fits the automatic segments by least squares and takes the polynomial out: a gentle
// quadratic baseline under two peaks ends flat within the noise, and the data are modified.
TEST_F(QuickBaseline, WithoutArgumentsFlattensThroughFB) {
    make_1D(noisy_spectrum(2048, 120.0, -0.05, 2e-5, 1.0f));
    data_modified = 0;
    EXPECT_EQ(qb(), 1);
    EXPECT_EQ(data_modified, 1);
    EXPECT_EQ(is_FB_active(), 0);
    const row_values after = current();
    for (long first : {0L, 200L, 900L, 1500L, 1900L}) {
        double mean = 0;
        for (long i = first; i < first + 100; ++i) mean += after[size_t(i)].real();
        EXPECT_NEAR(mean / 100.0, 0.0, 1.0) << first;
    }
}

// With "show" the data become the baseline; without it the same baseline is subtracted, so the
// two results add up to the original. Neither marks the data modified.
TEST_F(QuickBaseline, ShowAndSubtractUseOneBaseline) {
    const row_values data = noisy_spectrum(1024, 40.0, 0.02, 0.0, 1.0f);
    make_1D(data);
    EXPECT_EQ(qb("32 3 show"), 1);
    const row_values baseline = current();
    make_1D(data);
    EXPECT_EQ(qb("32 3"), 1);
    const row_values corrected = current();
    EXPECT_EQ(data_modified, 0);
    for (size_t i = 0; i < data.size(); ++i) {
        ASSERT_NEAR(baseline[i].real() + corrected[i].real(), data[i].real(), 1e-3f) << i;
        ASSERT_EQ(corrected[i].imag(), data[i].imag());
    }
    // The peaks are not baseline: the baseline under them stays near the baseline level.
    EXPECT_LT(baseline[307].real(), 60.0f);
    EXPECT_GT(corrected[307].real(), 350.0f);
    // The last point is never tested: it is a gap point and keeps its value.
    EXPECT_EQ(corrected.back().real(), data.back().real());
}

// Windows below 2 points cannot be halved for the levels beyond the range: QB refuses them and
// changes nothing.
TEST_F(QuickBaseline, RefusesWindowsBelowTwoPoints) {
    const row_values data = noisy_spectrum(256, 10.0, 0.0, 0.0, 1.0f);
    for (const char* words : {"1", "0", "-4 3"}) {
        SCOPED_TRACE(words);
        make_1D(data);
        EXPECT_EQ(qb(words), 0);
        EXPECT_EQ(current(), data);
    }
}

// A first point whose value is exactly 0 is a gap even when it passes the test; the bridge to the
// first baseline point then starts at point 0 (it must not reach before it).
TEST_F(QuickBaseline, BridgeStartsAtPointZero) {
    row_values data(256);
    for (size_t i = 0; i < data.size(); ++i) data[i] = fcomplex(0.01f * float(1 + i % 3), 0.0f);
    data[0] = fcomplex(0.0f, 0.0f);
    make_1D(data);
    EXPECT_EQ(qb("8 100"), 1);
    const row_values after = current();
    EXPECT_EQ(after[0].real(), 0.0f);
    for (size_t i = 1; i + 1 < after.size(); ++i) EXPECT_NEAR(after[i].real(), 0.0f, 0.05f) << i;
}

// The point test: the window sits about the point, at the start or at the end of the vector, and
// a window wider than half the vector fails every point.
TEST_F(QuickBaseline, PointTestWindows) {
    row_values v(64, fcomplex(0.0f, 0.0f));
    v[40] = fcomplex(10.0f, 0.0f);  // a step of 10 inside the windows that hold point 40
    struct Case {
        const char* name;
        long i, window;
        float noise;
        int expected;
    } cases[] = {
        {"window about the point holds the spike", 42, 8, 1.0f, 0},
        {"window about the point misses it", 30, 8, 1.0f, 1},
        {"spike within noise x factor", 42, 8, 4.0f, 1},
        {"start window 0..7", 2, 8, 1.0f, 1},
        {"end window N-n-1..N-2", 62, 8, 1.0f, 1},
        {"window above N/2", 10, 33, 100.0f, 0},
        {"window of N/2", 10, 32, 100.0f, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(is_baseline_point(v.data(), 64, c.i, c.window, c.noise, 3.0f), c.expected);
    }
    EXPECT_EQ(is_baseline_segment(v.data(), 64, 16, 23, 1.0f, 3.0f), 0);
    EXPECT_EQ(is_baseline_segment(v.data(), 64, 36, 43, 1.0f, 3.0f), 1);
}

// One smoothing pass: running six-point means from the left, then the last five values replaced
// one after the other; runs of fewer than six intervals are left alone.
TEST_F(QuickBaseline, SmoothingPass) {
    float b[8] = {6, 0, 0, 0, 0, 0, 0, 12};
    smooth6_pass(b, 0, 7);
    // B[0] = (6 + 0 x 5) / 6, B[1] the mean of B[1..6]; B[2] = B[end - 5] is not changed.
    const int t = 2;
    float expected[8] = {1, 0, 0, 0, 0, 0, 0, 12};
    for (int q = 1; q <= 5; ++q) {
        float sum = 0;
        for (int k = 0; k < 6; ++k) sum += expected[t + k];
        expected[t + q] = sum / 6.0f;
    }
    for (int i = 0; i < 8; ++i) EXPECT_FLOAT_EQ(b[i], expected[i]) << i;
    float short_run[6] = {1, 2, 3, 4, 5, 6};
    smooth6_run(short_run, 0, 5);
    EXPECT_EQ(short_run[5], 6.0f);
}

// Near the float's limit a baseline's sums overflow: QB and FX on data whose largest part is 1e35 or
// 1e37 (and M2, which squares) end with every point finite, or fail with the reason and the
// data as they were. They ended done with hundreds of infinite points (FB's unattended fit, which a
// batch run makes, is tried in the batch roads of the families).
TEST_F(QuickBaseline, NearTheFloatsLimitEveryPointStaysFiniteOrTheDataAsTheyWere) {
    const struct {
        const char* line;
        command_handler handler;
        std::string words;
    } roads[] = {
        {"QB", do_QB, ""},      {"QB 16", do_QB, "16"},      {"FX", do_FX, ""},
        {"M2", m2_command, ""}, {"M2 1D", m2_command, "1D"},
    };
    for (const double largest : {1e35, 1e37}) {
        for (const auto& r : roads) {
            SCOPED_TRACE(testing::Message() << r.line << " at " << largest);
            // A decay of two lines whose largest part is `largest`, as a FID that was never transformed.
            row_values v(2048);
            for (size_t i = 0; i < v.size(); ++i) {
                const double t = double(i), decay = std::exp(-t / 300.0);
                v[i] = fcomplex(float(largest * decay * 0.5 * (std::cos(0.3 * t) + std::cos(1.1 * t))),
                                float(largest * decay * 0.5 * (std::sin(0.3 * t) + std::sin(1.1 * t))));
            }
            make_1D(v);
            const row_values before = current();
            const int result = command(r.handler, r.words);
            reset_FB_state();
            if (result == 1) {
                const row_values after = current();
                EXPECT_EQ(std::count_if(after.begin(), after.end(),
                                        [](const fcomplex& p) {
                                            return !std::isfinite(p.real()) || !std::isfinite(p.imag());
                                        }),
                          0)
                    << "points that are not finite numbers";
            } else {
                EXPECT_EQ(result, 0);
                EXPECT_EQ(current(), before);
            }
        }
    }
}
