// Noise measures: the standard deviation of a range and the segment search of noise_rms.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "data/noise.h"
#include "support/random_slices.h"

namespace {

// Alternating +a, -a, +a, ... from `first` for `count` points.
void alternate(std::vector<fcomplex>& v, long first, long count, float a) {
    for (long i = 0; i < count; ++i) v[static_cast<size_t>(first + i)] = {i % 2 ? -a : a, 0.0f};
}

// The sample standard deviation of `count` alternating values of size a, worked out on paper:
// with p values +a and q values -a the mean is (p - q) a / count.
double alternating_sd(long count, double a) {
    const long p = (count + 1) / 2, q = count / 2;
    const double mean = (p - q) * a / count;
    const double squares = p * (a - mean) * (a - mean) + q * (a + mean) * (a + mean);
    return std::sqrt(squares / (count - 1));
}

TEST(StdDev, RealPartsOfARangeInEitherOrder) {
    std::vector<fcomplex> v(20, fcomplex{});
    const float values[] = {2, 4, 4, 4, 5, 5, 7, 9};  // mean 5, squares 32, sample sd sqrt(32/7)
    for (int i = 0; i < 8; ++i) v[static_cast<size_t>(5 + i)] = {values[i], 100.0f};
    EXPECT_NEAR(std_dev(v.data(), 5, 12), std::sqrt(32.0 / 7.0), 1e-12);
    EXPECT_NEAR(std_dev(v.data(), 12, 5), std::sqrt(32.0 / 7.0), 1e-12);
    EXPECT_EQ(std_dev(v.data(), 5, 11), -1.0);  // seven points are too few
    EXPECT_EQ(std_dev(nullptr, 0, 100), -1.0);
}

TEST(NoiseRms, QuietestSegmentOfTheLayoutTheLengthGives) {
    const struct {
        long n;
        long quiet_first, quiet_count;  // one stretch of small noise
        double want;
    } cases[] = {
        // 1024 points: 64 segments of 16; the second segment is the quiet one.
        {1024, 16, 16, alternating_sd(16, 0.1)},
        // 1000 points: 15-point segments are too narrow, so 32 of 31; segment 1 is quiet.
        {1000, 31, 31, alternating_sd(31, 0.1)},
        // 100 points: 4 segments of 25.
        {100, 75, 25, alternating_sd(25, 0.1)},
        // The 8 points after the last of 32 segments of 31 are not measured.
        {1000, 992, 8, alternating_sd(31, 1.0)},
        // Up to 64 points the whole vector is one range.
        {64, 0, 10, -999.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.n);
        std::vector<fcomplex> v(static_cast<size_t>(c.n));
        alternate(v, 0, c.n, 1.0f);
        alternate(v, c.quiet_first, c.quiet_count, 0.1f);
        const double want = c.want == -999.0 ? std_dev(v.data(), 0, c.n - 1) : c.want;
        EXPECT_NEAR(noise_rms(v.data(), c.n), want, 1e-5);
    }
}

TEST(NoiseRms, NoiseFreeStretchesArePassedOver) {
    std::vector<fcomplex> v(1024, fcomplex{});
    alternate(v, 0, 512, 0.5f);  // zero filled from point 512
    EXPECT_NEAR(noise_rms(v.data(), 1024), alternating_sd(16, 0.5), 1e-6);
    std::vector<fcomplex> zeros(4096, fcomplex{});
    EXPECT_EQ(noise_rms(zeros.data(), 4096), 0.0f);
}

// The noise level as its rule states it: std_dev of each segment of the layout in turn, the
// smallest non-zero one kept.
float quietest_segment(const std::vector<fcomplex>& v) {
    const long n = static_cast<long>(v.size());
    if (n <= 64) return static_cast<float>(std_dev(v.data(), 0, n - 1));
    long segments = 64;
    while (n / segments < 16 && segments > 1) segments /= 2;
    const long width = n / segments;
    float smallest = 0.0f;
    for (long j = 0; j < segments; ++j) {
        const float s = static_cast<float>(std_dev(v.data(), j * width, j * width + width - 1));
        if (s != 0.0f && (smallest == 0.0f || s < smallest)) smallest = s;
    }
    return smallest;
}

// The segments measured side by side, in vector lanes or not, give what std_dev gives one
// segment after another, to the bit (NaN where it gives NaN): infinities, denormals, constant
// slices and odd widths.
TEST(NoiseRms, SegmentsMeasuredSideBySideGiveWhatEachGivesAlone) {
    kavo_test::check_random_slices(5, 3000, [](const std::vector<fcomplex>& v) {
        const float want = quietest_segment(v);
        const float got = noise_rms(v.data(), static_cast<long>(v.size()));
        return kavo_test::same_bits_or_both_nan(got, want) ? std::string() : kavo_test::against(got, want);
    });
}

}  // namespace
