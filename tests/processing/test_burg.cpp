// Maximum entropy (ME): the Toeplitz solver against a dense solve, every mode against a plain
// evaluation of its definitions (direct autocorrelation sums, Gaussian elimination, the spectrum
// summed term by term at accumulated frequencies, the DFT by its definition), the words of the
// command, every arrayed level, the coefficients file and the failures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstring>
#include <filesystem>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "data/path_util.h"
#include "platform/system.h"
#include "processing/burg.h"
#include "processing/ft.h"
#include "test_ft_dataset.h"

using kavo_test::FtDataSetTest;
using kavo_test::row_values;
using kavo_test::services;

namespace {

using cd = std::complex<double>;
constexpr double TWO_PI = 6.28318530717959;

// ---- The reference: the definitions evaluated plainly ---------------------------------------------

std::vector<cd> direct_autocorrelation(const row_values& x) {
    // Lag d pairs each point with the one d earlier, conjugates the later one and divides by n,
    // not by the n - d terms summed. For x = {1, i} this gives R[0] = 1 and R[1] = conj(i) * 1 / 2
    // = -i/2. A tone turning by w per point therefore has a correlation turning by -w per lag.
    const size_t n = x.size();
    std::vector<cd> R(n);
    for (size_t d = 0; d < n; ++d) {
        for (size_t k = d; k < n; ++k) R[d] += std::conj(cd(x[k])) * cd(x[k - d]);
        R[d] /= double(n);
    }
    return R;
}

// Gaussian elimination with partial pivoting.
std::vector<cd> dense_solve(std::vector<std::vector<cd>> A, std::vector<cd> b) {
    // A and b are taken by value and reduced in place, so the caller's system stays intact. The
    // matrix must be regular: a column whose best pivot is zero ends in a division by zero.
    const size_t n = b.size();
    for (size_t c = 0; c < n; ++c) {
        size_t pivot = c;
        for (size_t r = c + 1; r < n; ++r)
            if (std::abs(A[r][c]) > std::abs(A[pivot][c])) pivot = r;
        std::swap(A[c], A[pivot]);
        std::swap(b[c], b[pivot]);
        // Clears the column above the pivot as well as below it, so no back substitution is needed
        // and the last loop only divides by the diagonal. Inner columns start at c because the
        // pivot row is already zero to the left of it.
        for (size_t r = 0; r < n; ++r) {
            if (r == c) continue;
            const cd f = A[r][c] / A[c][c];
            for (size_t k = c; k < n; ++k) A[r][k] -= f * A[c][k];
            b[r] -= f * b[c];
        }
    }
    for (size_t i = 0; i < n; ++i) b[i] /= A[i][i];
    return b;
}

// a(1..p) of sum_j T(i, j) a(j) = -R(i), T(i, j) = R(i - j) on and below the diagonal and
// conj(R(j - i)) above it; a[0] unused.
std::vector<cd> reference_coefficients(const std::vector<cd>& R, int p) {
    // Reads R[0] to R[p], so p must be below the number of lags. With p = 1 the system is R[0]
    // a(1) = -R[1]; for R = {1, -i/2} that gives a(1) = i/2.
    std::vector<std::vector<cd>> T(static_cast<size_t>(p), std::vector<cd>(static_cast<size_t>(p)));
    std::vector<cd> rhs(static_cast<size_t>(p));
    for (int i = 1; i <= p; ++i) {
        for (int j = 1; j <= p; ++j)
            T[size_t(i - 1)][size_t(j - 1)] = i >= j ? R[size_t(i - j)] : std::conj(R[size_t(j - i)]);
        rhs[size_t(i - 1)] = -R[size_t(i)];
    }
    std::vector<cd> a = dense_solve(T, rhs);
    // Shifts the zero-based solution by one, so that a[k] belongs to lag k as in the sums that use
    // it.
    a.insert(a.begin(), cd(0));
    return a;
}

// The result of `mode` for x with p coefficients (p < n), step by step as the definitions say;
// the test mode predicts with conj(a(k)).
row_values reference_result(const row_values& x, int p, int mode) {
    const long n = long(x.size());
    const std::vector<cd> R = direct_autocorrelation(x);
    row_values out(x.size());
    if (mode == BURG_AUTOCORRELATION) {
        for (long d = 0; d < n; ++d) out[size_t(d)] = fcomplex(R[size_t(d)]);
        return out;
    }
    if (mode == BURG_AUTOCORRELATION_POWER) {
        for (long j = 0; j < n; ++j) {
            // The product j * k is reduced modulo n before it becomes an angle, which leaves the
            // value of the exponential unchanged and keeps the angle below one turn.
            cd F = 0;
            for (long k = 0; k < n; ++k)
                F += std::conj(R[size_t(k)]) * std::polar(1.0, TWO_PI * double((j * k) % n) / double(n));
            // n * R[0] is the summed squared magnitude of x. It is taken off the imaginary part as
            // well as the real one.
            const double offset = double(n) * R[0].real();
            out[size_t(j)] = fcomplex(float(2 * F.real() - offset), float(2 * F.imag() - offset));
        }
        return out;
    }
    // Without coefficients the loops over k do nothing: A stays 1 and the spectrum is flat at H.
    const std::vector<cd> a = p > 0 ? reference_coefficients(R, p) : std::vector<cd>(1);
    // P is the power left after prediction. Continuing with R = {1, -i/2} and a(1) = i/2, P = 1 +
    // (i/2)(i/2) = 3/4, and for those two points H = 1.5.
    cd P = R[0];
    for (int k = 1; k <= p; ++k) P += a[size_t(k)] * std::conj(R[size_t(k)]);
    const double H = std::abs(P * double(n));
    if (mode == BURG_TEST) {
        for (long t = 0; t < n; ++t) {
            cd e = cd(x[size_t(t)]);
            // Points before the start count as zero, so the sum is cut short for t < p and the
            // first point comes out unchanged.
            for (long k = 1; k <= p && t - k >= 0; ++k) e += std::conj(a[size_t(k)]) * cd(x[size_t(t - k)]);
            out[size_t(t)] = fcomplex(e);
        }
        return out;
    }
    long i = 0;
    // Frequencies run upwards from -0.5, which puts zero frequency at about index n / 2. Both ends
    // of the range satisfy the condition on f, so an exact step would yield n + 1 values; the test
    // on i keeps the writes inside out.
    for (double f = -0.5; f <= 0.5 && i < n; f += 1.0 / double(n), ++i) {
        const double w = TWO_PI * f;
        cd A = 1, e = 1;
        for (int k = 1; k <= p; ++k) {
            // Turns e by w once per coefficient, so at step k it is exp(i w k) and A is 1 + sum of
            // a(k) exp(i w k).
            e = cd(e.real() * std::cos(w) - e.imag() * std::sin(w),
                   e.real() * std::sin(w) + e.imag() * std::cos(w));
            A += a[size_t(k)] * e;
        }
        // The complex mode stores S * A / sqrt(H), whose squared magnitude is S again. The power
        // mode stores S itself in the real part and the phase of A, in radians, in the imaginary
        // part. The complex form needs H above zero, so an all-zero vector cannot be passed
        // through this reference.
        const double S = H / std::norm(A);
        out[size_t(i)] =
            mode == BURG_COMPLEX ? fcomplex(S * A / std::sqrt(H)) : fcomplex(float(S), float(std::arg(A)));
    }
    return out;
}

// Largest point difference over the largest reference point.
double relative_difference(const row_values& got, const row_values& want) {
    // The tiny starting scale keeps the quotient defined when every reference point is zero. The
    // loop follows want, so got must be at least as long.
    double worst = 0, scale = 1e-30;
    for (size_t i = 0; i < want.size(); ++i) {
        worst = std::max(worst, double(std::abs(got[i] - want[i])));
        scale = std::max(scale, double(std::abs(want[i])));
    }
    return worst / scale;
}

// The generator is built afresh from the seed on each call, so equal arguments give equal vectors;
// tests rely on this to rebuild their input.
row_values noise(long n, unsigned seed) {
    std::mt19937 gen(seed);
    std::normal_distribution<float> g(0.0f, 1.0f);
    row_values v(static_cast<size_t>(n));
    for (auto& p : v) p = fcomplex(g(gen), g(gen));
    return v;
}

// Two damped lines in a little noise.
row_values decay(long n, unsigned seed) {
    // The lines turn by +0.11 and -0.27 of a turn per point and fade with constants of 40 and 60
    // points, the second starting half as high. Frequencies of both signs and unequal heights make
    // a conjugated or mirrored result differ from the right one.
    row_values v = noise(n, seed);
    for (long k = 0; k < n; ++k) {
        const cd s = std::polar(std::exp(-double(k) / 40.0), TWO_PI * 0.11 * double(k)) +
                     std::polar(0.5 * std::exp(-double(k) / 60.0), -TWO_PI * 0.27 * double(k));
        v[size_t(k)] = fcomplex(s) + 0.01f * v[size_t(k)];
    }
    return v;
}

// Each point advances by an eighth of a turn, so any length divisible by 8 holds whole periods.
row_values tone(long n) {
    row_values v(static_cast<size_t>(n));
    for (long k = 0; k < n; ++k) v[size_t(k)] = fcomplex(std::polar(1.0, TWO_PI * double(k) / 8.0));
    return v;
}

// The strict comparison keeps the first of equal maxima. The flag selects the real part, where the
// power mode puts its spectrum, instead of the magnitude needed for a complex transform.
size_t peak_of(const row_values& v, bool real_part) {
    size_t best = 0;
    for (size_t i = 1; i < v.size(); ++i)
        if ((real_part ? v[i].real() : std::abs(v[i])) > (real_part ? v[best].real() : std::abs(v[best])))
            best = i;
    return best;
}

// Points the program's temporary file into the test's own folder and has requests to the system
// recorded instead of carried out, so a test can check that the editor was asked for without one
// opening.
class Burg : public FtDataSetTest {
   protected:
    void SetUp() override {
        FtDataSetTest::SetUp();
        std::strcpy(temp_file_path, path("KAVOFILE.TMP").c_str());
        set_system_requests_recorded_only(true);
        clear_system_requests();
    }
    void TearDown() override {
        // The recording switch outlives the fixture object, so it is turned off here; otherwise
        // later tests in the same process would inherit it.
        set_system_requests_recorded_only(false);
        FtDataSetTest::TearDown();
    }

    // ME with the words after it, on the data set as it is: the object as it was left.
    BurgSpectrum me(const std::string& words, int* result = nullptr) {
        // The words are copied into a member because the tokenizer takes a writable pointer; the
        // buffer then stays valid for the whole command and after this function returns.
        words_ = words;
        set_command_tokens(words_.data());
        BurgSpectrum burg;
        const int r = burg.do_burg_mem(nullptr).result();
        if (result) *result = r;
        return burg;
    }

    std::string coefficients_file() const { return path("burg_c.txt"); }

   private:
    std::string words_;
};

}  // namespace

// ---- The solver ---------------------------------------------------------------------------------------

TEST_F(Burg, ToeplitzSolverMatchesADenseSolveOfTheSameSystem) {
    std::mt19937 gen(7);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    for (int p : {2, 3, 7, 16, 33}) {
        SCOPED_TRACE("p=" + std::to_string(p));
        // A general Toeplitz matrix with a strong diagonal: T(i, j) = r(p + i - j).
        std::vector<cd> r(size_t(2 * p)), y(size_t(p) + 1), x(size_t(p) + 1);
        for (auto& v : r) v = cd(u(gen), u(gen));
        // Each row has p - 1 other entries of magnitude at most sqrt(2), together less than the
        // diagonal's 3p. Every leading minor is therefore regular, and the recursion cannot stop
        // early on an unlucky draw.
        r[size_t(p)] = cd(3.0 * p, 1.0);
        for (auto& v : y) v = cd(u(gen), u(gen));
        std::vector<std::vector<cd>> T(static_cast<size_t>(p), std::vector<cd>(static_cast<size_t>(p)));
        // i - j runs from -(p - 1) to p - 1, so indices 1 to 2p - 1 of r are used and r[0] never
        // is.
        for (int i = 1; i <= p; ++i)
            for (int j = 1; j <= p; ++j) T[size_t(i - 1)][size_t(j - 1)] = r[size_t(p + i - j)];
        const std::vector<cd> want = dense_solve(T, std::vector<cd>(y.begin() + 1, y.end()));
        // Starts non-null so that the check below proves the solver clears the message on success.
        const char* failure = "unset";
        ASSERT_EQ(toeplz(r.data(), x.data(), y.data(), p, &failure), 1);
        EXPECT_EQ(failure, nullptr);
        for (int i = 1; i <= p; ++i) EXPECT_LT(std::abs(x[size_t(i)] - want[size_t(i - 1)]), 1e-12);
    }
}

TEST_F(Burg, ToeplitzSolverStopsAtASingularMinorKeepingWhatItSolved) {
    // The right-hand side is all ones. A zero diagonal stops the solver before x(1), so both nines
    // stay. With r = {0, 1, 1, 1} x(1) = 1 / 1 is stored, then the determinant 1 * 1 - 1 * 1
    // vanishes and x(2) keeps its 9. In the last case the matrix is {1, 2; 0.5, 1}, with
    // determinant 1 - 2 * 0.5 = 0. A single unknown is solved as 1 / 2 yet returns 0 with no
    // message, so a zero result alone does not mean a singular system.
    struct Case {
        const char* name;
        std::vector<cd> r;  // r(1..2p-1), r[0] unused
        int p;
        int result;
        const char* failure;
        std::vector<cd> x;  // x(1..p) afterwards, from all x = 9
    } cases[] = {
        {"zero diagonal", {0, 1, 0, 1}, 2, 0, "toeplz-1 singular principal minor", {9, 9}},
        {"one unknown is solved without a message", {0, cd(2, 0)}, 1, 0, nullptr, {cd(0.5, 0)}},
        {"singular leading 2 x 2", {0, 1, 1, 1}, 2, 0, "toeplz-2 singular principal minor", {1, 9}},
        {"singular leading 2 x 2, not Hermitian",
         {0, 2, 1, 0.5},
         2,
         0,
         "toeplz-2 singular principal minor",
         {1, 9}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<cd> x(size_t(c.p) + 1, 9.0), y(size_t(c.p) + 1, 1.0);
        const char* failure = nullptr;
        EXPECT_EQ(toeplz(c.r.data(), x.data(), y.data(), c.p, &failure), c.result);
        if (c.failure) {
            EXPECT_STREQ(failure, c.failure);
        } else {
            EXPECT_EQ(failure, nullptr);
        }
        EXPECT_EQ(std::vector<cd>(x.begin() + 1, x.end()), c.x);
    }
}

// The systems ME solves (Hermitian, right-hand side the negated correlation) take the short road
// that carries only the forward vector: their solutions match a dense solve, and a singular
// minor keeps the unknowns solved before it, at an inner step and at the last one.
TEST_F(Burg, CorrelationSystemsSolveAsADenseSolveDoes) {
    for (int p : {2, 3, 7, 33}) {
        SCOPED_TRACE("p=" + std::to_string(p));
        const std::vector<cd> R = direct_autocorrelation(decay(64, unsigned(p)));
        const std::vector<cd> want = reference_coefficients(R, p);
        std::vector<cd> r(size_t(2 * p)), y(size_t(p) + 1), x(size_t(p) + 1);
        // The diagonal sits at r[p], the lags below it at higher indices and their conjugates
        // above it at lower ones: the same matrix that reference_coefficients builds in full.
        r[size_t(p)] = R[0];
        for (int i = 1; i < p; ++i) {
            r[size_t(p + i)] = R[size_t(i)];
            r[size_t(p - i)] = std::conj(R[size_t(i)]);
        }
        for (int i = 1; i <= p; ++i) y[size_t(i)] = -R[size_t(i)];
        const char* failure = "unset";
        ASSERT_EQ(toeplz(r.data(), x.data(), y.data(), p, &failure), 1);
        EXPECT_EQ(failure, nullptr);
        double error = 0, size = 0;
        for (int i = 1; i <= p; ++i) {
            error += std::norm(x[size_t(i)] - want[size_t(i)]);
            size += std::norm(want[size_t(i)]);
        }
        // The error is measured over the whole solution relative to its length, so a coefficient
        // that happens to be near zero does not decide the outcome.
        EXPECT_LT(std::sqrt(error), 1e-8 * std::sqrt(size));
    }
    // Both start with x(1) = -R(1) / R(0) = -1, after which the 2 x 2 minor is 1 * 1 - 1 * 1 = 0.
    // With p = 2 that is the final step, with p = 3 one more would follow; the unknowns not
    // reached keep their 9.
    struct Case {
        const char* name;
        std::vector<cd> R;  // R(0..p)
        std::vector<cd> x;  // x(1..p) afterwards, from all x = 9
    } cases[] = {
        {"singular at the last step", {1, 1, 0.5}, {-1, 9}},
        {"singular at an inner step", {1, 1, 0.5, 0.25}, {-1, 9, 9}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int p = int(c.R.size()) - 1;
        std::vector<cd> r(size_t(2 * p)), y(size_t(p) + 1), x(size_t(p) + 1, 9.0);
        r[size_t(p)] = c.R[0];
        for (int i = 1; i < p; ++i) {
            r[size_t(p + i)] = c.R[size_t(i)];
            r[size_t(p - i)] = std::conj(c.R[size_t(i)]);
        }
        for (int i = 1; i <= p; ++i) y[size_t(i)] = -c.R[size_t(i)];
        const char* failure = nullptr;
        EXPECT_EQ(toeplz(r.data(), x.data(), y.data(), p, &failure), 0);
        EXPECT_STREQ(failure, "toeplz-2 singular principal minor");
        EXPECT_EQ(std::vector<cd>(x.begin() + 1, x.end()), c.x);
    }
}

// ---- Every mode against its definitions -----------------------------------------------------------

TEST_F(Burg, EveryModeMatchesItsDefinitionsForPowerOfTwoAndOtherSizes) {
    // Besides the ordinary sizes, the rows cover a model without coefficients, the highest order
    // the lags allow (15 for 16 points) and a vector of one point.
    struct Case {
        int mode;
        long n;
        int p;
    } cases[] = {
        {BURG_COMPLEX, 64, 8},
        {BURG_COMPLEX, 60, 8},
        {BURG_POWER, 64, 8},
        {BURG_POWER, 45, 5},
        {BURG_TEST, 64, 8},
        {BURG_AUTOCORRELATION, 64, 0},
        {BURG_AUTOCORRELATION, 50, 0},
        {BURG_AUTOCORRELATION_POWER, 64, 0},
        {BURG_AUTOCORRELATION_POWER, 60, 0},
        {BURG_COMPLEX, 64, 0},
        {BURG_COMPLEX, 16, 15},
        {BURG_COMPLEX, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode) + " n=" + std::to_string(c.n) +
                     " p=" + std::to_string(c.p));
        row_values x = decay(c.n, unsigned(c.n + c.mode));
        const row_values want = reference_result(x, c.p, c.mode);
        ASSERT_EQ(burg_vector(x.data(), c.n, c.p, c.mode), 1);
        const double tolerance = c.mode == BURG_POWER ? 2e-5 : 1e-5;
        if (c.mode == BURG_POWER) {
            // The phase of A and the spectrum have different scales: compare each part alone.
            row_values s(x.size()), ws(x.size()), phase(x.size()), wphase(x.size());
            for (size_t i = 0; i < x.size(); ++i) {
                s[i] = x[i].real(), ws[i] = want[i].real();
                // Phases are compared as points on the unit circle, so values just either side of
                // the jump between -pi and pi count as close.
                phase[i] = std::polar(1.0f, x[i].imag()), wphase[i] = std::polar(1.0f, want[i].imag());
            }
            EXPECT_LT(relative_difference(s, ws), tolerance);
            EXPECT_LT(relative_difference(phase, wphase), tolerance);
        } else {
            EXPECT_LT(relative_difference(x, want), tolerance);
        }
    }
    EXPECT_TRUE(services().boxes.empty());
}

// The tone makes 1/8 turn per point, 256 / 8 = 32 steps above zero frequency, which both spectra
// hold at index 128: hence 160. A wrong sign of the frequency axis or a missing conjugate would
// put the peak at 96.
TEST_F(Burg, ToneGivesItsPeakWhereTheFourierTransformPutsIt) {
    const long n = 256;
    row_values spectrum = tone(n), ft = tone(n);
    ASSERT_EQ(burg_vector(spectrum.data(), n, 4, BURG_POWER), 1);
    ASSERT_EQ(forward_fft(int32_t(n), ft.data(), 1), 1);
    EXPECT_EQ(peak_of(spectrum, true), 160u);
    EXPECT_EQ(peak_of(ft, false), 160u);
}

// The coefficients solve the system of the conjugated autocorrelation, so the prediction-error
// filter of the test mode takes their conjugates; with the coefficients themselves the error of a
// pure tone would carry twice the tone's energy.
TEST_F(Burg, TestModeLeavesOnlyTheStartOfAPredictableTone) {
    const long n = 256;
    row_values x = tone(n);
    const row_values before = x;
    ASSERT_EQ(burg_vector(x.data(), n, 4, BURG_TEST), 1);
    EXPECT_EQ(x[0], before[0]);
    double energy = 0;
    for (const auto& v : x) energy += std::norm(v);
    // The first point has nothing before it and keeps its energy of 1. The rest is small but not
    // zero, because dividing by n shrinks the lags: with one coefficient, for example, each later
    // point would keep 1/256 of its height, together about 0.004.
    EXPECT_LT(energy, 1.01);
}

// n points give lags 0 to n - 1, and a model of order p needs R[p], so n - 1 is the highest order
// that can be solved. Both runs must agree bit for bit.
TEST_F(Burg, AsManyCoefficientsAsPointsSolveForOneFewer) {
    const long n = 32;
    row_values asked = decay(n, 3), fewer = asked;
    ASSERT_EQ(burg_vector(asked.data(), n, int(n), BURG_COMPLEX), 1);
    ASSERT_EQ(burg_vector(fewer.data(), n, int(n - 1), BURG_COMPLEX), 1);
    EXPECT_EQ(asked, fewer);
}

// A vector of zeros has a singular system and no prediction-error power: the spectrum is zero, not
// 0/0, and the solver says why.
TEST_F(Burg, ZeroVectorGivesAZeroSpectrumAndTheSolversWarning) {
    for (int mode : {BURG_COMPLEX, BURG_POWER, BURG_TEST}) {
        SCOPED_TRACE(mode);
        // Clears the messages of the previous mode, since exactly one is expected from each. The
        // call still returns 1: a singular system is a warning here, not a failure.
        services().reset();
        row_values x(64, fcomplex(0, 0));
        ASSERT_EQ(burg_vector(x.data(), 64, 8, mode), 1);
        EXPECT_EQ(x, row_values(64, fcomplex(0, 0)));
        EXPECT_EQ(services().box_texts(), std::vector<std::string>{"toeplz-1 singular principal minor"});
    }
}

// ---- The command ----------------------------------------------------------------------------------

TEST_F(Burg, WordsChooseTheModeAndTheCoefficientCount) {
    // Without a count, 4096 points get 2048 coefficients and shorter vectors as many as they have
    // points; larger requests are held to the vector. The file mode answers to coefficents letter
    // for letter, while coefficients is read as a count and refused. Plain autocorrelation ignores
    // a further word and is the one successful mode that leaves domain 0.
    struct Case {
        const char* words;
        long n;
        int result;
        int mode;
        int coefficients;
        int domain;                // of dimension 1 afterwards, from 7
        const char* refusal = "";  // the reply of a refusal (result 0)
    } cases[] = {
        {"", 4096, 1, BURG_COMPLEX, 2048, 1},
        {"", 100, 1, BURG_COMPLEX, 100, 1},
        {"100000", 1024, 1, BURG_COMPLEX, 1024, 1},
        // A count below 0 is held at 0, which leaves no model: refused, like a word that is no count.
        {"-5", 64, 0, BURG_COMPLEX, 0, 7, "   ME: -5 leaves no prediction coefficient"},
        {"0", 64, 0, BURG_COMPLEX, 0, 7, "   ME: 0 leaves no prediction coefficient"},
        {"abc", 64, 0, BURG_COMPLEX, 0, 7, "   ME: \"abc\" is not a whole number"},
        {"p nan", 64, 0, BURG_POWER, 0, 7, "   ME: \"nan\" is not a whole number"},
        {"20 30", 64, 0, BURG_COMPLEX, 0, 7, "   ME: one word too many, \"30\""},
        {"20", 64, 1, BURG_COMPLEX, 20, 1},
        {"c 20", 64, 1, BURG_COMPLEX, 20, 1},
        {"Complex", 64, 1, BURG_COMPLEX, 64, 1},
        {"autocorrelation", 64, 1, BURG_AUTOCORRELATION, 64, 0},
        {"autocorr x", 64, 1, BURG_AUTOCORRELATION, 64, 0},
        {"a p", 64, 1, BURG_AUTOCORRELATION_POWER, 64, 1},
        {"A POWER", 64, 1, BURG_AUTOCORRELATION_POWER, 64, 1},
        {"p", 64, 1, BURG_POWER, 64, 1},
        {"power 6", 64, 1, BURG_POWER, 6, 1},
        {"t 4", 64, 1, BURG_TEST, 4, 1},
        {"coefficents 4", 64, 1, BURG_COEFFICIENTS, 4, 1},
        {"coefficients 4", 64, 0, BURG_COMPLEX, 0, 7, "   ME: \"coefficients\" is not a whole number"},
        {"?", 64, 2, BURG_COMPLEX, 0, 7},
        {"/?", 64, 2, BURG_COMPLEX, 0, 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("ME ") + c.words);
        make_1D(decay(c.n, 1));
        // No mode sets the value 7, so finding it afterwards shows that the domain was not written
        // at all.
        headerA.domain[0] = 7;
        services().reset();
        int result = -1;
        const BurgSpectrum burg = me(c.words, &result);
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(burg.mode, c.mode);
        EXPECT_EQ(burg.coefficients, c.coefficients);
        EXPECT_EQ(headerA.domain[0], c.domain);
        EXPECT_EQ(services().command_line, c.result == 2 ? "   Usage: ME [# Coefficients]" : c.refusal);
        EXPECT_EQ(data_modified, 0);
        if (c.result != 1) {
            EXPECT_EQ(current(), original()[0]);
        }
    }
    EXPECT_EQ(logged(), "");
}

TEST_F(Burg, CommandShowsTheWaitCursorAndAsksForARedraw) {
    make_1D(decay(64, 2));
    const std::string words = "p 4";
    std::string line = words;
    set_command_tokens(line.data());
    EXPECT_EQ(burg_command(nullptr, "ME").result(), 1);
    EXPECT_EQ(services().wait_cursor_begins, 1);
    // A depth of zero after one begin shows that the wait cursor was also ended.
    EXPECT_EQ(services().wait_cursor_depth, 0);
    EXPECT_EQ(services().redraws, 1);
}

TEST_F(Burg, EveryVectorOfEveryLevelIsTransformed) {
    struct Case {
        int level;
        long n2, n3, n4;
    } cases[] = {
        {LEVEL_NONE, 1, 1, 1}, {LEVEL_COMPLEX, 23, 1, 1}, {LEVEL_PAIRWISE, 5, 1, 1},
        {LEVEL_3D, 3, 4, 1},   {LEVEL_4D, 2, 3, 2},
    };
    const long n = 48;
    for (const auto& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        make(c.level, n, c.n2, c.n3, c.n4, [n](long i, const row_position& at) {
            // Within the sizes above this number differs for every combination of slice, plane and
            // cube, so each has its own noise and one of three heights. A vector skipped, taken
            // twice or stored in the wrong place then fails the comparison. The decay is rebuilt
            // for each point, which the fixed seed makes harmless.
            const unsigned row = unsigned(at.slice + 7 * at.plane + 31 * at.cube);
            return decay(n, row)[size_t(i)] * float(1 + row % 3);
        });
        if (c.level == LEVEL_PAIRWISE)
            for (long j = 0; j < c.n2; ++j)
                for (long i = 0; i < n; ++i) cvmxPairs[j]->B[i] *= fcomplex(0.0f, 2.0f);
        const auto before = rows();
        int result = -1;
        me("p 6", &result);
        ASSERT_EQ(result, 1);
        const auto after = rows();
        ASSERT_EQ(after.size(), before.size());
        for (size_t r = 0; r < before.size(); ++r) {
            row_values want = before[r];
            // The single-vector routine serves as the reference here, as it is checked against the
            // definitions elsewhere; this test is about reaching each vector exactly once.
            ASSERT_EQ(burg_vector(want.data(), n, 6, BURG_POWER), 1);
            EXPECT_LT(relative_difference(after[r], want), 1e-6) << "vector " << r;
        }
        EXPECT_EQ(headerA.domain[0], 1);
        EXPECT_EQ(data_modified, 0);
    }
}

TEST_F(Burg, CoefficientsModeWritesTheFileZeroesTheRestAndOpensTheEditor) {
    make_1D(decay(64, 5));
    headerA.domain[0] = 0;
    // The input is copied and the reference solved before the command runs, because the command
    // overwrites the vector with the coefficients.
    row_values x = current();
    const std::vector<cd> R = direct_autocorrelation(x);
    const std::vector<cd> a = reference_coefficients(R, 4);
    int result = -1;
    me("coefficents 4", &result);
    ASSERT_EQ(result, 1);
    const row_values got = current();
    for (int k = 1; k <= 4; ++k) EXPECT_LT(std::abs(cd(got[size_t(k - 1)]) - a[size_t(k)]), 1e-5);
    EXPECT_TRUE(std::all_of(got.begin() + 4, got.end(), [](fcomplex v) { return v == fcomplex(0, 0); }));
    const std::string text = kavo_test::read_file_bytes(coefficients_file());
    std::string lines;
    std::vector<cd> written;
    // Walks the text line by line and requires a carriage return and line feed after each, the
    // last included. Scanning alone would accept other spacing or trailing text, so the numbers
    // are printed again in the expected form and compared with the whole line.
    for (size_t at = 0; at < text.size();) {
        const size_t end = text.find("\r\n", at);
        ASSERT_NE(end, std::string::npos);
        int k = 0;
        double re = 0, im = 0;
        ASSERT_EQ(std::sscanf(text.c_str() + at, "%d\t%lf\t%lf", &k, &re, &im), 3);
        EXPECT_EQ(k, int(written.size()) + 1);
        char expected[128];
        std::snprintf(expected, sizeof expected, "%d\t%f\t%f", k, re, im);
        EXPECT_EQ(text.substr(at, end - at), expected);
        written.emplace_back(re, im);
        at = end + 2;
    }
    ASSERT_EQ(written.size(), 4u);
    // Six decimals round each part by up to 5e-7, so this bound is wider than the solver's own
    // error would need.
    for (int k = 1; k <= 4; ++k) EXPECT_LT(std::abs(written[size_t(k - 1)] - a[size_t(k)]), 2e-6);
    ASSERT_EQ(system_requests().size(), 1u);
    EXPECT_EQ(system_requests()[0].kind, "editor");
    // Compared as paths, element by element, rather than as plain text.
    EXPECT_EQ(std::filesystem::path(system_requests()[0].detail), std::filesystem::path(coefficients_file()));
    EXPECT_EQ(headerA.domain[0], 1);
}

TEST_F(Burg, FailuresLeaveTheDataAndTheDomainAsTheyWere) {
    struct Case {
        const char* name;
        const char* words;
        bool blocked_file;
        long fail_allocation;
        std::vector<std::string> boxes;
    } cases[] = {
        {"coefficients file cannot be written", "coefficents 4", true, 0, {}},
        {"no work memory", "p 4", false, 1, {"Memory allocation error in burg_vector"}},
        {"no work memory at level 1", "", false, 1, {"Memory allocation error in burg_vector"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (std::string(c.words).empty())
            make(LEVEL_COMPLEX, 32, 4);
        else
            make_1D(decay(32, 9));
        headerA.domain[0] = 0;
        // Removes the file or the blocking folder left by an earlier case, which would otherwise
        // make the later ones fail for the wrong reason.
        std::filesystem::remove_all(coefficients_file());
        // A folder of the same name cannot be opened as a file for writing.
        if (c.blocked_file) std::filesystem::create_directory(coefficients_file());
        // Armed only after the data set is built and disarmed straight after the command, so the
        // failure hits the command's own allocations and not those of the test.
        set_alloc_failure_countdown(c.fail_allocation);
        int result = -1;
        me(c.words, &result);
        set_alloc_failure_countdown(0);
        EXPECT_EQ(result, 0);
        EXPECT_EQ(rows(), original());
        EXPECT_EQ(headerA.domain[0], 0);
        // The level 1 case holds four vectors but expects a single message, so the command must
        // stop at the first vector that fails.
        EXPECT_EQ(services().box_texts(), c.boxes);
        EXPECT_TRUE(system_requests().empty());
    }
}
