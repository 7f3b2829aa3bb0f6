// Dispersion elimination (ED): the words that choose the fit, the start simplex of each fit, the
// line subtracted from points 1 .. N-1 of every vector of the level, the zoom region that must
// hold the centre, and a fit that removes a synthetic dispersive line.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "processing/dispersion.h"
#include "test_ft_dataset.h"

using kavo_test::FtDataSetTest;
using kavo_test::row_values;
using kavo_test::services;

namespace {

constexpr long N = 256;
constexpr float SW = 1000.0f;

// The line as the text of the command defines it, computed apart from the code under test.
double line(double x, double position, double width, double amplitude, long n = N) {
    const double u = (position - x) * double(n) / SW;
    return amplitude * u / (1.0 / (width * width) + u * u);
}

// A dispersive line on a small offset, with imaginary parts of their own.
row_values dispersive(double width, double amplitude, long n = N, double position = 0.0) {
    row_values v;
    for (long i = 0; i < n; ++i)
        v.emplace_back(
            float(line(double(i - n / 2), position, width, amplitude, n) + 0.001 * std::sin(0.3 * i)),
            float(i) * 0.5f);
    return v;
}

// The sum of |Re v| over points 1 .. N-1.
double residual(const row_values& v) {
    double sum = 0;
    for (size_t i = 1; i < v.size(); ++i) sum += std::fabs(v[i].real());
    return sum;
}

// A coordinate search standing in for the simplex: steps from |x_alt - x|, halved when no step
// along any parameter improves the cost.
int compass_search(int ndim, float* x, const float* x_alt, dispersion_cost cost) {
    std::vector<float> step;
    for (int k = 0; k < ndim; ++k) step.push_back(x_alt[k] != x[k] ? std::fabs(x_alt[k] - x[k]) : 1.0f);
    float best = cost(x);
    for (int round = 0; round < 4000; ++round) {
        bool improved = false;
        for (int k = 0; k < ndim; ++k)
            for (float sign : {1.0f, -1.0f}) {
                const float kept = x[k];
                x[k] = kept + sign * step[size_t(k)];
                const float c = cost(x);
                if (c < best) {
                    best = c;
                    improved = true;
                } else {
                    x[k] = kept;
                }
            }
        if (!improved)
            for (float& s : step) s /= 2.0f;
    }
    return 1;
}

// What the last fit was given, and the answer a scripted minimiser gives.
struct fit_call {
    int ndim = 0;
    std::vector<float> x, x_alt;
    float width_then = 0;
};
std::vector<fit_call> calls;
std::vector<float> scripted_answer;
int failing_call = -1;  // this call (0-based) fails

int scripted(int ndim, float* x, const float* x_alt, dispersion_cost) {
    calls.push_back(
        {ndim, std::vector<float>(x, x + ndim), std::vector<float>(x_alt, x_alt + ndim), ed_width});
    if (int(calls.size()) - 1 == failing_call) return 0;
    for (int k = 0; k < ndim && k < int(scripted_answer.size()); ++k) x[k] = scripted_answer[size_t(k)];
    return 1;
}

class Dispersion : public FtDataSetTest {
   protected:
    void SetUp() override {
        FtDataSetTest::SetUp();
        calls.clear();
        scripted_answer.clear();
        failing_call = -1;
    }
    void make_line(int level, const row_values& v, long n2 = 1, long n3 = 1, long n4 = 1) {
        make(level, long(v.size()), n2, n3, n4, [&](long i, const row_position&) { return v[size_t(i)]; });
        headerA.sweep_width[0] = SW;
        show.zoom_x0 = 100;
        show.zoom_x1 = 160;
    }
    int ed(const char* line, dispersion_minimiser m = scripted) {
        services().reset();
        words_ = line;
        set_command_tokens(words_.data());
        const char* word = next_command_token(" \r\n");
        return do_eliminate_dispersion(nullptr, word, m).result();
    }

   private:
    std::string words_;
};

// The expected vector: v with the line subtracted from the real parts of points 1 .. N-1.
row_values subtracted(const row_values& v, double position, double width, double amplitude) {
    row_values out = v;
    const long n = long(v.size()), c = n / 2;
    for (long k = 1; k < n; ++k)
        out[size_t(k)].real(float(v[size_t(k)].real() - line(double(k - c), position, width, amplitude, n)));
    return out;
}

bool near(const row_values& a, const row_values& b, double tolerance) {
    return kavo_test::max_difference(a, b) <= tolerance;
}

}  // namespace

// Each word chooses its fit, its parameters and its start simplex; the width is mode 1's alone, and a
// width after mode 2 or 3 is refused as a word too many.
// (Each spectrum holds the line the scripted fit answers, so that subtracting it improves them.)
TEST_F(Dispersion, WordsChooseTheFitAndItsStart) {
    struct Case {
        const char* line;
        int result;
        int ndim;  // 0: no fit ran
        float width;
        std::vector<float> answer;
        double position, fitted_width, amplitude;  // the line subtracted
    } cases[] = {
        {"ED", 1, 1, 10.0f, {4.0f}, 0, 10, 4},
        {"ED 1", 1, 1, 10.0f, {4.0f}, 0, 10, 4},
        {"ED 1 0.5", 1, 1, 0.5f, {4.0f}, 0, 0.5, 4},
        {"EliminateDispersion 1,7", 1, 1, 7.0f, {4.0f}, 0, 7, 4},
        {"ED 2", 1, 2, 10.0f, {6.0f, 3.0f}, 0, 6, 3},
        {"ED 2 0.5", 0, 0, 0, {}, 0, 0, 0},
        {"ED 3", 1, 3, 10.0f, {0.5f, 6.0f, 3.0f}, 0.5, 6, 3},
        {"ED 4", 0, 0, 0, {}, 0, 0, 0},
        {"ED 0", 0, 0, 0, {}, 0, 0, 0},
        {"ED x", 0, 0, 0, {}, 0, 0, 0},
        {"ED 1 inf", 0, 0, 0, {}, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const row_values v =
            c.ndim ? dispersive(c.fitted_width, c.amplitude, N, c.position) : dispersive(10.0, 2.0);
        const float a = v[N / 2 + 1].real(), b = v[N / 2].real();
        make_line(LEVEL_NONE, v);
        calls.clear();
        scripted_answer = c.answer;
        EXPECT_EQ(ed(c.line), c.result);
        if (c.ndim == 0) {
            EXPECT_TRUE(calls.empty());
            EXPECT_EQ(current(), v);
            EXPECT_EQ(services().redraws, 0);
            continue;
        }
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].ndim, c.ndim);
        const std::vector<std::vector<float>> starts = {{a}, {10.0f, a}, {0.0f, 10.0f, a}};
        const std::vector<std::vector<float>> seconds = {{b}, {5.0f, a / 2}, {2.0f, 5.0f, a / 2}};
        EXPECT_EQ(calls[0].x, starts[size_t(c.ndim - 1)]);
        EXPECT_EQ(calls[0].x_alt, seconds[size_t(c.ndim - 1)]);
        if (c.ndim == 1) {
            EXPECT_EQ(calls[0].width_then, c.width);
        }
        EXPECT_TRUE(near(current(), subtracted(v, c.position, c.fitted_width, c.amplitude), 1e-4));
        EXPECT_EQ(current()[0], v[0]);
        EXPECT_EQ(services().redraws, 1);
        EXPECT_EQ(data_modified, 1);
    }
}

// The misfit counts every point of the window once and never point 0, the model's value at its
// own position is 0, and a very wide line still gives numbers.
TEST_F(Dispersion, MisfitCoversTheWindowOnce) {
    row_values v(8, fcomplex(1.0f, 0.0f));
    make_line(LEVEL_NONE, v);
    ed_vector = show.cvNMRdata;
    ed_points = 8;
    ed_center = 4;
    ed_scale = 8.0f / SW;
    ed_width = 10.0f;
    float zero[3] = {0.0f, 10.0f, 0.0f};
    struct Case {
        int half_width;
        float misfit;  // of the zero line: the number of points counted
    } cases[] = {{0, 0}, {1, 1}, {3, 5}, {4, 7}, {9, 7}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.half_width);
        ed_half_width = c.half_width;
        EXPECT_EQ(dispersion_misfit_1(zero + 2), c.misfit);
        EXPECT_EQ(dispersion_misfit_2(zero + 1), c.misfit);
        EXPECT_EQ(dispersion_misfit_3(zero), c.misfit);
    }
    const float wide[3] = {0.0f, 1.0e30f, 5.0f};
    EXPECT_EQ(dispersion_line_3(0.0f, wide), 0.0f);
    EXPECT_TRUE(std::isfinite(dispersion_line_3(1.0f, wide)));
    ed_vector = nullptr;
}

// Every vector of the level is corrected, A and B of each pair included; the first failed fit
// ends the command with the vectors before it corrected and the rest untouched.
TEST_F(Dispersion, EveryVectorOfTheLevelAndTheFirstFailureEndsIt) {
    const row_values v = dispersive(10.0, 2.0);
    struct Case {
        int level;
        long n2, n3, n4;
        size_t rows;
    } cases[] = {{LEVEL_COMPLEX, 3, 1, 1, 3},
                 {LEVEL_PAIRWISE, 2, 1, 1, 4},
                 {LEVEL_3D, 2, 2, 1, 4},
                 {LEVEL_4D, 2, 2, 2, 8}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        make_line(c.level, v, c.n2, c.n3, c.n4);
        const auto before = rows();
        calls.clear();
        scripted_answer = {2.0f};
        EXPECT_EQ(ed("ED"), 1);
        EXPECT_EQ(calls.size(), c.rows);
        const auto after = rows();
        for (size_t r = 0; r < after.size(); ++r)
            EXPECT_TRUE(near(after[r], subtracted(before[r], 0, 10, 2), 1e-4)) << r;

        make_line(c.level, v, c.n2, c.n3, c.n4);
        calls.clear();
        failing_call = 1;
        EXPECT_EQ(ed("ED"), 0);
        const auto partial = rows();
        EXPECT_TRUE(near(partial[0], subtracted(before[0], 0, 10, 2), 1e-4));
        for (size_t r = 1; r < partial.size(); ++r) EXPECT_EQ(partial[r], before[r]) << r;
        EXPECT_EQ(calls.size(), 2u);
        failing_call = -1;
    }
}

// A line that would leave a spectrum further from zero is not subtracted, and the command says so:
// alone the spectrum stays and the command fails; among spectra that improve, it names how many
// stayed as they were.
TEST_F(Dispersion, AFitThatWouldWorsenLeavesTheSpectrum) {
    const row_values v = dispersive(10.0, 2.0);
    make_line(LEVEL_NONE, v);
    data_modified = 0;
    scripted_answer = {-2.0f};
    EXPECT_EQ(ed("ED"), 0);
    EXPECT_EQ(current(), v);
    EXPECT_EQ(services().box_texts(),
              std::vector<std::string>{
                  "The dispersion fit would leave the spectrum worse.\nThe data are unchanged."});
    EXPECT_EQ(services().redraws, 0);
    EXPECT_EQ(data_modified, 0);

    // Slice 1 holds the line turned over, which the answer 2 would double.
    make(LEVEL_COMPLEX, N, 3, 1, 1, [&](long i, const row_position& at) {
        const fcomplex p = v[size_t(i)];
        return at.slice == 1 ? fcomplex(-p.real(), p.imag()) : p;
    });
    headerA.sweep_width[0] = SW;
    show.zoom_x0 = 100;
    show.zoom_x1 = 160;
    const auto before = rows();
    scripted_answer = {2.0f};
    EXPECT_EQ(ed("ED"), 1);
    EXPECT_EQ(services().box_texts(),
              std::vector<std::string>{"The dispersion fit would leave 1 of 3 spectra "
                                       "worse.\nThose are unchanged."});
    const auto after = rows();
    EXPECT_TRUE(near(after[0], subtracted(before[0], 0, 10, 2), 1e-4));
    EXPECT_EQ(after[1], before[1]);
    EXPECT_TRUE(near(after[2], subtracted(before[2], 0, 10, 2), 1e-4));
}

TEST_F(Dispersion, RefusedWithoutTheCentreInTheZoomRegionOrASweepWidth) {
    struct Case {
        const char* name;
        int x0, x1;
        float sw;
        const char* message;
    } cases[] = {
        {"region left of the centre", 0, 127, SW,
         "Zoom region not set around center of spectrum.\nCorrect and repeat."},
        {"region right of the centre", 129, 255, SW,
         "Zoom region not set around center of spectrum.\nCorrect and repeat."},
        {"no sweep width", 100, 160, 0.0f,
         "The sweep width of the 1st dimension is not set.\nCorrect and repeat."},
    };
    const row_values v = dispersive(10.0, 2.0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        make_line(LEVEL_NONE, v);
        show.zoom_x0 = c.x0;
        show.zoom_x1 = c.x1;
        headerA.sweep_width[0] = c.sw;
        EXPECT_EQ(ed("ED"), 0);
        EXPECT_EQ(services().box_texts(), std::vector<std::string>{c.message});
        EXPECT_TRUE(calls.empty());
        EXPECT_EQ(current(), v);
        EXPECT_EQ(services().wait_cursor_depth, 0);
        EXPECT_EQ(services().wait_cursor_begins, 1);
    }
}

// A fit of the amplitude removes a centred dispersive line down to the offset under it; the
// imaginary parts and point 0 stay as they were, and an odd count reaches its last point too.
TEST_F(Dispersion, AmplitudeFitRemovesACentredLine) {
    for (long n : {N, N - 1}) {
        SCOPED_TRACE(n);
        const row_values v = dispersive(10.0, 2.0, n);
        make_line(LEVEL_NONE, v);
        EXPECT_EQ(ed("ED 1", compass_search), 1);
        const row_values after = current();
        EXPECT_LT(residual(after), 0.05 * residual(v));
        EXPECT_NEAR(ed_amplitude, 2.0f, 0.05f);
        EXPECT_EQ(after[0], v[0]);
        for (size_t i = 0; i < after.size(); ++i) EXPECT_EQ(after[i].imag(), v[i].imag()) << i;
        EXPECT_NE(after.back().real(), v.back().real());
    }
}

TEST(ComplexExpSum, TermsByTheirPole) {
    const ComplexD poles[] = {{-1.0, 0.0}, {0.0, -2.0}, {3.0, -0.5}};
    const ComplexD amplitudes[] = {{100.0, 100.0}, {7.0, 4.0}, {9.0, 9.0}};
    double out[5];
    complex_exp_sum(5, 2.0, 3, poles, amplitudes, out);
    for (int j = 0; j < 5; ++j) {
        const double t = j * 2.0 / 5;
        EXPECT_NEAR(out[j], 4.0 * std::exp(-2.0 * t) + 2.0 * std::exp(-0.5 * t) * std::sin(3.0 * t), 1e-12)
            << j;
    }
}
