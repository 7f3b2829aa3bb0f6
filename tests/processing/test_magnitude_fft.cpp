// Magnitude and power spectra, the in-program FFT cores, realft and the FFT convolution.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <numbers>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "processing/convolution.h"
#include "processing/fft_core.h"
#include "processing/magnitude.h"
#include "test_ft_dataset.h"

using kavo_test::FtDataSetTest;
using kavo_test::row_values;
using kavo_test::services;

namespace {

using cd = std::complex<double>;
constexpr double PI = std::numbers::pi;

// H_k = sum_j h_j exp(sign 2 pi i j k / n), in double precision.
std::vector<cd> dft(const std::vector<cd>& h, int sign) {
    // The sum runs straight over all n squared terms and shares no code with the cores under test,
    // so it can serve as their reference. The result is unscaled, so callers divide where they
    // need to.
    const size_t n = h.size();
    std::vector<cd> out(n);
    // Reducing j * k modulo n keeps the angle within one turn, which stops rounding error from
    // growing with the index. With n = 64 and j = k = 63, the product 3969 becomes 1, the same
    // point on the circle.
    for (size_t k = 0; k < n; ++k)
        for (size_t j = 0; j < n; ++j)
            out[k] += h[j] * std::polar(1.0, sign * 2.0 * PI * double((j * k) % n) / double(n));
    return out;
}

// The generator is seeded by the caller, so a test sees the same values on each run and a failure
// can be repeated.
std::vector<double> random_reals(size_t n, unsigned seed) {
    std::mt19937 gen(seed);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    std::vector<double> v(n);
    for (auto& x : v) x = u(gen);
    return v;
}

std::vector<cd> random_values(size_t n, unsigned seed) {
    // The imaginary parts take a seed 1000 higher. With one seed for both, each value would have
    // equal parts, and a mix-up of real and imaginary could pass unnoticed.
    const auto re = random_reals(n, seed), im = random_reals(n, seed + 1000);
    std::vector<cd> v(n);
    for (size_t i = 0; i < n; ++i) v[i] = cd(re[i], im[i]);
    return v;
}

// One-based interleaved array of the values.
template <typename T>
std::vector<T> one_based(const std::vector<cd>& v) {
    // Element 0 is padding that the one-based cores do not use. Value k sits at elements 2k + 1
    // and 2k + 2, so value 0 fills elements 1 and 2, and n values need 2n + 1 elements.
    std::vector<T> a(2 * v.size() + 1, T(0));
    for (size_t k = 0; k < v.size(); ++k) {
        a[2 * k + 1] = T(v[k].real());
        a[2 * k + 2] = T(v[k].imag());
    }
    return a;
}

}  // namespace

// ---- FFT cores -----------------------------------------------------------------------------------------

TEST(FftCores, ComplexCoreIsTheUnscaledTransformWithTheDirectionAsExponentSign) {
    // Length 1 is the edge case where the transform is the value itself. The allowed error below
    // grows with m, since more terms are summed at larger lengths.
    for (long m : {1L, 2L, 8L, 64L}) {
        for (int direction : {1, -1}) {
            SCOPED_TRACE("m=" + std::to_string(m) + " direction=" + std::to_string(direction));
            const auto h = random_values(size_t(m), unsigned(m));
            const auto want = one_based<double>(dft(h, direction));
            auto a = one_based<double>(h);
            auto f = one_based<float>(h);
            ASSERT_EQ(complex_fft_core(a.data(), m, direction), 1);
            ASSERT_EQ(complex_fft_core_f(f.data(), m, direction), 1);
            // The comparison starts at 1 because element 0 carries no data.
            for (size_t i = 1; i < a.size(); ++i) {
                EXPECT_NEAR(a[i], want[i], 1e-12 * double(m));
                EXPECT_NEAR(f[i], want[i], 1e-5 * double(m));
            }
        }
    }
    // Length 6 is no power of two and direction 0 has no meaning, so both calls must return 0. The
    // buffer of 13 elements is large enough for either length, and the last check shows that a
    // refusal happens before anything is written.
    std::vector<double> a(2 * 6 + 1, 1.0);
    EXPECT_EQ(complex_fft_core(a.data(), 6, 1), 0);
    EXPECT_EQ(complex_fft_core(a.data(), 4, 0), 0);
    EXPECT_EQ(a, std::vector<double>(13, 1.0));
}

TEST(FftCores, RealCorePacksTheHalfSpectrumAndItsInverseGivesHalfNTimesTheReals) {
    for (long n : {2L, 4L, 16L, 128L}) {
        SCOPED_TRACE("n=" + std::to_string(n));
        const auto x = random_reals(size_t(n), unsigned(n));
        std::vector<cd> xc(x.begin(), x.end());
        const auto F = dft(xc, 1);
        // The arrays hold n reals after the unused element 0. The transform works in place, so the
        // packed spectrum has to fit in the same n elements.
        std::vector<double> a(static_cast<size_t>(n) + 1, 0.0);
        std::vector<float> f(static_cast<size_t>(n) + 1, 0.0f);
        for (long j = 1; j <= n; ++j) {
            a[size_t(j)] = x[size_t(j - 1)];
            f[size_t(j)] = float(x[size_t(j - 1)]);
        }
        ASSERT_EQ(real_fft_core(a.data(), n, 1), 1);
        ASSERT_EQ(real_fft_core_f(f.data(), n, 1), 1);
        const double tol = 1e-12 * double(n);
        // For real input F[0] and F[n/2] have no imaginary part, so the two share the first pair.
        // With n = 4 the order is F[0], F[2], Re F[1], Im F[1]. The remaining bins are conjugates
        // of these and are not stored. At n = 2 the loop below has nothing to do.
        EXPECT_NEAR(a[1], F[0].real(), tol);
        EXPECT_NEAR(a[2], F[size_t(n / 2)].real(), tol);
        for (long k = 1; k < n / 2; ++k) {
            EXPECT_NEAR(a[size_t(2 * k + 1)], F[size_t(k)].real(), tol);
            EXPECT_NEAR(a[size_t(2 * k + 2)], F[size_t(k)].imag(), tol);
        }
        for (long j = 1; j <= n; ++j) EXPECT_NEAR(f[size_t(j)], a[size_t(j)], 1e-5 * double(n));
        // The inverse runs on the packed output of the forward call, so it is tested on exactly
        // the layout checked above. It does not divide: for n = 16 each real comes back 8 times
        // too large, and a caller has to scale by 2 / n.
        ASSERT_EQ(real_fft_core(a.data(), n, -1), 1);
        ASSERT_EQ(real_fft_core_f(f.data(), n, -1), 1);
        for (long j = 1; j <= n; ++j) {
            EXPECT_NEAR(a[size_t(j)], x[size_t(j - 1)] * double(n / 2), tol);
            EXPECT_NEAR(f[size_t(j)], x[size_t(j - 1)] * double(n / 2), 1e-5 * double(n));
        }
    }
}

// ---- Magnitude and power spectra -----------------------------------------------------------------------

class Magnitude : public FtDataSetTest {};

TEST_F(Magnitude, CommandsByLevelDimensionAndWord) {
    enum change { NONE, ROOT, POWER };
    struct Case {
        const char* line;
        int level;
        int domain;
        int result;
        change op;          // what became of every point
        const char* reply;  // appended to the command line
        const char* box;
    } cases[] = {
        {"MC", LEVEL_NONE, 1, 1, ROOT, "", nullptr},
        {"M2", LEVEL_NONE, 1, 1, POWER, "", nullptr},
        {"MC 1D", LEVEL_4D, 0, 1, ROOT, "", nullptr},
        {"MC 2D", LEVEL_PAIRWISE, 1, 1, ROOT, "", nullptr},
        {"M2 3D", LEVEL_3D, 1, 1, POWER, "", nullptr},
        {"M2 4D", LEVEL_4D, 1, 1, POWER, "", nullptr},
        {"MC 2D", LEVEL_NONE, 1, 0, NONE, "",
         "Magnitude Calculation in 2nd dimension not supported in Arrayed mode level 0"},
        {"M2 4D", LEVEL_3D, 1, 0, NONE, "",
         "Power Spectrum in 4th dimension not supported in Arrayed mode level 3"},
        {"MC 3D", LEVEL_COMPLEX, 1, 0, NONE, "",
         "Magnitude Calculation in 3rd dimension not supported in Arrayed mode level 1"},
        {"MC x", LEVEL_NONE, 1, 0, NONE, "  Illegal argument found - x", nullptr},
        {"M2 5D", LEVEL_NONE, 1, 0, NONE, "  Illegal argument found - 5D", nullptr},
        {"MC ?", LEVEL_NONE, 1, 2, NONE, "  USAGE: MC [1D / 2D / 3D / 4D]", nullptr},
        {"M2 /?", LEVEL_NONE, 1, 2, NONE, "  USAGE: M2 [1D / 2D / 3D / 4D]", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        // Every point (3, 4); at level 2 the B vectors (3, 104).
        make(c.level, 4, 2, 2, 2, [](long, const row_position&) { return fcomplex(3, 4); });
        // Domain 0 marks a decay. On a single vector M2 would then transform first, as the next
        // test shows, so the M2 rows here use domain 1 to reach the plain pointwise calculation.
        headerA.domain[0] = c.domain;
        // The second character tells the commands apart: M2 has a 2 there and MC a C.
        const bool m2 = c.line[1] == '2';
        const auto before = rows();
        EXPECT_EQ(run(m2 ? m2_command : mc_command, c.line), c.result);
        const auto after = rows();
        ASSERT_EQ(after.size(), before.size());
        for (size_t r = 0; r < after.size(); ++r)
            for (size_t i = 0; i < after[r].size(); ++i) {
                // The expected value is built in single precision with the same operations, which
                // allows an exact comparison. Only the real part is replaced and the imaginary
                // part stays: (3, 4) becomes (5, 4) or (25, 4), and a B vector point (3, 104)
                // under M2 would become (10825, 104).
                const fcomplex p = before[r][i];
                const float power = p.real() * p.real() + p.imag() * p.imag();
                const float want = c.op == NONE ? p.real() : c.op == ROOT ? std::sqrt(power) : power;
                ASSERT_EQ(after[r][i], fcomplex(want, p.imag()));
            }
        // These literal values check the result without going through the formula above, so an
        // error made in both places would still show.
        if (c.level == LEVEL_NONE && c.op != NONE) {
            EXPECT_EQ(after[0][0], fcomplex(c.op == ROOT ? 5 : 25, 4));
        }
        EXPECT_EQ(services().command_line, c.reply);
        if (c.box) {
            ASSERT_EQ(services().boxes.size(), 1u);
            EXPECT_EQ(services().boxes[0].text, c.box);
        } else {
            EXPECT_TRUE(services().boxes.empty());
        }
        // The modified flag may be set only when points were really changed; refusals and usage
        // replies leave it at 0. The domain is kept in each case.
        EXPECT_EQ(data_modified, c.op != NONE ? 1 : 0);
        EXPECT_EQ(headerA.domain[0], c.domain);
    }
}

TEST_F(Magnitude, M2OnADecayGivesItsPowerSpectrumCentred) {
    const long n = 64;
    const auto x = random_values(size_t(n), 3);
    make(LEVEL_NONE, n, 1, 1, 1, [&](long i, const row_position&) {
        return fcomplex(float(x[size_t(i)].real()), float(x[size_t(i)].imag()));
    });
    headerA.domain[0] = 0;
    // The reference reads the data set back instead of using x, so it starts from the same
    // single-precision values the command sees and their rounding does not count as an error.
    std::vector<cd> rounded(static_cast<size_t>(n));
    for (long i = 0; i < n; ++i) rounded[size_t(i)] = cd(current()[size_t(i)]);
    const auto F = dft(rounded, -1);
    EXPECT_EQ(run(m2_command, "M2"), 1);
    const auto v = current();
    for (long i = 0; i < n; ++i) {
        // The output is rotated by half its length, so bin 0 lands at point 32 of 64 and point 0
        // shows bin 32. Dividing by n squared, here 4096, scales the power so that a constant
        // decay of size 1 would give 1 at the centre.
        const double want = std::norm(F[size_t((i + n / 2) % n)]) / double(n * n);
        EXPECT_NEAR(v[size_t(i)].real(), want, 1e-5 * (want + 1e-3));
        // The imaginary parts still hold the decay's own values, so after M2 only the real parts
        // form a spectrum.
        EXPECT_EQ(v[size_t(i)].imag(), float(rounded[size_t(i)].imag()));
    }
    // The header has to move to domain 1 together with the data; otherwise a second M2 would
    // transform the power spectrum as if it were a decay.
    EXPECT_EQ(headerA.domain[0], 1);
    EXPECT_EQ(data_modified, 1);
    EXPECT_EQ(services().redraws, 1);
}

// A decay whose length the transform cannot serve is refused, not turned into a wrong spectrum.
TEST_F(Magnitude, M2OnADecayOfNoPowerOfTwoLeavesItAlone) {
    make(LEVEL_NONE, 100);
    headerA.domain[0] = 0;
    // 100 lies between 64 and 128, so the transform refuses it. The failure has to leave the
    // domain at 0 as well, because the points are still a decay. Two boxes appear, and the
    // caller's own message comes second.
    EXPECT_EQ(run(m2_command, "M2"), 0);
    EXPECT_EQ(rows(), original());
    EXPECT_EQ(headerA.domain[0], 0);
    ASSERT_EQ(services().boxes.size(), 2u);
    EXPECT_EQ(services().boxes[1].text, "Cpowspec failed in POWSPEC");
}

TEST_F(Magnitude, SegmentAveragedPowerSpectrum) {
    // The 1024 points split into K = 4 segments of 256 that do not overlap; segment s starts at
    // point s * m.
    const long n = 1024, m = 256, K = n / m;
    const auto x = random_values(size_t(n), 11);
    std::vector<fcomplex> data(static_cast<size_t>(n));
    std::vector<float> reals(static_cast<size_t>(n));
    for (long i = 0; i < n; ++i) {
        data[size_t(i)] = fcomplex(float(x[size_t(i)].real()), float(x[size_t(i)].imag()));
        reals[size_t(i)] = data[size_t(i)].real();
    }
    std::vector<float> window(static_cast<size_t>(m));
    double w2 = 0;
    for (long r = 0; r < m; ++r) {
        // This window is 0 at r = 0 and rises to 1 at r = 128. Its sum of squares w2 is three
        // eighths of m, about 96, and is needed below to undo the power the window removes.
        window[size_t(r)] = float(0.5 - 0.5 * std::cos(2 * PI * double(r) / double(m)));
        w2 += double(window[size_t(r)]) * window[size_t(r)];
    }
    struct Case {
        bool windowed;
        bool real_input;
    } cases[] = {{false, false}, {true, false}, {false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.windowed ? "window" : "none") + (c.real_input ? " POWSPEC" : " CPOWSPEC"));
        std::vector<double> want(size_t(m), 0.0);
        for (long s = 0; s < K; ++s) {
            std::vector<cd> seg(static_cast<size_t>(m));
            for (long r = 0; r < m; ++r) {
                const fcomplex p =
                    c.real_input ? fcomplex(reals[size_t(s * m + r)], 0) : data[size_t(s * m + r)];
                seg[size_t(r)] = cd(p) * (c.windowed ? double(window[size_t(r)]) : 1.0);
            }
            // Each segment's power is divided by K * m and by the window's sum of squares. Without
            // a window all weights are 1 and that sum is m = 256, so the same formula covers both
            // cases. Bins stay in transform order here, with bin 0 first, unlike the centred
            // result of M2.
            const auto F = dft(seg, -1);
            for (long r = 0; r < m; ++r)
                want[size_t(r)] += std::norm(F[size_t(r)]) / double(K * m) / (c.windowed ? w2 : double(m));
        }
        const float* w = c.windowed ? window.data() : nullptr;
        float* pw = c.real_input ? POWSPEC(reals.data(), n, m, w) : CPOWSPEC(data.data(), n, m, w);
        ASSERT_NE(pw, nullptr);
        // The error is allowed in proportion to the bin, with a small fixed part so that bins
        // close to zero do not demand more than single precision can give.
        for (long r = 0; r < m; ++r) EXPECT_NEAR(pw[r], want[size_t(r)], 1e-4 * want[size_t(r)] + 1e-9);
        // The returned array belongs to the caller and has to be released with free_mem.
        free_mem(pw);
    }
    // Each row breaks one precondition: there must be data, a segment length above 0, at least one
    // whole segment (100 points cannot fill 256), and a segment length that is a power of two.
    struct Refusal {
        const fcomplex* data;
        long n, m;
        const char* box;
    } refusals[] = {
        {nullptr, 1024, 256, "No data when entering CPOWSPEC function"},
        {data.data(), 1024, 0, "Wrong window function when entering CPOWSPEC function"},
        {data.data(), 100, 256, "Wrong window function when entering CPOWSPEC function"},
        {data.data(), 1024, 100, "Segment length must be a power of 2 in CPOWSPEC"},
    };
    for (const auto& r : refusals) {
        SCOPED_TRACE(r.box);
        // Clearing the recorded boxes for each row lets the count of one below prove that this
        // call alone gave the message.
        services().reset();
        EXPECT_EQ(CPOWSPEC(r.data, r.n, r.m, nullptr), nullptr);
        ASSERT_EQ(services().boxes.size(), 1u);
        EXPECT_EQ(services().boxes[0].text, r.box);
    }
}

// ---- realft ----------------------------------------------------------------------------------------------

class RealFt : public FtDataSetTest {};

TEST_F(RealFt, RefusalsAndTheConstantDecay) {
    make(LEVEL_NONE, 1000);
    EXPECT_EQ(run(realft_command, "realft"), 0);
    EXPECT_EQ(services().command_line, "   Data must be a power of 2 in size, do ZF first.");
    EXPECT_EQ(rows(), original());

    // An unknown word and a question mark get the same usage reply with result 0, whereas MC and
    // M2 answer a question mark with 2.
    for (const char* line : {"realft x", "realft ?"}) {
        SCOPED_TRACE(line);
        make(LEVEL_NONE, 8);
        EXPECT_EQ(run(realft_command, line), 0);
        EXPECT_EQ(services().command_line, "   Usage:  REALFT [forward / inverse]");
        EXPECT_EQ(rows(), original());
    }

    // Only the real parts enter the transform, so the 7s vanish. Eight ones sum to 8 in F[0], and
    // the other bins are 0. Eight reals pack into four points, in reversed order, so F[0] ends up
    // in the last one.
    make(LEVEL_NONE, 8, 1, 1, 1, [](long, const row_position&) { return fcomplex(1, 7); });
    EXPECT_EQ(run(realft_command, "realft"), 1);
    EXPECT_EQ(headerA.points[0], 4);
    EXPECT_EQ(headerA.domain[0], 1);
    EXPECT_EQ(current(), (row_values{{0, 0}, {0, 0}, {0, 0}, {8, 0}}));
    EXPECT_EQ(services().wait_cursor_depth, 0);
    EXPECT_EQ(services().redraws, 1);
    // The modified flag stays 0 even though the data were replaced by their transform.
    EXPECT_EQ(data_modified, 0);
}

TEST_F(RealFt, ForwardTransformsEveryVectorOfEveryLevelAndInverseUndoesIt) {
    const long n = 16;
    for (int level : {LEVEL_NONE, LEVEL_COMPLEX, LEVEL_PAIRWISE, LEVEL_3D, LEVEL_4D}) {
        SCOPED_TRACE("level " + std::to_string(level));
        make(level, n, 3, 2, 2);
        const auto before = rows();
        EXPECT_EQ(run(realft_command, "realft forward"), 1);
        ASSERT_EQ(headerA.points[0], n / 2);
        const auto after = rows();
        ASSERT_EQ(after.size(), before.size());
        for (size_t r = 0; r < before.size(); ++r) {
            std::vector<cd> x(static_cast<size_t>(n));
            // The samples are the real parts alone; the imaginary parts of the rows play no role
            // in the expected spectrum.
            for (long j = 0; j < n; ++j) x[size_t(j)] = before[r][size_t(j)].real();
            const auto F = dft(x, 1);
            // The half spectrum is stored backwards. With n = 16, point 7 carries F[0] as its real
            // part and F[8] as its imaginary part, while F[k] sits at point 7 - k, from F[1] at
            // point 6 down to F[7] at point 0.
            EXPECT_NEAR(after[r][n / 2 - 1].real(), F[0].real(), 1e-4);
            EXPECT_NEAR(after[r][n / 2 - 1].imag(), F[n / 2].real(), 1e-4);
            for (long k = 1; k < n / 2; ++k)
                EXPECT_LT(std::abs(cd(after[r][size_t(n / 2 - 1 - k)]) - F[size_t(k)]), 1e-4);
        }
        // Walking through the vectors must not leave the display on the last one; the current
        // pointer has to be back at the first row.
        EXPECT_EQ(show.cvNMRdata, row_of(level, 0, 0, 0, 0));
    }
    // The inverse turns the current slice's packed half spectrum back into its samples, two to a point.
    make(LEVEL_NONE, n);
    const auto before = current();
    EXPECT_EQ(run(realft_command, "realft"), 1);
    EXPECT_EQ(run(realft_command, "realft inverse"), 1);
    EXPECT_EQ(headerA.points[0], n / 2);
    EXPECT_EQ(headerA.domain[0], 0);
    const auto back = current();
    for (long i = 0; i < n / 2; ++i) {
        // Sixteen samples return as eight points: sample 2i is the real part and sample 2i + 1 the
        // imaginary part. They come back at their original size, so the command takes care of the
        // n / 2 that the bare core leaves in.
        EXPECT_NEAR(back[size_t(i)].real(), before[size_t(2 * i)].real(), 1e-5);
        EXPECT_NEAR(back[size_t(i)].imag(), before[size_t(2 * i + 1)].real(), 1e-5);
    }
}

// ---- FFT convolution -------------------------------------------------------------------------------------

TEST(Convolution, TwoRealTransformsAreTheFullSpectraOfEach) {
    const long n = 32;
    const auto x1 = random_reals(size_t(n), 5), x2 = random_reals(size_t(n), 6);
    // The inputs hold n reals, but each output holds n full complex values, so it needs 2n + 1
    // elements with the one-based offset.
    std::vector<float> d1(static_cast<size_t>(n) + 1, 0), d2(static_cast<size_t>(n) + 1, 0),
        f1(static_cast<size_t>(2 * n) + 1), f2(static_cast<size_t>(2 * n) + 1);
    std::vector<cd> c1(static_cast<size_t>(n)), c2(static_cast<size_t>(n));
    for (long j = 0; j < n; ++j) {
        d1[size_t(j + 1)] = float(x1[size_t(j)]);
        d2[size_t(j + 1)] = float(x2[size_t(j)]);
        // The reference copies the values after their conversion to float, so both sides transform
        // the same numbers.
        c1[size_t(j)] = d1[size_t(j + 1)];
        c2[size_t(j)] = d2[size_t(j + 1)];
    }
    two_real_fft(d1.data(), d2.data(), f1.data(), f2.data(), n);
    const auto want1 = one_based<double>(dft(c1, 1)), want2 = one_based<double>(dft(c2, 1));
    for (size_t i = 1; i <= size_t(2 * n); ++i) {
        EXPECT_NEAR(f1[i], want1[i], 1e-4);
        EXPECT_NEAR(f2[i], want2[i], 1e-4);
    }
}

TEST(Convolution, SelfTestColumnsAgree) {
    std::FILE* out = std::tmpfile();
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(convlv_selftest(out), 0);
    // The report was written through the same stream, so the position must go back to the start
    // before it can be read.
    std::rewind(out);
    std::string text;
    for (int c; (c = std::fgetc(out)) != EOF;) text.push_back(char(c));
    std::fclose(out);
    std::istringstream in(text);
    std::string head;
    std::getline(in, head);
    EXPECT_EQ(head, "  i         CONVLV      Expected");
    // The box of five points spread by the response's four taps (times 2, 3, 4 and -4).
    long i = 0, count = 0;
    double got = 0, direct = 0, total = 0;
    // Reading stops at the first row that does not parse, which is why the row count is checked
    // afterwards; a report cut short would otherwise pass.
    while (in >> i >> got >> direct) {
        ASSERT_EQ(i, count + 1);
        EXPECT_NEAR(got, direct, 1e-5);
        total += direct;
        ++count;
    }
    EXPECT_EQ(count, 16);
    // The total of a circular convolution is the product of its inputs' totals, so five points
    // times four taps give 20.
    EXPECT_DOUBLE_EQ(total, 20.0);
}

TEST(Convolution, DeconvolvingAConvolvedSignalReturnsIt) {
    kavo_test::services().reset();
    const long n = 64, m = 5;
    // Taps at times -2 .. 2 whose spectrum 1 + 0.5 cos + 0.2 cos 2 never reaches zero.
    const std::vector<float> response = {0, 1.0f, 0.25f, 0.1f, 0.1f, 0.25f};
    const auto x = random_reals(size_t(n), 21);
    std::vector<float> data(static_cast<size_t>(n) + 1, 0);
    for (long j = 0; j < n; ++j) data[size_t(j + 1)] = float(x[size_t(j)]);
    // Each call gets its own response array of n + 1 elements with the taps in elements 1 to 5, so
    // whatever a call does to its copy cannot reach the next one.
    auto fresh = [&] {
        std::vector<float> r(static_cast<size_t>(n) + 1, 0);
        std::copy(response.begin(), response.end(), r.begin());
        return r;
    };
    std::vector<float> convolved(static_cast<size_t>(2 * n) + 1, 0),
        restored(static_cast<size_t>(2 * n) + 1, 0);
    auto r1 = fresh(), r2 = fresh();
    ASSERT_EQ(convlv(data.data(), n, r1.data(), m, 1, convolved.data()), 1);
    for (long i = 1; i <= n; ++i) {
        double direct = 0;
        // Times 0 to 2 sit in elements 1 to 3 and times -2 and -1 wrap to elements 4 and 5. The
        // data index wraps too: C++ keeps the sign of a remainder, hence the added n. For i = 1
        // and t = 2, -2 becomes 62 and selects element 63.
        for (long t = -2; t <= 2; ++t)
            direct +=
                data[size_t((((i - 1 - t) % n) + n) % n + 1)] * response[size_t(t >= 0 ? t + 1 : m + 1 + t)];
        EXPECT_NEAR(convolved[size_t(i)], direct, 1e-5);
    }
    // Direction -1 divides by the response's spectrum. That never falls below about 0.64 here, so
    // rounding errors grow by a factor of 1.6 at most and the tight tolerance holds.
    ASSERT_EQ(convlv(convolved.data(), n, r2.data(), m, -1, restored.data()), 1);
    for (long i = 1; i <= n; ++i) EXPECT_NEAR(restored[size_t(i)], data[size_t(i)], 1e-5);
    EXPECT_TRUE(kavo_test::services().boxes.empty());

    // A response with zeros in its spectrum: one warning, and the result stays finite.
    std::vector<float> box(static_cast<size_t>(n) + 1, 0), answer(static_cast<size_t>(2 * n) + 1, 0);
    box[1] = box[2] = 1.0f;  // taps at times 0 and 1: 1 + exp(i theta) is 0 at the Nyquist frequency
    ASSERT_EQ(convlv(data.data(), n, box.data(), 3, -1, answer.data()), 1);
    ASSERT_EQ(kavo_test::services().boxes.size(), 1u);
    EXPECT_EQ(kavo_test::services().boxes[0].text, "Deconvolving at response zero in convlv");
    // Dividing by the zero bin would put an infinity or NaN into the spectrum, and the inverse
    // transform would spread it over the whole answer, so all n points are checked.
    for (long i = 1; i <= n; ++i) EXPECT_TRUE(std::isfinite(answer[size_t(i)]));

    // A direction with no meaning: one warning, the answer untouched.
    kavo_test::services().reset();
    // The filler 7 makes a write to the answer visible, which an array of zeros might hide.
    std::vector<float> r3 = fresh(), untouched(static_cast<size_t>(2 * n) + 1, 7.0f);
    EXPECT_EQ(convlv(data.data(), n, r3.data(), m, 0, untouched.data()), 0);
    EXPECT_EQ(untouched, std::vector<float>(size_t(2 * n) + 1, 7.0f));
    ASSERT_EQ(kavo_test::services().boxes.size(), 1u);
    EXPECT_EQ(kavo_test::services().boxes[0].text, "No meaning for isign in convlv");
}
