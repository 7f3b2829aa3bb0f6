/*
 * Checks the FFT entry points against a transform summed straight from the definition, and against
 * properties that need no reference, such as linearity and the way back from forward to inverse.
 * Signals come from fixed seeds in double precision, are narrowed to the type under test,
 * transformed in place and compared by their largest relative error. The plans are state shared by
 * all the tests, so those that depend on a fresh plan first wait for the background planner and
 * then forget the plans. Refusals are checked by the return value 0 and by data that stays as it
 * was.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <complex>
#include <cstdint>
#include <numbers>
#include <random>
#include <thread>
#include <vector>

#include "platform/fft.h"

namespace {

using cf = std::complex<float>;
using cd = std::complex<double>;

// Reference transform straight from the definition, in double precision; +1 also scales by 1/n.
std::vector<cd> naive_dft(const std::vector<cd>& x, int direction) {
    // The cost grows with the square of n, about 17 million terms at 4096 points, which limits the
    // sizes the tests compare this way.
    const size_t n = x.size();
    std::vector<cd> out(n);
    for (size_t k = 0; k < n; ++k) {
        cd sum = 0;
        for (size_t j = 0; j < n; ++j) {
            // The exponent repeats every n steps, so j * k is reduced modulo n first. That keeps
            // the angle within one turn, where cosine and sine lose no digits to a large argument.
            double angle = direction * 2.0 * std::numbers::pi * double((j * k) % n) / double(n);
            sum += x[j] * cd(std::cos(angle), std::sin(angle));
        }
        out[k] = direction == 1 ? sum / double(n) : sum;
    }
    return out;
}

// The same seed gives the same signal on each run of a build, so a failure can be repeated from
// the size and direction in its trace. Both parts lie between -1 and 1.
std::vector<cd> random_signal(size_t n, unsigned seed) {
    std::mt19937 gen(seed);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    std::vector<cd> v(n);
    for (auto& p : v) p = cd(u(gen), u(gen));
    return v;
}

// Converts each part explicitly, as the narrowing to float is intended; with double it makes a
// plain copy to transform in place.
template <typename T>
std::vector<std::complex<T>> as(const std::vector<cd>& v) {
    std::vector<std::complex<T>> out(v.size());
    for (size_t i = 0; i < v.size(); ++i) out[i] = std::complex<T>(T(v[i].real()), T(v[i].imag()));
    return out;
}

// Largest point difference relative to the largest point of the reference.
template <typename T>
double relative_error(const std::vector<std::complex<T>>& got, const std::vector<cd>& want) {
    // The scale starts just above zero so that an all-zero reference does not divide by zero.
    // Measuring against the largest point, and not point by point, keeps tiny spectrum values from
    // turning ordinary rounding into a large error. The result must hold at least as many points
    // as the reference.
    double worst = 0, scale = 1e-30;
    for (size_t i = 0; i < want.size(); ++i) {
        worst = std::max(worst, std::abs(cd(got[i].real(), got[i].imag()) - want[i]));
        scale = std::max(scale, std::abs(want[i]));
    }
    return worst / scale;
}

// About 17 times the float rounding step of 1.2e-7, which leaves room for the errors that build up
// over the stages of a transform.
constexpr double FLOAT_TOLERANCE = 2e-6;
// Wider in proportion than the float limit, because the reference is itself summed in double and
// its own rounding error counts here.
constexpr double DOUBLE_TOLERANCE = 1e-12;

// Lets the float entry points with the same signature run through the same checks, with the name
// for the failure trace.
struct precision_case {
    const char* name;
    int16_t (*float_entry)(cf*, int32_t, int16_t);
};

const precision_case single_entries[] = {{"float_fft_4_2", float_fft_4_2}, {"fftrad2", fftrad2}};

}  // namespace

// Ten sizes from 1 to 512, each in both directions. One point is the smallest legal size and must
// come back as it is. The assertion on the return value stops the test before a refused,
// untransformed vector is compared.
TEST(FftLayer, MatchesNaiveDftForEverySmallPowerOfTwoBothDirections) {
    for (const auto& entry : single_entries) {
        for (int32_t n = 1; n <= 512; n *= 2) {
            for (int16_t direction : {int16_t(-1), int16_t(1)}) {
                SCOPED_TRACE(std::string(entry.name) + " n=" + std::to_string(n) +
                             " direction=" + std::to_string(direction));
                auto x = random_signal(size_t(n), unsigned(n * 7 + direction));
                auto want = naive_dft(x, direction);
                auto f = as<float>(x);
                ASSERT_EQ(entry.float_entry(f.data(), n, direction), 1);
                EXPECT_LT(relative_error(f, want), FLOAT_TOLERANCE);
            }
        }
    }
    for (int32_t n = 1; n <= 512; n *= 2) {
        for (int16_t direction : {int16_t(-1), int16_t(1)}) {
            SCOPED_TRACE("fft_4_2 n=" + std::to_string(n) + " direction=" + std::to_string(direction));
            auto x = random_signal(size_t(n), unsigned(n * 3 + direction));
            auto want = naive_dft(x, direction);
            auto d = as<double>(x);
            ASSERT_EQ(fft_4_2(d.data(), n, direction), 1);
            EXPECT_LT(relative_error(d, want), DOUBLE_TOLERANCE);
        }
    }
}

// Takes counts such as 12 and 1000 that the power of two entries refuse, and still has to handle
// the powers of two. Zero points, a direction of 0 and a null pointer are refused with 0 and must
// not touch the data.
TEST(FftLayer, AnyLengthEntryMatchesNaiveDftForEveryCount) {
    for (int32_t n : {1, 3, 12, 100, 1000, 4096}) {
        for (int16_t direction : {int16_t(-1), int16_t(1)}) {
            SCOPED_TRACE("n=" + std::to_string(n) + " direction=" + std::to_string(direction));
            auto x = random_signal(size_t(n), unsigned(n * 5 + direction));
            auto d = as<double>(x);
            ASSERT_EQ(fft_any_length(d.data(), n, direction), 1);
            EXPECT_LT(relative_error(d, naive_dft(x, direction)), DOUBLE_TOLERANCE);
        }
    }
    std::vector<cd> d(16, cd(1.5, -2.0));
    const auto before = d;
    EXPECT_EQ(fft_any_length(d.data(), 0, -1), 0);
    EXPECT_EQ(fft_any_length(d.data(), 12, 0), 0);
    EXPECT_EQ(fft_any_length(nullptr, 12, -1), 0);
    EXPECT_EQ(d, before);
}

// Pins the sign of the exponent without using naive_dft. For p = 1 and k = 16 of 64 points the
// ramp has turned a quarter, giving -i; a transform with the opposite sign would give +i there.
// With p = 0 the spectrum is 1 throughout.
TEST(FftLayer, ImpulseAtPointPGivesUnitPhaseRampWithNegativeExponentForward) {
    const int32_t n = 64;
    for (int p : {0, 1, 5, 63}) {
        SCOPED_TRACE(p);
        std::vector<cf> v(n);
        v[size_t(p)] = 1.0f;
        ASSERT_EQ(float_fft_4_2(v.data(), n, -1), 1);
        std::vector<cd> want(n);
        for (int k = 0; k < n; ++k) want[size_t(k)] = std::polar(1.0, -2.0 * std::numbers::pi * p * k / n);
        EXPECT_LT(relative_error(v, want), FLOAT_TOLERANCE);
    }
}

// The transform of a * x + b * y must equal the same mix of the two transforms. The complex
// factors also catch an error that treats real and imaginary parts differently, which real factors
// could miss.
TEST(FftLayer, IsLinear) {
    const int32_t n = 256;
    auto x = random_signal(n, 1), y = random_signal(n, 2);
    const cd a(0.5, -2.0), b(3.0, 0.25);
    std::vector<cd> mix(n);
    for (int i = 0; i < n; ++i) mix[size_t(i)] = a * x[size_t(i)] + b * y[size_t(i)];
    auto fx = as<double>(x), fy = as<double>(y), fm = mix;
    ASSERT_EQ(fft_4_2(fx.data(), n, -1), 1);
    ASSERT_EQ(fft_4_2(fy.data(), n, -1), 1);
    ASSERT_EQ(fft_4_2(fm.data(), n, -1), 1);
    std::vector<cd> want(n);
    for (int i = 0; i < n; ++i) want[size_t(i)] = a * fx[size_t(i)] + b * fy[size_t(i)];
    EXPECT_LT(relative_error(fm, want), DOUBLE_TOLERANCE);
}

TEST(FftLayer, CircularShiftMultipliesSpectrumByPhaseRamp) {
    const int32_t n = 128;
    const int shift = 9;
    auto x = random_signal(n, 3);
    std::vector<cd> shifted(n);
    // The shift wraps round the end: point 125 moves to 134 % 128 = 6. A shift without the wrap
    // would not give a pure phase ramp.
    for (int i = 0; i < n; ++i) shifted[size_t((i + shift) % n)] = x[size_t(i)];
    auto fx = as<float>(x), fs = as<float>(shifted);
    ASSERT_EQ(float_fft_4_2(fx.data(), n, -1), 1);
    ASSERT_EQ(float_fft_4_2(fs.data(), n, -1), 1);
    std::vector<cd> want(n);
    for (int k = 0; k < n; ++k)
        want[size_t(k)] = cd(fx[size_t(k)]) * std::polar(1.0, -2.0 * std::numbers::pi * shift * k / n);
    // Both sides come from float transforms, so their errors add up and the limit is wider than
    // FLOAT_TOLERANCE.
    EXPECT_LT(relative_error(fs, want), 1e-5);
}

// The signal itself is the reference, which makes 65536 points affordable where naive_dft would
// need over four billion terms. It works without a scaling step in the test because direction 1
// divides by n; if neither direction did, the result would be n times too large.
TEST(FftLayer, InverseUndoesForwardOnLargeSizes) {
    for (int32_t n : {1024, 65536}) {
        SCOPED_TRACE(n);
        auto x = random_signal(size_t(n), 4);
        auto f = as<float>(x);
        ASSERT_EQ(float_fft_4_2(f.data(), n, -1), 1);
        ASSERT_EQ(float_fft_4_2(f.data(), n, 1), 1);
        EXPECT_LT(relative_error(f, x), 1e-5);
    }
}

// Plans are cached per alignment: a vector at an odd 8-byte offset must transform exactly as an
// aligned copy does, before and after a plan for the aligned case exists.
TEST(FftLayer, ArraysAtAnyAlignmentGiveTheSameResult) {
    const int32_t n = 4096;
    auto x = random_signal(n, 5);
    const auto want = naive_dft(x, -1);
    std::vector<cf> storage(size_t(n) + 8);
    // Eight steps of one 8-byte point run through the offsets within 64 bytes. The storage has
    // eight points to spare, so the vector fits at the largest shift of 7.
    for (size_t shift = 0; shift < 8; ++shift) {
        SCOPED_TRACE(shift);
        cf* at = storage.data() + shift;
        // The transform overwrites its input, so the signal is written again at the new offset
        // each time.
        for (int i = 0; i < n; ++i) at[i] = cf(float(x[size_t(i)].real()), float(x[size_t(i)].imag()));
        ASSERT_EQ(float_fft_4_2(at, n, -1), 1);
        std::vector<cf> got(at, at + n);
        EXPECT_LT(relative_error(got, want), FLOAT_TOLERANCE);
    }
}

// The buffers hold 16 points while one case asks for 1000, so the refusal has to come before any
// access to the data. Comparing for exact equality is right here, as no arithmetic may have taken
// place.
TEST(FftLayer, RefusesWhatItCannotTransformAndLeavesDataAlone) {
    struct refusal {
        const char* name;
        int32_t n;
        int16_t direction;
    };
    const refusal cases[] = {
        {"not a power of two", 12, -1}, {"zero points", 0, -1}, {"negative count", -8, -1},
        {"direction 0", 8, 0},          {"direction 2", 8, 2},  {"odd count", 1000, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<cf> v(16, cf(1.5f, -2.0f));
        const auto before = v;
        EXPECT_EQ(float_fft_4_2(v.data(), c.n, c.direction), 0);
        EXPECT_EQ(v, before);
        std::vector<cd> d(16, cd(1.5, -2.0));
        const auto dbefore = d;
        EXPECT_EQ(fft_4_2(d.data(), c.n, c.direction), 0);
        EXPECT_EQ(d, dbefore);
    }
    EXPECT_EQ(float_fft_4_2(nullptr, 8, -1), 0);
    EXPECT_EQ(fft_4_2(nullptr, 8, -1), 0);
}

// Forgetting drops the cached plans, so the second call has to make its plan anew. Each result is
// held against the reference and not bit for bit against the other, since a new plan may round
// differently.
TEST(FftLayer, ForgettingPlansKeepsResultsTheSame) {
    const int32_t n = 256;
    auto x = random_signal(n, 6);
    const auto want = naive_dft(x, -1);
    auto a = as<float>(x), b = as<float>(x);
    ASSERT_EQ(float_fft_4_2(a.data(), n, -1), 1);
    fft_forget_plans();
    ASSERT_EQ(float_fft_4_2(b.data(), n, -1), 1);
    EXPECT_LT(relative_error(a, want), FLOAT_TOLERANCE);
    EXPECT_LT(relative_error(b, want), FLOAT_TOLERANCE);
}

// Vectors one after another go to FFTW as one batch; each must come out as its own transform would,
// in both directions, also at an odd 8-byte offset and for counts that are not a power of two.
// Out of place, from one array into another at the same or another offset (the plans of one size
// differ by the alignment of both), the input stays as it was.
TEST(FftLayer, BatchOfVectorsMatchesEachVectorAlone) {
    struct batch_case {
        int32_t n, count;
        size_t shift;
    };
    const batch_case cases[] = {{64, 1, 0}, {64, 3, 1}, {1024, 8, 0}, {2, 5, 1}, {1, 4, 0}};
    for (const auto& c : cases)
        for (int16_t direction : {int16_t(-1), int16_t(1)})
            for (const int road : {0, 1, 2}) {
                SCOPED_TRACE("n=" + std::to_string(c.n) + " count=" + std::to_string(c.count) +
                             " direction=" + std::to_string(direction) + " road=" + std::to_string(road));
                const size_t total = size_t(c.n) * size_t(c.count);
                const auto x = as<float>(random_signal(total, unsigned(c.n + c.count)));
                // One spare point leaves room for the offset of 1 in whichever array has it.
                std::vector<cf> storage(total + 1);
                std::copy(x.begin(), x.end(), storage.begin() + long(c.shift));
                cf* in = storage.data() + c.shift;
                // road 0: in place; 1: into an array at the same offset; 2: at the other offset.
                std::vector<cf> target(total + 1, cf(7.0f, 7.0f));
                // 1 - shift turns offset 0 into 1 and 1 into 0, so road 2 pairs arrays of unlike
                // alignment.
                cf* out = road == 0 ? in : target.data() + (road == 1 ? c.shift : 1 - c.shift);
                if (road == 0)
                    ASSERT_EQ(float_fft_rows(in, c.n, c.count, direction), 1);
                else {
                    ASSERT_EQ(float_fft_rows_into(in, out, c.n, c.count, direction), 1);
                    EXPECT_TRUE(std::equal(x.begin(), x.end(), in));
                }
                for (int32_t i = 0; i < c.count; ++i) {
                    // Vector i occupies the points from i * n up to (i + 1) * n, with no gap
                    // between vectors. The lone transform works on a copy of the original signal,
                    // because on road 0 the batch has already overwritten the storage.
                    std::vector<cf> alone(x.begin() + long(i) * c.n, x.begin() + long(i + 1) * c.n);
                    ASSERT_EQ(float_fft_4_2(alone.data(), c.n, direction), 1);
                    const cf* first = out + long(i) * c.n;
                    std::vector<cd> want(alone.begin(), alone.end());
                    EXPECT_LT(relative_error(std::vector<cf>(first, first + c.n), want), FLOAT_TOLERANCE)
                        << i;
                }
            }
    // A bad size, a count of zero or a null pointer on either side refuses the whole batch, and
    // neither the input nor the output array may change.
    std::vector<cf> v(16, cf(1.5f, -2.0f)), w(16, cf(0.5f, 0.5f));
    const auto before = v, target = w;
    EXPECT_EQ(float_fft_rows(v.data(), 8, 0, -1), 0);
    EXPECT_EQ(float_fft_rows(v.data(), 6, 2, -1), 0);
    EXPECT_EQ(float_fft_rows(nullptr, 8, 2, -1), 0);
    EXPECT_EQ(float_fft_rows_into(v.data(), w.data(), 6, 2, -1), 0);
    EXPECT_EQ(float_fft_rows_into(v.data(), nullptr, 8, 2, -1), 0);
    EXPECT_EQ(float_fft_rows_into(nullptr, w.data(), 8, 2, -1), 0);
    EXPECT_EQ(v, before);
    EXPECT_EQ(w, target);
}

// A size is served first by its quick plan and later by the planner's best effort; both must give
// the transform, so a run's results do not depend on which one served.
TEST(FftLayer, BestEffortPlansGiveTheSameTransformAsTheQuickOnes) {
    // The wait comes before the forgetting, so that no improvement still under way for an earlier
    // test can bring back a plan that should be gone.
    fft_wait_for_best_plans();
    fft_forget_plans();
    for (int32_t n : {1024, 2048}) {
        SCOPED_TRACE(n);
        const auto x = random_signal(size_t(n), unsigned(n));
        const auto want = naive_dft(x, -1);
        auto quick = as<float>(x);
        ASSERT_EQ(float_fft_4_2(quick.data(), n, -1), 1);
        fft_wait_for_best_plans();
        auto best = as<float>(x);
        ASSERT_EQ(float_fft_4_2(best.data(), n, -1), 1);
        EXPECT_LT(relative_error(quick, want), FLOAT_TOLERANCE);
        EXPECT_LT(relative_error(best, want), FLOAT_TOLERANCE);
        std::vector<cd> quick_d(quick.begin(), quick.end());
        // The two results are held closer to each other than to the reference, so that the moment
        // at which the planner finishes has little effect on a run's numbers.
        EXPECT_LT(relative_error(best, quick_d), 1e-6);
    }
}

// Commands may transform on several threads at once (the maximum entropy spectra run eight): sizes
// new to the run are asked for from every thread together while the planner thread replaces the
// quick plans, and every transform must still come out right.
TEST(FftLayer, TransformsOnSeveralThreadsAtOnceWhileThePlannerImprovesThem) {
    fft_wait_for_best_plans();
    fft_forget_plans();
    const int32_t sizes[] = {64, 128, 256, 512, 1024, 2048};
    constexpr int THREADS = 8, ROUNDS = 24;
    std::atomic<int> wrong{0};
    auto work = [&](int id) {
        for (int round = 0; round < ROUNDS; ++round) {
            // In any one round the threads ask for neighbouring sizes, and with eight threads on
            // six sizes some ask for the same one together. Odd threads use the float entry and
            // even ones the double entry.
            const int32_t n = sizes[size_t(id + round) % std::size(sizes)];
            const auto x = random_signal(size_t(n), unsigned(id * 100 + round));
            const size_t shift = size_t(round % 2);  // two alignments, two plans per size
            bool right = false;
            if (id % 2) {
                std::vector<cf> storage(size_t(n) + shift);
                const auto f = as<float>(x);
                std::copy(f.begin(), f.end(), storage.begin() + long(shift));
                // Forward and back must return the signal, which needs no slow reference inside
                // the loop. Each thread works on storage of its own, so the plans are what the
                // threads have in common.
                right = float_fft_4_2(storage.data() + shift, n, -1) == 1 &&
                        float_fft_4_2(storage.data() + shift, n, 1) == 1 &&
                        relative_error(std::vector<cf>(storage.begin() + long(shift), storage.end()), x) <
                            FLOAT_TOLERANCE;
            } else {
                std::vector<cd> storage(size_t(n) + shift);
                std::copy(x.begin(), x.end(), storage.begin() + long(shift));
                right = fft_4_2(storage.data() + shift, n, -1) == 1 &&
                        fft_4_2(storage.data() + shift, n, 1) == 1 &&
                        relative_error(std::vector<cd>(storage.begin() + long(shift), storage.end()), x) <
                            DOUBLE_TOLERANCE;
            }
            // The threads only count failures in an atomic; the single expectation runs on the
            // test's own thread after the joins, when the count is final.
            if (!right) ++wrong;
        }
    };
    std::vector<std::thread> threads;
    for (int id = 0; id < THREADS; ++id) threads.emplace_back(work, id);
    for (auto& t : threads) t.join();
    EXPECT_EQ(wrong.load(), 0);
    // Leaves the planner idle for the test that follows.
    fft_wait_for_best_plans();
}

// While the program works on the user's input the planner measures nothing: a size new to the run
// keeps its quick plan until the program waits for input again, and is improved after that.
TEST(FftLayer, HeldPlannerMeasuresOnlyOnceLetGo) {
    fft_wait_for_best_plans();
    fft_forget_plans();
    // The hold is set before the first transform; otherwise the planner could start on the new
    // size at once.
    fft_hold_planner(true);
    auto x = as<float>(random_signal(4096, 7));
    ASSERT_EQ(float_fft_4_2(x.data(), 4096, -1), 1);
    // Well past the quiet time before measuring.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    // Exactly one plan was asked for since the forgetting, one size in one direction, and it must
    // still be queued.
    EXPECT_EQ(fft_best_plans_waiting(), 1);
    // The planner is let go before the wait, because while held it would leave that plan in the
    // queue.
    fft_hold_planner(false);
    fft_wait_for_best_plans();
    EXPECT_EQ(fft_best_plans_waiting(), 0);
}
