#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>
#include <numbers>
#include <random>

#include "platform/fft.h"
#include "platform/vector_units.h"
#include "processing/data_walk.h"
#include "processing/ft.h"
#include "test_ft_dataset.h"

using kavo_test::FtDataSetTest;
using kavo_test::max_difference;
using kavo_test::row_values;
using kavo_test::services;

namespace {

using cd = std::complex<double>;
constexpr double PI = std::numbers::pi;

// The forward transform as defined: first point replaced by the mean of the first and the last,
// DFT with the negative exponent, halves exchanged on request. Double precision.
row_values reference_forward(const row_values& x, bool exchange) {
    const size_t n = x.size();
    std::vector<cd> in(x.begin(), x.end());
    in[0] = (in[0] + in[n - 1]) / 2.0;
    row_values out(n);
    for (size_t k = 0; k < n; ++k) {
        cd sum = 0;
        for (size_t j = 0; j < n; ++j)
            sum += in[j] * std::polar(1.0, -2.0 * PI * double((j * k) % n) / double(n));
        out[exchange ? (k + n / 2) % n : k] = fcomplex(float(sum.real()), float(sum.imag()));
    }
    return out;
}

double max_magnitude(const row_values& a) {
    double m = 0;
    for (auto p : a) m = std::max(m, double(std::abs(p)));
    return m;
}

long peak_of(const row_values& v) {
    long best = 0;
    for (long i = 1; i < long(v.size()); ++i)
        if (std::abs(v[size_t(i)]) > std::abs(v[size_t(best)])) best = i;
    return best;
}

row_values random_row(long n, unsigned seed) {
    std::mt19937 gen(seed);
    std::uniform_real_distribution<float> u(-1.0f, 1.0f);
    row_values v(static_cast<size_t>(n));
    for (auto& p : v) p = fcomplex(u(gen), u(gen));
    return v;
}

row_values tone(long n, double cycles_per_point) {
    row_values v(static_cast<size_t>(n));
    for (long k = 0; k < n; ++k)
        v[size_t(k)] = std::polar(1.0f, float(2.0 * PI * cycles_per_point * double(k)));
    return v;
}

}  // namespace

TEST(ForwardFft, MatchesTheDefinitionWithFirstPointStepAndHalvesExchange) {
    for (int32_t n : {1, 2, 4, 8, 64, 256}) {
        for (int exchange : {0, 1}) {
            SCOPED_TRACE("n=" + std::to_string(n) + " exchange=" + std::to_string(exchange));
            auto v = random_row(n, unsigned(n + exchange));
            const auto want = reference_forward(v, exchange);
            ASSERT_EQ(forward_fft(n, v.data(), exchange), 1);
            EXPECT_LT(max_difference(v, want), 1e-5 * max_magnitude(want));
        }
    }
}

TEST(ForwardFft, DoublePrecisionMatchesTheSingle) {
    const int32_t n = 128;
    auto v = random_row(n, 9);
    std::vector<dcomplex> d(v.begin(), v.end());
    const auto want = reference_forward(v, true);
    ASSERT_EQ(forward_fft_d(n, d.data(), 1), 1);
    row_values got(d.begin(), d.end());
    EXPECT_LT(max_difference(got, want), 1e-5 * max_magnitude(want));
}

TEST(ForwardFft, FirstPointIsAveragedWithTheLast) {
    row_values v(16, fcomplex(0, 0));
    v[0] = fcomplex(4, 2);
    ASSERT_EQ(forward_fft(16, v.data(), 1), 1);
    EXPECT_EQ(v, row_values(16, fcomplex(2, 1)));
}

TEST(ForwardFft, InverseRestoresAllButTheAveragedFirstPoint) {
    const int32_t n = 512;
    const auto x = random_row(n, 10);
    auto v = x;
    ASSERT_EQ(forward_fft(n, v.data(), 1), 1);
    ASSERT_EQ(inverse_fft(n, v.data()), 1);
    EXPECT_LT(std::abs(v[0] - (x[0] + x[n - 1]) / 2.0f), 1e-5);
    for (int32_t i = 1; i < n; ++i) EXPECT_LT(std::abs(v[size_t(i)] - x[size_t(i)]), 1e-5) << i;
}

TEST(ForwardFft, LibraryRefusalIsReported) {
    auto v = random_row(12, 11);
    auto want = v;
    want[0] = (want[0] + want[11]) / 2.0f;
    services().reset();
    EXPECT_EQ(forward_fft(12, v.data(), 1), 0);
    // Nothing but the first-point step stays of the refused transform: the odd points that were
    // negated for the halves exchange are turned back (the inverse exchanges the halves first).
    EXPECT_EQ(v, want);
    EXPECT_EQ(inverse_fft(12, v.data()), 0);
    EXPECT_EQ(services().box_texts(),
              (std::vector<std::string>{"Forward FT routine failed", "Inverse FT routine failed"}));
}

// The halves exchange is folded into the first-point step (odd points negated before the
// transform); on large sizes the result must stay within 1e-6 of the largest point of what the
// exchange after the transform gives.
TEST(ForwardFft, FoldedHalvesExchangeMatchesTheExchangeAfterTheTransform) {
    for (int32_t n : {2, 16, 4096, 65536}) {
        SCOPED_TRACE(n);
        auto v = random_row(n, unsigned(n) + 3);
        auto want = v;
        want[0] = (want[0] + want[size_t(n) - 1]) / 2.0f;
        ASSERT_EQ(float_fft_4_2(want.data(), n, -1), 1);
        std::swap_ranges(want.begin(), want.begin() + n / 2, want.begin() + n / 2);
        ASSERT_EQ(forward_fft(n, v.data(), 1), 1);
        EXPECT_LT(max_difference(v, want), 1e-6 * max_magnitude(want));
    }
}

class FourierTransform : public FtDataSetTest {};

TEST_F(FourierTransform, ComplexDecayPeaksAtItsFrequencyAndMarksTheHeader) {
    make_1D(tone(1024, 0.25));
    headerA.phase_A[0] = 30;
    headerA.phase_B[0] = -20;
    EXPECT_EQ(command(ft_command), 1);
    EXPECT_EQ(peak_of(current()), 768);
    EXPECT_EQ(headerA.domain[0], 1);
    EXPECT_EQ(headerA.acquisition_mode[0], 1);
    EXPECT_EQ(headerA.phase_A[0], 0);
    EXPECT_EQ(headerA.phase_B[0], 0);
    EXPECT_EQ(data_modified, 1);
    EXPECT_EQ(services().redraws, 1);
    EXPECT_EQ(services().wait_cursor_begins, 1);
    EXPECT_EQ(services().wait_cursor_depth, 0);
}

TEST_F(FourierTransform, ZeroFrequencyPositionByArgument) {
    struct sort_case {
        const char* words;
        long n;
        long m;
        long zero_at;
    };
    const sort_case cases[] = {
        {"", 1000, 1024, 512},   {"complex_nosort", 1000, 1024, 0}, {"complex_norotate", 64, 64, 32},
        {"complex", 64, 64, 32}, {"COMPLEX 1d", 100, 128, 64},      {"Complex_NoSort", 64, 64, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.words);
        make_1D(row_values(size_t(c.n), fcomplex(1.0f, 0.0f)));
        EXPECT_EQ(command(ft_command, c.words), 1);
        EXPECT_EQ(headerA.points[0], c.m);
        EXPECT_EQ(peak_of(current()), c.zero_at);
    }
    make_1D(row_values(16, fcomplex(1.0f, 0.0f)));
    EXPECT_EQ(command(ct_command), 1);
    EXPECT_EQ(peak_of(current()), 8);
}

// n real samples give n/2 points SW/(n/2) apart: point 0 holds half the sampling rate (bin n/2)
// and point i bin n/2 - i, down to the first bin above zero at the last point; the zero frequency
// is the low edge, one step past it.
TEST_F(FourierTransform, RealDecayGivesHalfTheSpectrumReversed) {
    const long n = 2048;
    make(LEVEL_NONE, n, 1, 1, 1, [](long i, const row_position&) {
        return fcomplex(float(std::cos(2 * PI * 100 * double(i) / 2048.0)), 7.0f);
    });
    headerA.acquisition_mode[0] = 0;
    headerA.phase_A[0] = 12;
    EXPECT_EQ(command(ft_command), 1);
    EXPECT_EQ(headerA.points[0], 1024);
    EXPECT_EQ(peak_of(current()), 1024 - 100);
    EXPECT_EQ(headerA.acquisition_mode[0], 1);
    EXPECT_EQ(headerA.domain[0], 1);
    EXPECT_EQ(headerA.phase_A[0], 12);
    EXPECT_EQ(data_modified, 0);

    // The rows hold bins 1, 1024 (half the sampling rate) and 300.
    static constexpr int bins[3] = {1, 1024, 300};
    make(LEVEL_COMPLEX, n, 3, 1, 1, [](long i, const row_position& at) {
        return fcomplex(float(std::cos(2 * PI * bins[at.slice] * double(i) / 2048.0)), 0.0f);
    });
    slice_index = 2;
    EXPECT_EQ(command(rt_command), 1);
    EXPECT_EQ(show.cvNMRdata, cvmxSlices[2]);
    const auto transformed = rows();
    ASSERT_EQ(transformed.size(), 3u);
    for (size_t r = 0; r < 3; ++r) EXPECT_EQ(peak_of(transformed[r]), 1024 - bins[r]) << "row " << r;
}

TEST_F(FourierTransform, ArgumentFormsAndTheirReplies) {
    struct form {
        const char* words;
        int result;
        std::string reply;
        std::vector<std::string> boxes;
        bool transformed;
    };
    const form cases[] = {
        {"?", 2, "  - USAGE: FT [Complex / Real / Hilbert / Inverse] [1D / 2D / 3D / 4D]", {}, false},
        {"/?", 2, "  - USAGE: FT [Complex / Real / Hilbert / Inverse] [1D / 2D / 3D / 4D]", {}, false},
        {"1D", 0, "  - USAGE: FT [Complex / Real / Hilbert / Inverse] [1D / 2D / 3D / 4D]", {}, false},
        {"fourier", 0, "  - USAGE: FT [Complex / Real / Hilbert / Inverse] [1D / 2D / 3D / 4D]", {}, false},
        {"2D", 0, "  - FT in Dimension 2 must be COMPLEX", {}, false},
        {"4D", 0, "  - FT in Dimension 4 must be COMPLEX", {}, false},
        {"complex xyz", 0, "  - FT Complex command with illegal second argument of xyz", {}, false},
        // A transform its warning says was not done fails the command.
        {"complex 2D", 0, "", {"Data must be power of 2 in the 2nd dimension"}, false},
        {"complex,3D", 0, "", {"Data must be power of 2 in the 3rd dimension"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.words);
        make(LEVEL_COMPLEX, 64, 100);
        headerA.acquisition_mode[1] = 0;
        headerA.acquisition_mode[3] = 2;
        headerA.points[2] = 3;
        const auto before = rows();
        services().reset();
        EXPECT_EQ(command(ft_command, c.words), c.result);
        EXPECT_EQ(services().command_line, c.reply);
        EXPECT_EQ(services().box_texts(), c.boxes);
        EXPECT_EQ(rows(), before);
        EXPECT_EQ(services().wait_cursor_depth, 0);
    }
}

TEST_F(FourierTransform, IllegalAcquisitionModeIsRefused) {
    make_1D(random_row(64, 1));
    std::snprintf(fileA_name, sizeof fileA_name, "%s", "/data/x.cdf");
    headerA.acquisition_mode[0] = 5;
    const auto before = rows();
    EXPECT_EQ(command(ft_command), 0);
    EXPECT_EQ(
        services().box_texts(),
        std::vector<std::string>{"File /data/x.cdf\nhas domain = 5\n\nThis is an illegal domain parameter "
                                 "value\nFT process aborted."});
    EXPECT_EQ(rows(), before);
    EXPECT_EQ(headerA.domain[0], 0);
    EXPECT_EQ(data_modified, 0);
    fileA_name[0] = '\0';
}

TEST_F(FourierTransform, WithoutDataNothingHappens) {
    release();
    for (command_handler h : {ft_command, ct_command, bt_command, rt_command, it_command, ht_command}) {
        EXPECT_EQ(command(h), 0);
    }
    EXPECT_TRUE(services().boxes.empty());
    EXPECT_EQ(data_modified, 0);
}

TEST_F(FourierTransform, InverseUndoesForwardAtEveryLevelItServes) {
    for (int level : {LEVEL_NONE, LEVEL_COMPLEX, LEVEL_PAIRWISE, LEVEL_3D}) {
        SCOPED_TRACE(level);
        make(level, 256, 2, 2);
        for_each_row(LEVEL_4D, [](fcomplex* row, const row_position&) { row[255] = row[0]; });
        const auto before = rows();
        EXPECT_EQ(command(ft_command), 1);
        EXPECT_EQ(command(it_command), 1);
        EXPECT_EQ(headerA.domain[0], 0);
        const auto after = rows();
        ASSERT_EQ(after.size(), before.size());
        for (size_t r = 0; r < after.size(); ++r)
            EXPECT_LT(max_difference(after[r], before[r]), 1e-5 * max_magnitude(before[r]));
    }
    make(LEVEL_4D, 16, 2, 2, 2);
    const auto before = rows();
    services().reset();
    EXPECT_EQ(command(ft_command, "inverse"), 0) << "not done: the command fails";
    EXPECT_EQ(services().box_texts(),
              std::vector<std::string>{"Inverse FT not supported in Arrayed mode level 4"});
    EXPECT_EQ(rows(), before);
}

// Every vector of a set is transformed as the same vector alone is, to the bit: the range check
// over the whole set before any transform leaves the transforms as they are.
TEST_F(FourierTransform, ComplexTransformCoversEveryVectorOfLevelFour) {
    make(LEVEL_4D, 32, 2, 3, 2);
    const auto before = rows();
    EXPECT_EQ(command(ct_command), 1);
    const auto after = rows();
    ASSERT_EQ(after.size(), size_t(12));
    for (size_t r = 0; r < after.size(); ++r) {
        const auto want = reference_forward(before[r], true);
        EXPECT_LT(max_difference(after[r], want), 1e-6 * max_magnitude(want)) << r;
        make_1D(before[r]);
        EXPECT_EQ(command(ct_command), 1);
        EXPECT_EQ(after[r], current()) << r;
    }
}

// Data that would leave the float range, and data that hold a NaN (which the transform would
// spread over its whole row), are refused and every point stays as it was to the bit, whichever
// row holds the value: more rows are checked before any is touched, one row as its odd points are
// negated for its transform (they get their signs back, zeros included), in the scan's vectors and
// in its tail. A NaN or an infinity is refused with the count of such points in the whole set.
TEST_F(FourierTransform, DataTooLargeToTransformOrHoldingNaNAreLeftAsTheyWere) {
    struct large_case {
        int level;
        long points, rows, large_row, at;
        int delay = 0;  // points of a digital filter's delay, which FT takes away before it transforms
    };
    // Counts that are not a power of two are zero filled before the transform, and a delay is
    // rotated away: neither happens to data that are refused.
    const large_case cases[] = {
        {LEVEL_COMPLEX, 16, 4, 0, 5}, {LEVEL_COMPLEX, 16, 4, 3, 5},    {LEVEL_COMPLEX, 16, 1, 0, 15},
        {LEVEL_NONE, 16, 1, 0, 0},    {LEVEL_NONE, 64, 1, 0, 63},      {LEVEL_NONE, 4, 1, 0, 2},
        {LEVEL_NONE, 12, 1, 0, 11},   {LEVEL_COMPLEX, 12, 4, 2, 5},    {LEVEL_COMPLEX, 12, 1, 0, 3},
        {LEVEL_NONE, 16, 1, 0, 9, 3}, {LEVEL_COMPLEX, 12, 4, 1, 10, 3}};
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    for (const float odd : {1e38f, nan, -infinity})
        for (const auto& c : cases) {
            const bool with_nan = !std::isfinite(odd);
            SCOPED_TRACE(std::to_string(odd) + " level " + std::to_string(c.level) + " points " +
                         std::to_string(c.points) + " rows " + std::to_string(c.rows) + " row " +
                         std::to_string(c.large_row));
            make(c.level, c.points, c.rows);
            if (c.delay) {
                // A delay the header states in points (firmware 20).
                headerA.decimation = 16;
                headerA.dsp_firmware = 20;
                headerA.group_delay = c.delay;
            }
            fcomplex* large_row = row_of(c.level, 0, 0, c.large_row, 0);
            large_row[1] = fcomplex(-0.0f, 0.0f);
            large_row[c.at] = fcomplex(-2.0f, odd);
            const auto before = rows();
            services().reset();
            EXPECT_EQ(command(ft_command), 0);
            EXPECT_EQ(headerA.points[0], c.points);
            EXPECT_EQ(headerA.decimation, c.delay ? 16 : 0);
            const auto after = rows();
            ASSERT_EQ(after.size(), before.size());
            for (size_t r = 0; r < after.size(); ++r) {
                ASSERT_EQ(after[r].size(), before[r].size()) << r;
                EXPECT_EQ(std::memcmp(after[r].data(), before[r].data(), before[r].size() * sizeof(fcomplex)),
                          0)
                    << r;
            }
            ASSERT_EQ(services().box_texts().size(), size_t(1));
            const char* said =
                with_nan ? "The data hold 1 points that are not finite numbers (NaN or infinite):\nFT "
                         : "The data are too large to transform";
            EXPECT_EQ(services().box_texts()[0].rfind(said, 0), 0u) << services().box_texts()[0];
            EXPECT_EQ(headerA.domain[0], 0);
        }
}

// The transform along dimension 1 reached without run_transform's check (DF's road) checks the
// set it is given, whatever a transform before it found: a single row zero filled first, then a set
// of rows holding a value that would leave the float range, which is refused as it was.
TEST_F(FourierTransform, EachTransformChecksItsOwnSet) {
    make(LEVEL_NONE, 12, 1);
    EXPECT_TRUE(complex_ft_1D(1));
    make(LEVEL_COMPLEX, 16, 4);
    row_of(LEVEL_COMPLEX, 0, 0, 2, 0)[7] = fcomplex(1e38f, 0.0f);
    const auto before = rows();
    services().reset();
    EXPECT_FALSE(complex_ft_1D(1));
    EXPECT_EQ(rows(), before);
}

TEST_F(FourierTransform, HilbertSetsTheSecondHalfToTheMeanBelowIt) {
    make_1D(random_row(512, 3));
    headerA.domain[0] = 1;
    EXPECT_EQ(command(ht_command), 1);
    EXPECT_EQ(headerA.domain[0], 0);
    const auto v = current();
    fcomplex sum = 0;
    for (int i = 1; i <= 255; ++i) sum += v[size_t(i)];
    for (int i = 256; i < 512; ++i) EXPECT_LT(std::abs(v[size_t(i)] - sum / 255.0f), 1e-6) << i;

    // The inverse transform of a real spectrum, so the first half holds the conjugate symmetry
    // of the decay; the imaginary parts put in are ignored.
    row_values spectrum = random_row(8, 4);
    row_values real_only = spectrum;
    for (auto& p : real_only) p.imag(0);
    ASSERT_EQ(inverse_fft(8, real_only.data()), 1);
    hilbert_ift(spectrum.data(), 8);
    for (int i = 0; i < 4; ++i) EXPECT_LT(std::abs(spectrum[size_t(i)] - real_only[size_t(i)]), 1e-6) << i;
}

TEST_F(FourierTransform, HilbertOfVeryShortVectorsStaysFinite) {
    for (long n : {1L, 2L, 3L}) {
        SCOPED_TRACE(n);
        row_values v(size_t(n), fcomplex(1.0f, 2.0f));
        EXPECT_EQ(hilbert_ift(v.data(), n), n);
        for (auto p : v) EXPECT_TRUE(std::isfinite(p.real()) && std::isfinite(p.imag()));
    }
}

TEST_F(FourierTransform, SequentialDataPutTheirZeroFrequencyInTheMiddle) {
    make(LEVEL_COMPLEX, 1024, 2, 1, 1, [](long, const row_position&) { return fcomplex(1.0f, 1.0f); });
    headerA.acquisition_mode[0] = 2;
    headerA.phase_A[0] = 10;
    headerA.phase_B[0] = 20;
    EXPECT_EQ(command(ft_command), 1);
    EXPECT_EQ(headerA.points[0], 1024);
    // Readings that never change: one line at the middle; elsewhere only the halved first
    // reading shows, at 0.5.
    for (const auto& row : rows()) {
        EXPECT_EQ(peak_of(row), 512);
        EXPECT_GT(std::abs(row[512]), 256.0f);
        for (size_t i = 0; i < row.size(); ++i) {
            if (i == 512) continue;
            EXPECT_NEAR(std::abs(row[i]), 0.5f, 1e-3f) << i;
        }
    }
    EXPECT_EQ(headerA.acquisition_mode[0], 1);
    EXPECT_EQ(headerA.domain[0], 1);
    EXPECT_EQ(headerA.phase_A[0], 0);
    EXPECT_EQ(headerA.phase_B[0], 0);
    EXPECT_EQ(data_modified, 1);

    // A reading sequence cos(2 pi q i / 2n) lands q points from the middle.
    const long n = 256, q = 40;
    make(LEVEL_NONE, n, 1, 1, 1, [](long k, const row_position&) {
        auto r = [](long i) { return float(std::cos(2 * PI * 40.0 * double(i) / 512.0)); };
        return fcomplex(r(2 * k), r(2 * k + 1));
    });
    EXPECT_EQ(command(bt_command), 1);
    const auto v = current();
    const long p = peak_of(v);
    EXPECT_TRUE(p == n / 2 + q || p == n / 2 - q) << p;
}

// Sequential acquisition reads one channel 2n times per vector, the readings stored in order two
// to a point. The transform takes every second pair of readings negated and the first reading
// halved, and keeps the first n outputs of the DFT of the 2n readings: here the DFT itself, in
// double precision, on random readings, three different rows a size.
TEST_F(FourierTransform, SequentialRowsAreTheDftOfTheirReadings) {
    for (long n : {1L, 2L, 4L, 8L, 16L, 1024L}) {
        SCOPED_TRACE(n);
        std::mt19937 gen(static_cast<unsigned>(n));
        std::uniform_real_distribution<double> u(-1.0, 1.0);
        std::vector<std::vector<double>> readings(3, std::vector<double>(size_t(2 * n)));
        for (auto& row : readings)
            for (auto& r : row) r = float(u(gen));
        make(LEVEL_COMPLEX, n, 3, 1, 1, [&](long k, const row_position& at) {
            const auto& r = readings[size_t(at.slice)];
            return fcomplex(float(r[size_t(2 * k)]), float(r[size_t(2 * k + 1)]));
        });
        headerA.acquisition_mode[0] = 2;
        ASSERT_EQ(command(bt_command), 1);
        ASSERT_EQ(headerA.points[0], n);
        const auto got = rows();
        for (size_t j = 0; j < readings.size(); ++j) {
            std::vector<double> y = readings[j];
            for (size_t m = 0; m < y.size(); ++m)
                if (m % 4 >= 2) y[m] = -y[m];
            y[0] /= 2;
            row_values want(static_cast<size_t>(n));
            for (long k = 0; k < n; ++k) {
                cd sum = 0;
                for (long m = 0; m < 2 * n; ++m)
                    sum += y[size_t(m)] * std::polar(1.0, -PI * double((m * k) % (2 * n)) / double(n));
                want[size_t(k)] = fcomplex(float(sum.real()), float(sum.imag()));
            }
            EXPECT_LT(max_difference(got[j], want), 1e-5 * max_magnitude(want)) << "row " << j;
        }
    }
}

// BT that could not transform fails with the warning that says why, as every transform word does.
TEST_F(FourierTransform, SequentialAtLevelFourIsRefusedAndBtFailsWithIt) {
    make(LEVEL_4D, 64, 2, 2, 2);
    headerA.acquisition_mode[0] = 2;
    const auto before = rows();
    EXPECT_EQ(command(bt_command), 0);
    EXPECT_EQ(services().box_texts(),
              std::vector<std::string>{"TPPI FT not supported in Arrayed mode level 4"});
    EXPECT_EQ(rows(), before);
    EXPECT_EQ(headerA.acquisition_mode[0], 2);
    EXPECT_EQ(services().redraws, 0);
}

// The real transform allocates its new half-length table before the old one goes.
TEST_F(FourierTransform, RealTransformShortOfMemoryKeepsTheData) {
    struct shortage {
        int level;
        long countdown;
        std::vector<std::string> boxes;
    };
    const shortage cases[] = {
        {LEVEL_NONE, 1, {"Memory alloction failure for cvdata in do_real_ft"}},
        {LEVEL_NONE, 3, {"Memory alloction failure for show.cvNMRdata in do_real_ft"}},
        {LEVEL_COMPLEX, 1, {}},
        {LEVEL_COMPLEX, 4, {}},
        {LEVEL_3D, 5, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.level) + " / " + std::to_string(c.countdown));
        make(c.level, 64, 3, 2);
        headerA.acquisition_mode[0] = 0;
        const auto before = rows();
        fcomplex* const current_vector = show.cvNMRdata;
        services().reset();
        set_alloc_failure_countdown(c.countdown);
        EXPECT_EQ(command(ft_command, "real"), 0);
        set_alloc_failure_countdown(0);
        EXPECT_EQ(services().box_texts(), c.boxes);
        EXPECT_EQ(headerA.points[0], 64);
        EXPECT_EQ(headerA.acquisition_mode[0], 0);
        EXPECT_EQ(show.cvNMRdata, current_vector);
        EXPECT_EQ(rows(), before);
    }
}

TEST_F(FourierTransform, AlongDimensionsTwoToFourEveryLineIsTransformed) {
    struct along_case {
        int level;
        int d;
        long n2, n3, n4;
    };
    const along_case cases[] = {
        {LEVEL_COMPLEX, 2, 8, 1, 1}, {LEVEL_PAIRWISE, 2, 4, 1, 1}, {LEVEL_3D, 2, 4, 2, 1},
        {LEVEL_3D, 3, 2, 8, 1},      {LEVEL_4D, 2, 4, 2, 2},       {LEVEL_4D, 3, 2, 4, 2},
        {LEVEL_4D, 4, 2, 2, 8},
    };
    const long n1 = 37;  // more than two blocks of lines, and not a multiple of a block
    for (const auto& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + " dimension " + std::to_string(c.d));
        make(c.level, n1, c.n2, c.n3, c.n4);
        const long halves = c.level == LEVEL_PAIRWISE ? 2 : 1;
        const long m = c.d == 2 ? c.n2 : c.d == 3 ? c.n3 : c.n4;
        // Line k along d through the other two indices (a, b), read by index: d = 2 runs over
        // the slices of cube a, plane b; d = 3 over the planes of cube a at slice b; d = 4 over
        // the cubes at plane a, slice b.
        auto line = [&](long k, long a, long b, long h) {
            row_values out;
            for (long t = 0; t < m; ++t) {
                const fcomplex* row = c.d == 2   ? row_of(c.level, a, b, t, int(h))
                                      : c.d == 3 ? row_of(c.level, a, t, b, int(h))
                                                 : row_of(c.level, t, a, b, int(h));
                out.push_back(row[k]);
            }
            return out;
        };
        const long outer_a = c.d == 4 ? c.n3 : c.n4;
        const long outer_b = c.d == 2 ? c.n3 : c.n2;
        std::vector<row_values> before;
        for (long a = 0; a < outer_a; ++a)
            for (long b = 0; b < outer_b; ++b)
                for (long h = 0; h < halves; ++h)
                    for (long k = 0; k < n1; ++k) before.push_back(line(k, a, b, h));
        headerA.acquisition_mode[c.d - 1] = 0;
        headerA.phase_A[c.d - 1] = 5;
        std::string words = "complex " + std::to_string(c.d) + "D";
        services().reset();
        EXPECT_EQ(command(ft_command, words), 1);
        EXPECT_TRUE(services().boxes.empty());
        size_t i = 0;
        for (long a = 0; a < outer_a; ++a)
            for (long b = 0; b < outer_b; ++b)
                for (long h = 0; h < halves; ++h)
                    for (long k = 0; k < n1; ++k, ++i)
                        ASSERT_LT(max_difference(line(k, a, b, h), reference_forward(before[i], true)),
                                  1e-6 * max_magnitude(before[i]) * double(m))
                            << "a=" << a << " b=" << b << " h=" << h << " k=" << k;
        EXPECT_EQ(headerA.domain[c.d - 1], 1);
        EXPECT_EQ(headerA.acquisition_mode[c.d - 1], 1);
        EXPECT_EQ(headerA.phase_A[c.d - 1], 0);
        EXPECT_EQ(headerA.domain[0], 0);
    }
}

TEST_F(FourierTransform, AlongAMissingDimensionSaysWhichLevel) {
    struct level_case {
        int level;
        const char* words;
        const char* text;
    };
    const level_case cases[] = {
        {LEVEL_NONE, "complex 2D", "Complex FT in 2nd dimension not supported in Arrayed mode level 0"},
        {LEVEL_PAIRWISE, "complex 3D", "Complex FT in 3rd dimension not supported in Arrayed mode level 2"},
        {LEVEL_3D, "4D", "Complex FT in 4th dimension not supported in Arrayed mode level 3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.words);
        make(c.level, 16, 4, 4, 4);
        const auto before = rows();
        services().reset();
        EXPECT_EQ(command(ft_command, c.words), 0) << "the transform was not done: the command fails";
        EXPECT_EQ(services().box_texts(), std::vector<std::string>{c.text});
        EXPECT_EQ(rows(), before);
        EXPECT_EQ(data_modified, 0);
    }
}

TEST_F(FourierTransform, ScratchVectorComesZeroedOrWithAMessage) {
    ASSERT_EQ(alloc_ft_temp(8), 1);
    EXPECT_EQ(row_values(ft_temp, ft_temp + 8), row_values(8, fcomplex(0, 0)));
    set_alloc_failure_countdown(1);
    EXPECT_EQ(alloc_ft_temp(8), 0);
    set_alloc_failure_countdown(0);
    EXPECT_EQ(ft_temp, nullptr);
    EXPECT_EQ(services().box_texts(),
              std::vector<std::string>{"Temporary memory allocation failure in FT module"});
    free_ft_temp();
}

// The largest magnitude is found wherever it lies in a row (every lane of the scan and its tail),
// infinities count, and a NaN anywhere makes it NaN, so that no range check passes it.
TEST_F(FourierTransform, LargestComponentSeesEveryPointAndReportsNaN) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct extreme_case {
        float value;
        double largest;
    };
    // NaNs of every form: the quiet one, one with the sign bit set, and the one just above an
    // infinity in its bits (the smallest payload of a signalling NaN).
    const float negative_nan = std::bit_cast<float>(0xffc00000u);
    const float least_nan = std::bit_cast<float>(0x7f800001u);
    const extreme_case cases[] = {{-3e30f, double(3e30f)},     {2.5f, 2.5},
                                  {-inf, double(inf)},         {nan, double(nan)},
                                  {negative_nan, double(nan)}, {least_nan, double(nan)},
                                  {-least_nan, double(nan)}};
    for (const bool eight : {true, false}) {
        SCOPED_TRACE(eight ? "eight lanes where the processor has them" : "four lanes");
        allow_eight_float_lanes(eight);
        for (const long n : {1L, 7L, 8L, 9L, 33L})
            for (const auto& c : cases)
                for (long at = 0; at < 2 * n; ++at) {
                    SCOPED_TRACE("n " + std::to_string(n) + " value " + std::to_string(c.value) +
                                 " at float " + std::to_string(at));
                    make(LEVEL_COMPLEX, n, 3, 1, 1,
                         [](long, const row_position&) { return fcomplex(-1.0f, 0.5f); });
                    reinterpret_cast<float*>(cvmxSlices[1])[at] = c.value;
                    if (std::isnan(c.largest))
                        EXPECT_TRUE(std::isnan(largest_component()));
                    else
                        EXPECT_EQ(largest_component(), c.largest);
                }
    }
    allow_eight_float_lanes(true);
}

// The rows are read several at a time, a piece of each in turn: the largest magnitude, an infinity
// or a NaN is found in every row of a group and of the rows left after the last group, at the ends
// of the pieces and of the row, in either part.
TEST_F(FourierTransform, LargestComponentSeesEveryRowReadTogether) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const float values[] = {-3e30f, inf, nan};
    for (const long slices : {4L, 5L, 9L})
        for (const long n : {130L, 257L})
            for (long row = 0; row < slices; ++row)
                for (const long point : {0L, 127L, 128L, 129L, n - 1})
                    for (const int part : {0, 1})
                        for (const float v : values) {
                            SCOPED_TRACE(std::to_string(slices) + " rows of " + std::to_string(n) +
                                         " points, value " + std::to_string(v) + " in row " +
                                         std::to_string(row) + " at point " + std::to_string(point) +
                                         " part " + std::to_string(part));
                            make(LEVEL_COMPLEX, n, slices, 1, 1,
                                 [](long, const row_position&) { return fcomplex(-1.0f, 0.5f); });
                            reinterpret_cast<float*>(cvmxSlices[row])[2 * point + part] = v;
                            if (std::isnan(v))
                                EXPECT_TRUE(std::isnan(largest_component()));
                            else
                                EXPECT_EQ(largest_component(), double(std::fabs(v)));
                        }
}

// The count of points that are not finite numbers sees every lane of the scan and its tail, takes a
// point once whichever of its parts is NaN or infinite, and takes no finite value for one (the
// largest floats, the smallest subnormal, a negative zero).
TEST_F(FourierTransform, NonFiniteCountTakesEachBadPointOnce) {
    const float inf = std::numeric_limits<float>::infinity();
    const float values[] = {FLT_MAX,
                            -FLT_MAX,
                            std::numeric_limits<float>::denorm_min(),
                            -0.0f,
                            inf,
                            -inf,
                            std::numeric_limits<float>::quiet_NaN(),
                            std::bit_cast<float>(0xffc00000u),
                            std::bit_cast<float>(0x7f800001u)};
    for (const bool eight : {true, false}) {
        SCOPED_TRACE(eight ? "eight lanes where the processor has them" : "four lanes");
        allow_eight_float_lanes(eight);
        for (const long n : {1L, 7L, 8L, 9L, 33L})
            for (const float v : values)
                for (long at = 0; at < 2 * n; ++at) {
                    SCOPED_TRACE("n " + std::to_string(n) + " value " + std::to_string(v) + " at float " +
                                 std::to_string(at));
                    make(LEVEL_COMPLEX, n, 3, 1, 1,
                         [](long, const row_position&) { return fcomplex(-1.0f, 0.5f); });
                    float* row = reinterpret_cast<float*>(cvmxSlices[1]);
                    // The value at one float, and at both parts of the last point and the first of
                    // the last row.
                    row[at] = v;
                    row[2 * n - 2] = row[2 * n - 1] = v;
                    reinterpret_cast<float*>(cvmxSlices[2])[0] = v;
                    long expected = 0;
                    for (int k = 0; k < 3; ++k)
                        for (long i = 0; i < n; ++i)
                            expected += std::isfinite(cvmxSlices[k][i].real()) &&
                                                std::isfinite(cvmxSlices[k][i].imag())
                                            ? 0
                                            : 1;
                    EXPECT_EQ(nonfinite_points_in_set(), expected);
                }
    }
    allow_eight_float_lanes(true);
}

// The count over the whole set at every level: every row of the level's tables (both halves of a
// pair, every plane and cube) read with eight lanes and with four, on row lengths that leave a tail
// of each size, against a plain count of each point's parts.
TEST_F(FourierTransform, NonFiniteCountReadsEveryRowOfEveryLevel) {
    const float inf = std::numeric_limits<float>::infinity();
    const float bad[] = {std::numeric_limits<float>::quiet_NaN(), inf, -inf};
    const struct {
        int level;
        long n2, n3, n4, halves;
    } levels[] = {
        {LEVEL_NONE, 1, 1, 1, 1}, {LEVEL_COMPLEX, 3, 1, 1, 1}, {LEVEL_PAIRWISE, 3, 1, 1, 2},
        {LEVEL_3D, 3, 2, 1, 1},   {LEVEL_4D, 3, 2, 2, 1},
    };
    for (const bool eight : {true, false}) {
        allow_eight_float_lanes(eight);
        for (const auto& l : levels)
            for (const long n : {1L, 3L, 5L, 8L, 13L, 17L, 31L}) {
                SCOPED_TRACE(std::string(eight ? "eight" : "four") + " lanes, level " +
                             std::to_string(l.level) + ", " + std::to_string(n) + " points");
                make(l.level, n, l.n2, l.n3, l.n4);
                long expected = 0, row = 0;
                for (long c = 0; c < l.n4; ++c)
                    for (long p = 0; p < l.n3; ++p)
                        for (long j = 0; j < l.n2; ++j)
                            for (int h = 0; h < l.halves; ++h, ++row) {
                                float* f = reinterpret_cast<float*>(row_of(l.level, c, p, j, h));
                                // A part of a few points of each row, a different place in each row.
                                for (long at = row % 3; at < 2 * n; at += 5)
                                    f[at] = bad[size_t(at + row) % 3];
                                for (long i = 0; i < n; ++i)
                                    expected +=
                                        std::isfinite(f[2 * i]) && std::isfinite(f[2 * i + 1]) ? 0 : 1;
                            }
                EXPECT_EQ(nonfinite_points_in_set(), expected);
            }
    }
    allow_eight_float_lanes(true);
}

// The walk over lines along dimension 2 hands every line over whole and writes back the block the
// callback returns, the lines or the spare block: counts of slices odd and even, points filling
// whole blocks and not.
TEST_F(FourierTransform, LineWalkHandsEveryLineOverAndWritesItBack) {
    for (const long m : {1L, 2L, 3L, 6L, 8L})
        for (const long n : {1L, 7L, 8L, 17L}) {
            SCOPED_TRACE("slices " + std::to_string(m) + " points " + std::to_string(n));
            make(LEVEL_COMPLEX, n, m);
            const auto before = rows();
            long lines = 0, blocks = 0;
            const line_walk_result r = for_each_line_block(
                2, [&](fcomplex* block, fcomplex* spare, long points, long count) -> const fcomplex* {
                    EXPECT_EQ(points, m);
                    // Every second block answers in the spare block, its lines left as they came.
                    fcomplex* out = blocks++ % 2 ? spare : block;
                    for (long c = 0; c < count; ++c, ++lines)
                        for (long j = 0; j < m; ++j) {
                            EXPECT_EQ(block[c * m + j], before[size_t(j)][size_t(lines)])
                                << "line " << lines << " point " << j;
                            out[c * m + j] = fcomplex(float(lines), float(j));
                        }
                    return out;
                });
            EXPECT_EQ(r, LINES_DONE);
            EXPECT_EQ(lines, n);
            for (long j = 0; j < m; ++j)
                for (long k = 0; k < n; ++k) EXPECT_EQ(cvmxSlices[j][k], fcomplex(float(k), float(j)));
        }
}
