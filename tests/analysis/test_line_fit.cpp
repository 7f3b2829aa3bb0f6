// The line fit's model: the list's order and numbering, the calculated spectrum, the autofits, peak
// picking into lines, the line-list file, the macro's names and the line table.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "analysis/line_fit.h"
#include "analysis/line_fit_work.h"
#include "analysis/peak_list.h"
#include "analysis/settings.h"
#include "data/dataset.h"
#include "data/services.h"
#include "line_fit_fixture.h"
#include "support/temp_dir.h"

namespace {

using kavo_test::services;
using line_fit_test::LineFitTest;
using line_fit_test::readout_texts;
using line_fit_test::WINDOW;
namespace fs = std::filesystem;

// The three keys that fit the lines: A (the simplex over every line), O (the current line) and E
// (least squares over every line).
const struct {
    const char* key;
    outcome (*fit)();
} FIT_KEYS[] = {
    {"A", [] { return optimize_LF_lines(WINDOW, 1); }},
    {"O", [] { return optimize_LF_lines(WINDOW, 0); }},
    {"E", [] { return optimize_LF_lines_double(); }},
};

void add(float hz, float height = 100.0f, float width = 2.0f) {
    LF_default_line_width = width;
    ASSERT_EQ(add_LF_line(0, hz, height, 0.0f), 1);
}

// ---- The list ---------------------------------------------------------------------------------------

TEST_F(LineFitTest, ReorderPutsHighestFrequencyFirstAndKeepsEqualOnesInOrder) {
    add(100);
    add(300);
    add(200);
    LF_line* moved = LF_line_list.current;  // the record that held 200 Hz
    ASSERT_EQ(reorder_LF_lines(), 1);
    EXPECT_EQ(positions(), (std::vector<float>{300, 200, 100}));
    EXPECT_EQ(numbers(), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(LF_line_list.current, moved) << "the current pointer keeps its record";

    clear_LF_lines();
    add(50, 1);
    add(80, 2);
    add(50, 3);
    reorder_LF_lines();
    std::vector<float> heights;
    for (const LF_line* l = LF_line_list.head; l; l = l->next) heights.push_back(l->height);
    EXPECT_EQ(heights, (std::vector<float>{2, 1, 3}));
}

TEST_F(LineFitTest, DeletingMovesTheCurrentLineAndKeepsTheCounterUntilCleared) {
    add(1);
    add(2);
    add(3);
    LF_line_list.current = LF_line_list.head;
    ASSERT_EQ(delete_LF_line(), 1);
    EXPECT_EQ(LF_line_list.current->hz, 2) << "the head's successor";
    next_LF_line();
    ASSERT_EQ(delete_LF_line(), 1);
    EXPECT_EQ(LF_line_list.current->hz, 2) << "the predecessor";
    EXPECT_EQ(numbers(), std::vector<int>{1});
    ASSERT_EQ(delete_LF_line(), 1);
    EXPECT_EQ(LF_line_list.head, nullptr);
    EXPECT_EQ(delete_LF_line(), 0);
    EXPECT_EQ(next_LF_line() + previous_LF_line(), 0);
    add(4);
    EXPECT_EQ(LF_line_list.head->number, 2) << "the counter was not reset by deleting";
    clear_LF_lines();
    add(5);
    EXPECT_EQ(LF_line_list.head->number, 1);
}

TEST_F(LineFitTest, CalculatedSpectrumAddsBothPartsAndDrawingsDropTheGaussianFrom099) {
    load(std::vector<float>(64, 0.0f));
    EXPECT_EQ(fill_LF_calc_spectrum(), 0) << "no lines";
    fraction_lorentzian = 0.995f;
    add(0.0f, 100.0f, 20.0f);
    ASSERT_EQ(fill_LF_calc_spectrum(), 1);
    LF_line& l = *LF_line_list.head;
    const float hz = point_to_hz(10.0f, 1000.0f, 64, 0.0f);
    const float both = lorentzian(hz, 0, 99.5f, 20) + gaussian(hz, 0, 0.5f, 20);
    EXPECT_FLOAT_EQ(get_LF_calc_spectrum()[10].real(), both);
    EXPECT_FLOAT_EQ(LF_line_value(l, hz, 1.0f, true), lorentzian(hz, 0, 99.5f, 20));
    l.fraction = 1.5f;
    fill_LF_calc_spectrum();
    EXPECT_EQ(l.fraction, 1.0f) << "the whole spectrum stores the clamped fraction";
}

// ---- Autofit -----------------------------------------------------------------------------------------

class Autofit : public LineFitTest {
   protected:
    void SetUp() override {
        LineFitTest::SetUp();
        load(lorentzians(512, {{100.0f, 1000.0f, 8.0f}, {-60.0f, 600.0f, 12.0f}}));
    }
};

TEST_F(Autofit, AllLinesConvergeFromTenPercentOffAndShowEachPass) {
    add(100.8f, 1100.0f, 8.8f);
    add(-61.2f, 540.0f, 13.2f);
    LF_line_list.head->next->fraction = 0.7f;  // its fraction is not iterated
    ASSERT_EQ(optimize_LF_lines(WINDOW, 1).result(), 1);
    const LF_line& a = *LF_line_list.head;
    const LF_line& b = *a.next;
    EXPECT_NEAR(a.hz, 100.0f, 0.05f);
    EXPECT_NEAR(b.hz, -60.0f, 0.05f);
    EXPECT_NEAR(a.height, 1000.0f, 20.0f);
    EXPECT_EQ(b.fraction, 0.7f);
    EXPECT_FLOAT_EQ(a.area, LF_area_of(a)) << "areas follow every pass";
    ASSERT_FALSE(readout_texts.empty());
    EXPECT_EQ(readout_texts.front().rfind("Finished Simplex Loop   1     Error = ", 0), 0u)
        << readout_texts.front();
    EXPECT_EQ(services().wait_cursor_depth, 0);
}

TEST_F(Autofit, CurrentLineAloneAndDoublePrecisionFit) {
    add(100.8f, 1100.0f, 8.8f);
    add(-61.2f, 540.0f, 13.2f);
    ASSERT_EQ(optimize_LF_lines(WINDOW, 0).result(), 1);
    EXPECT_NEAR(LF_line_list.head->next->hz, -60.0f, 0.1f) << "the current line";
    EXPECT_EQ(LF_line_list.head->hz, 100.8f) << "the other line stays";

    ASSERT_EQ(optimize_LF_lines_double().result(), 1);
    EXPECT_NEAR(LF_line_list.head->hz, 100.0f, 0.1f);
    EXPECT_NEAR(LF_line_list.head->next->hz, -60.0f, 0.1f);
}

// Rough starts: the position up to six widths off, the height off by a factor of up to ten or of
// the wrong sign, the width off by a factor of up to five. Key E ends at the two lines from each.
TEST_F(Autofit, KeyEFindsTheLinesFromRoughStarts) {
    const struct {
        float shift, height, width;  // in widths, and factors
    } starts[] = {{1.0f, 1.0f, 1.0f},  {2.0f, 0.5f, 2.0f}, {-2.0f, 2.0f, 0.5f}, {1.5f, 0.3f, 3.0f},
                  {-1.0f, 3.0f, 0.4f}, {3.0f, 0.1f, 5.0f}, {6.0f, 1.0f, 1.0f},  {0.0f, -1.0f, 1.0f}};
    for (const auto& s : starts) {
        SCOPED_TRACE(testing::Message()
                     << "shift " << s.shift << ", height x " << s.height << ", width x " << s.width);
        clear_LF_lines();
        add(100.0f + 8.0f * s.shift, 1000.0f * s.height, 8.0f * s.width);
        add(-60.0f - 12.0f * s.shift, 600.0f * s.height, 12.0f * s.width);
        ASSERT_EQ(optimize_LF_lines_double().result(), 1);
        const LF_line& a = *LF_line_list.head;
        const LF_line& b = *a.next;
        EXPECT_NEAR(a.hz, 100.0f, 0.01f);
        EXPECT_NEAR(a.height, 1000.0f, 1.0f);
        EXPECT_NEAR(a.width_hz, 8.0f, 0.01f);
        EXPECT_NEAR(b.hz, -60.0f, 0.01f);
        EXPECT_NEAR(b.height, 600.0f, 1.0f);
        EXPECT_NEAR(b.width_hz, 12.0f, 0.01f);
    }
}

// Ten Lorentzians of height 1000 and width 6 Hz, 360 Hz apart, over 4096 points and 4000 Hz, with
// uniform noise of +-20 from the generator below (without it when `noisy` is false).
std::vector<float> ten_lines(bool noisy) {
    constexpr int N = 4096;
    std::vector<float> v(static_cast<size_t>(N));
    uint32_t state = 12345;
    for (int i = 0; i < N; ++i) {
        const double x = 2000.0 - 4000.0 * i / N;
        double y = 0;
        for (int k = 0; k < 10; ++k) {
            const double e = (x - (-1800.0 + 360.0 * k)) / 6.0;
            y += 1000.0 / (1.0 + 4.0 * e * e);
        }
        state = state * 1664525u + 1013904223u;
        if (noisy) y += (state / 4294967296.0 - 0.5) * 40.0;
        v[size_t(i)] = float(y);
    }
    return v;
}

// The ten lines 0.6 Hz, 10 % in height and 10 % in width off, fractions 1 and not iterated.
void start_ten_lines() {
    clear_LF_lines();
    LF_default_line_width = 6.6f;
    for (int k = 0; k < 10; ++k) add_LF_line(0, -1800.0f + 360.0f * float(k) + 0.6f, 1100.0f, 0.0f);
}

std::vector<LF_line> fitted_lines() {
    std::vector<LF_line> out;
    for (const LF_line* l = LF_line_list.head; l; l = l->next) out.push_back(*l);
    return out;
}

struct optimum_line {
    double hz, height, width, se_hz, se_height, se_width;
};

// The ten noisy lines fitted from the start above. Keys A and E each end within a tenth of a
// standard error of the least-squares optimum in every parameter, the fractions stay 1 (their Iterate flags
// are off), no width goes negative, and the two keys list the same areas. The optimum and its
// standard errors come from scipy.optimize.curve_fit (scipy 1.10.1, Levenberg-Marquardt, ftol, xtol
// and gtol 1e-14, covariance from the fit) from the same start on the same data rounded to float,
// the model h / (1 + 4 ((x - x0) / w)^2) at x = 2000 - 4000 i / 4096 Hz. Without the noise both
// keys end at the lines themselves.
TEST_F(LineFitTest, TenLinesEndAtTheLeastSquaresOptimumByBothKeys) {
    const optimum_line optimum[] = {
        {-1799.96896, 990.3622, 6.05144, 0.02248, 7.3584, 0.06359},
        {-1440.01089, 999.2748, 6.00810, 0.02220, 7.3849, 0.06279},
        {-1080.01750, 984.2131, 6.09288, 0.02270, 7.3333, 0.06420},
        {-720.01407, 1001.9484, 6.00385, 0.02213, 7.3875, 0.06260},
        {-360.02426, 1010.3748, 5.95797, 0.02186, 7.4159, 0.06184},
        {-0.01248, 1002.6245, 6.00959, 0.02213, 7.3839, 0.06259},
        {360.02630, 1002.1690, 5.94809, 0.02203, 7.4221, 0.06230},
        {720.04197, 1001.4163, 5.95232, 0.02205, 7.4194, 0.06237},
        {1080.02273, 1012.4436, 5.84734, 0.02162, 7.4856, 0.06114},
        {1439.98871, 1019.1872, 5.91580, 0.02160, 7.4424, 0.06109},
    };
    const struct {
        const char* key;
        int (*fit)();
    } keys[] = {
        {"A", [] { return optimize_LF_lines(WINDOW, 1).result(); }},
        {"E", [] { return optimize_LF_lines_double().result(); }},
    };

    std::vector<std::vector<float>> areas;
    for (const auto& key : keys) {
        SCOPED_TRACE(key.key);
        load(ten_lines(true), 4000.0f);
        start_ten_lines();
        ASSERT_EQ(key.fit(), 1);
        const std::vector<LF_line> fitted = fitted_lines();
        ASSERT_EQ(fitted.size(), 10u);
        areas.emplace_back();
        for (size_t k = 0; k < fitted.size(); ++k) {
            SCOPED_TRACE(k);
            const optimum_line& r = optimum[k];
            EXPECT_NEAR(fitted[k].hz, r.hz, 0.1 * r.se_hz);
            EXPECT_NEAR(fitted[k].height, r.height, 0.1 * r.se_height);
            EXPECT_NEAR(fitted[k].width_hz, r.width, 0.1 * r.se_width);
            EXPECT_EQ(fitted[k].fraction, 1.0f) << "not iterated";
            EXPECT_GT(fitted[k].width_hz, 0.0f);
            EXPECT_FLOAT_EQ(fitted[k].area, LF_area_of(fitted[k])) << "the area of the fitted line";
            areas.back().push_back(fitted[k].area);
        }

        load(ten_lines(false), 4000.0f);
        start_ten_lines();
        ASSERT_EQ(key.fit(), 1);
        for (const LF_line& l : fitted_lines()) {
            SCOPED_TRACE(l.number);
            EXPECT_NEAR(l.hz, -1800.0 + 360.0 * double(l.number - 1), 0.01);
            EXPECT_NEAR(l.height, 1000.0, 1.0);
            EXPECT_NEAR(l.width_hz, 6.0, 0.01);
            EXPECT_EQ(l.fraction, 1.0f);
        }
    }
    for (size_t k = 0; k < areas[0].size(); ++k)
        EXPECT_NEAR(areas[1][k], areas[0][k], 0.001 * std::fabs(areas[0][k])) << "line " << k + 1;
}

// The same noisy lines with parameters held: line 3's width at its start of 6.6 Hz, line 5's
// fraction at 0.9 and line 8's position at its start of 720.6 Hz, their Iterate flags off. Key E
// keeps them and ends within a tenth of a standard error of the optimum of the others, which
// scipy.optimize.curve_fit found (as above, with those three values held) for the model
// h (f / (1 + 4 e^2) + (1 - f) exp(-2.772589 e^2)), e = (x - x0) / w.
TEST_F(LineFitTest, KeyEKeepsTheParametersItDoesNotIterate) {
    constexpr double HELD = -1;  // the parameter is held; its standard error is not used
    const optimum_line optimum[] = {
        {-1799.96896, 990.36489, 6.05134, 0.02434, 7.96591, 0.06883},
        {-1440.01089, 999.28544, 6.00771, 0.02403, 7.99489, 0.06798},
        {-1080.01832, 944.88255, 6.6, 0.02664, 5.39357, HELD},
        {-720.01407, 1001.95539, 6.00360, 0.02396, 7.99758, 0.06777},
        {-360.02513, 999.67564, 6.13399, 0.02398, 7.83053, 0.06694},
        {-0.01249, 1002.62220, 6.00969, 0.02396, 7.99342, 0.06776},
        {360.02630, 1002.16980, 5.94803, 0.02384, 8.03487, 0.06744},
        {720.6, 977.37777, 6.14168, HELD, 7.90709, 0.07027},
        {1080.02273, 1012.44643, 5.84723, 0.02340, 8.10367, 0.06619},
        {1439.98871, 1019.18783, 5.91577, 0.02338, 8.05680, 0.06614},
    };
    load(ten_lines(true), 4000.0f);
    start_ten_lines();
    std::vector<LF_line*> line;
    for (LF_line* l = LF_line_list.head; l; l = l->next) line.push_back(l);
    line[2]->iterate_width = 0;
    line[4]->fraction = 0.9f;
    line[7]->iterate_shift = 0;
    ASSERT_EQ(optimize_LF_lines_double().result(), 1);
    const std::vector<LF_line> fitted = fitted_lines();
    for (size_t k = 0; k < fitted.size(); ++k) {
        SCOPED_TRACE(k);
        const optimum_line& r = optimum[k];
        if (r.se_hz == HELD)
            EXPECT_EQ(fitted[k].hz, 720.6f);
        else
            EXPECT_NEAR(fitted[k].hz, r.hz, 0.1 * r.se_hz);
        EXPECT_NEAR(fitted[k].height, r.height, 0.1 * r.se_height);
        if (r.se_width == HELD)
            EXPECT_EQ(fitted[k].width_hz, 6.6f);
        else
            EXPECT_NEAR(fitted[k].width_hz, r.width, 0.1 * r.se_width);
        EXPECT_EQ(fitted[k].fraction, k == 4 ? 0.9f : 1.0f);
    }
}

// ---- Every key on one model ----------------------------------------------------------------------
// The reference fit of the tests below, written here from the model alone: Lorentzians
// h / (1 + 4 e^2), e = (x - x0) / w, over the points first..last of the data, Levenberg-Marquardt on
// the three values of every line, with the standard errors of its covariance s^2 (J^T J)^-1.
struct reference_fit {
    std::vector<double> value, se;  // three a line: hz, height, width
};

reference_fit least_squares_reference(const std::vector<float>& data, const std::vector<double>& hz,
                                      int first, int last, std::vector<double> x) {
    const size_t p = x.size(), m = size_t(last - first + 1);
    const auto residuals = [&](const std::vector<double>& v, std::vector<double>* jacobian) {
        std::vector<double> r(m);
        if (jacobian) jacobian->assign(m * p, 0.0);
        for (size_t i = 0; i < m; ++i) {
            double model = 0.0;
            for (size_t j = 0; j < p; j += 3) {
                const double e = (hz[size_t(first) + i] - v[j]) / v[j + 2], q = 1.0 / (1.0 + 4.0 * e * e);
                model += v[j + 1] * q;
                if (!jacobian) continue;
                (*jacobian)[i * p + j] = v[j + 1] * q * q * 8.0 * e / v[j + 2];
                (*jacobian)[i * p + j + 1] = q;
                (*jacobian)[i * p + j + 2] = v[j + 1] * q * q * 8.0 * e * e / v[j + 2];
            }
            r[i] = model - data[size_t(first) + i];
        }
        return r;
    };
    const auto sum_of_squares = [](const std::vector<double>& r) {
        double s = 0.0;
        for (double v : r) s += v * v;
        return s;
    };
    // Gauss-Jordan on a copy: the inverse of a (p x p).
    const auto inverse = [p](std::vector<double> a) {
        std::vector<double> inv(p * p, 0.0);
        for (size_t i = 0; i < p; ++i) inv[i * p + i] = 1.0;
        for (size_t c = 0; c < p; ++c) {
            size_t pivot = c;
            for (size_t r = c + 1; r < p; ++r)
                if (std::fabs(a[r * p + c]) > std::fabs(a[pivot * p + c])) pivot = r;
            for (size_t k = 0; k < p; ++k) {
                std::swap(a[c * p + k], a[pivot * p + k]);
                std::swap(inv[c * p + k], inv[pivot * p + k]);
            }
            const double d = a[c * p + c];
            for (size_t k = 0; k < p; ++k) {
                a[c * p + k] /= d;
                inv[c * p + k] /= d;
            }
            for (size_t r = 0; r < p; ++r) {
                if (r == c) continue;
                const double f = a[r * p + c];
                for (size_t k = 0; k < p; ++k) {
                    a[r * p + k] -= f * a[c * p + k];
                    inv[r * p + k] -= f * inv[c * p + k];
                }
            }
        }
        return inv;
    };
    std::vector<double> jacobian;
    double lambda = 1e-3;
    double cost = sum_of_squares(residuals(x, nullptr));
    for (int iteration = 0; iteration < 500 && lambda < 1e15; ++iteration) {
        const std::vector<double> r = residuals(x, &jacobian);
        std::vector<double> jtj(p * p, 0.0), jtr(p, 0.0);
        for (size_t i = 0; i < m; ++i)
            for (size_t a = 0; a < p; ++a) {
                jtr[a] += jacobian[i * p + a] * r[i];
                for (size_t b = 0; b < p; ++b) jtj[a * p + b] += jacobian[i * p + a] * jacobian[i * p + b];
            }
        std::vector<double> damped = jtj;
        for (size_t a = 0; a < p; ++a) damped[a * p + a] *= 1.0 + lambda;
        const std::vector<double> inv = inverse(damped);
        std::vector<double> trial = x;
        for (size_t a = 0; a < p; ++a)
            for (size_t b = 0; b < p; ++b) trial[a] -= inv[a * p + b] * jtr[b];
        const double c = sum_of_squares(residuals(trial, nullptr));
        if (c < cost) {
            x = trial;
            cost = c;
            lambda /= 10.0;
        } else {
            lambda *= 10.0;
        }
    }
    const std::vector<double> r = residuals(x, &jacobian);
    std::vector<double> jtj(p * p, 0.0);
    for (size_t i = 0; i < m; ++i)
        for (size_t a = 0; a < p; ++a)
            for (size_t b = 0; b < p; ++b) jtj[a * p + b] += jacobian[i * p + a] * jacobian[i * p + b];
    const std::vector<double> covariance = inverse(jtj);
    const double s2 = sum_of_squares(r) / double(m - p);
    reference_fit fit{x, std::vector<double>(p)};
    for (size_t a = 0; a < p; ++a) fit.se[a] = std::sqrt(s2 * covariance[a * p + a]);
    return fit;
}

// Lorentzians (Hz, height, width) over 512 points and 1000 Hz with uniform noise of +-10 from the
// generator below.
std::vector<float> noisy_lorentzians(const std::vector<std::vector<float>>& lines) {
    std::vector<float> v(512, 0.0f);
    uint32_t state = 4711;
    for (size_t i = 0; i < v.size(); ++i) {
        const double x = point_to_hz(float(i), 1000.0f, 512, 0.0f);
        double y = 0.0;
        for (const auto& l : lines) {
            const double e = (x - l[0]) / l[2];
            y += l[1] / (1.0 + 4.0 * e * e);
        }
        state = state * 1664525u + 1013904223u;
        v[i] = float(y + (state / 4294967296.0 - 0.5) * 20.0);
    }
    return v;
}

// Each key started at the joint least-squares optimum of every line (its fit's fixed point) moves
// no value of any line beyond a hundredth of its standard error: key A fitting every line, key O
// fitting each line in turn with the others held in the model, key E. Two lines 15 Hz apart (key O
// fitted the current line as if the other were not there, and it ran onto its neighbour), and a
// region whose edge cuts through the top of a line.
TEST_F(LineFitTest, EveryKeyStartedAtTheJointOptimumStaysThere) {
    const struct {
        const char* name;
        std::vector<std::vector<float>> lines;  // the true lines: Hz, height, width
        int zoom_first, zoom_last;              // the region's points; -1: every point
    } cases[] = {
        {"two lines 15 Hz apart", {{100.0f, 1000.0f, 6.0f}, {115.0f, 800.0f, 6.0f}}, -1, -1},
        // Point 177 is 154.3 Hz: the second line's top lies 1.3 Hz inside the region's edge.
        {"a top on the region's edge", {{100.0f, 1000.0f, 6.0f}, {153.0f, 800.0f, 6.0f}}, 177, 300},
    };
    struct key {
        const char* name;
        int current;  // the current line, for key O
        outcome (*fit)();
    };
    const key keys[] = {
        {"A", 0, [] { return optimize_LF_lines(WINDOW, 1); }},
        {"O on line 1", 0, [] { return optimize_LF_lines(WINDOW, 0); }},
        {"O on line 2", 1, [] { return optimize_LF_lines(WINDOW, 0); }},
        {"E", 0, [] { return optimize_LF_lines_double(); }},
    };
    for (const auto& c : cases) {
        const std::vector<float> v = noisy_lorentzians(c.lines);
        std::vector<double> hz(v.size());
        for (size_t i = 0; i < v.size(); ++i) hz[i] = point_to_hz(float(i), 1000.0f, 512, 0.0f);
        const int first = c.zoom_first < 0 ? 0 : c.zoom_first, last = c.zoom_last < 0 ? 511 : c.zoom_last;
        std::vector<double> start;
        for (const auto& l : c.lines) start.insert(start.end(), {l[0] + 0.3, l[1] * 1.05, l[2] * 0.95});
        const reference_fit optimum = least_squares_reference(v, hz, first, last, start);
        for (const key& k : keys) {
            SCOPED_TRACE(std::string(c.name) + ", key " + k.name);
            load(v);
            show.display_layout = c.zoom_first < 0 ? 1 : 3;
            show.zoom_x0 = first;
            show.zoom_x1 = last;
            clear_LF_lines();
            for (size_t j = 0; j < c.lines.size(); ++j)
                add(float(optimum.value[3 * j]), float(optimum.value[3 * j + 1]),
                    float(optimum.value[3 * j + 2]));
            LF_line_list.current = LF_line_list.head;
            for (int j = 0; j < k.current; ++j) LF_line_list.current = LF_line_list.current->next;
            ASSERT_TRUE(k.fit());
            const std::vector<LF_line> fitted = fitted_lines();
            ASSERT_EQ(fitted.size(), c.lines.size());
            for (size_t j = 0; j < fitted.size(); ++j) {
                SCOPED_TRACE(testing::Message() << "line " << j + 1);
                const double got[3] = {fitted[j].hz, fitted[j].height, fitted[j].width_hz};
                for (size_t q = 0; q < 3; ++q)
                    EXPECT_NEAR(got[q], optimum.value[3 * j + q], 0.01 * optimum.se[3 * j + q])
                        << "value " << q << " (Hz, height, width)";
            }
        }
    }
}

// A line of width 0 (a list whose widths were rounded to 0.00) has no shape and derivatives that are
// not numbers: no key ends done with it as it was; each refuses with the reason and leaves the lines.
TEST_F(Autofit, ALineOfWidthZeroIsRefusedWithTheReason) {
    for (const auto& k : FIT_KEYS) {
        SCOPED_TRACE(k.key);
        clear_LF_lines();
        add(100.8f, 1100.0f, 8.8f);
        add(-61.2f, 540.0f, 13.2f);
        LF_line_list.head->next->width_hz = 0.0f;  // the current line
        const outcome fitted = k.fit();
        EXPECT_FALSE(fitted);
        EXPECT_NE(fitted.reason().find("line 2 has a width of 0 Hz"), std::string::npos) << fitted.reason();
        EXPECT_EQ(positions(), (std::vector<float>{100.8f, -61.2f}));
    }
}

TEST_F(Autofit, RefusesWithoutACurrentLine) {
    add(100.8f);
    LF_line_list.current = nullptr;
    EXPECT_EQ(optimize_LF_lines(WINDOW, 1).result(), 0);
    EXPECT_EQ(services().box_texts(), std::vector<std::string>{"No current LF line selected."});
    EXPECT_EQ(LF_line_list.head->hz, 100.8f);
}

// A point that is not a number makes every cost NaN: the fit would end where it began and say
// nothing. Both fits refuse, count the points and leave the lines.
TEST_F(Autofit, RefusesDataThatHoldNaN) {
    add(100.8f, 1100.0f, 8.8f);
    data[300] = data[301] = fcomplex(std::nanf(""), 0.0f);
    EXPECT_EQ(optimize_LF_lines(WINDOW, 1).result(), 0);
    EXPECT_EQ(optimize_LF_lines_double().result(), 0);
    const std::string text =
        "The data hold 2 points that are not finite numbers (NaN or infinite):\nThe line fit "
        "would spread them or store them, and is refused.";
    EXPECT_EQ(services().box_texts(), (std::vector<std::string>{text, text}));
    EXPECT_EQ(LF_line_list.head->hz, 100.8f);
}

// Whether every line is finite, its centre within the frequencies of points first to last (half a
// point beyond either) and its width no wider than they span; the first line that is not, else 0.
int first_line_outside(int first, int last) {
    const double a = LF_point_to_hz(float(first) - 0.5f), b = LF_point_to_hz(float(last) + 0.5f);
    const double low = std::min(a, b), high = std::max(a, b);
    for (const LF_line* l = LF_line_list.head; l; l = l->next) {
        const bool finite = std::isfinite(l->hz) && std::isfinite(l->height) && std::isfinite(l->width_hz) &&
                            std::isfinite(l->fraction) && std::isfinite(l->area);
        if (!finite || l->hz < low || l->hz > high || std::fabs(l->width_hz) > high - low) return l->number;
    }
    return 0;
}

// A region whose data stand on an offset, a line at its peak and one on the flat: the second can
// lower the residual only by growing wider and taller without end, the offset being what it fits.
// Every key ends with its lines finite, centred within the region and no wider than it, or fails
// with its reason and the lines as they were.
TEST_F(LineFitTest, EveryKeyEndsWithItsLinesInsideTheRegion) {
    std::vector<float> v = lorentzians(512, {{100.0f, 1000.0f, 8.0f}});
    for (float& x : v) x += 200.0f;
    for (const bool zoomed : {false, true}) {
        for (const auto& key : FIT_KEYS) {
            SCOPED_TRACE(std::string(key.key) + (zoomed ? " over points 100 to 400" : " over every point"));
            load(v);
            show.display_layout = zoomed ? 3 : 1;
            show.zoom_x0 = 400;
            show.zoom_x1 = 100;
            clear_LF_lines();
            add(101.0f, 1000.0f, 9.0f);
            add(-150.0f, 200.0f, 8.0f);  // the current line, fitted alone by O
            std::vector<LF_line> before = fitted_lines();
            const outcome fitted = key.fit();
            int first = 0, last = 0;
            ASSERT_TRUE(LF_region(&first, &last));
            if (fitted) {
                EXPECT_EQ(first_line_outside(first, last), 0);
            } else {
                EXPECT_NE(fitted.reason(), "") << "a fit that fails says why";
                ASSERT_EQ(fitted_lines().size(), before.size());
                for (size_t k = 0; k < before.size(); ++k) EXPECT_EQ(fitted_lines()[k].hz, before[k].hz);
            }
        }
    }
}

// A line the fit would move that stands outside the region (or is wider than it) before the fit:
// refused, with its box, nothing moved. A line the fit does not move may stand anywhere.
TEST_F(Autofit, RefusesALineItWouldMoveOutsideTheRegion) {
    show.display_layout = 3;
    show.zoom_x0 = 100;
    show.zoom_x1 = 200;  // 1000 Hz over 512 points: from 304.69 down to 108.40 Hz
    add(150.0f, 1000.0f, 8.0f);
    add(-60.0f, 600.0f, 12.0f);
    const std::string outside =
        "The lines were not fitted: line 2 at -60.00 Hz lies outside the fitted region (108.40 to 305.66 "
        "Hz).";
    EXPECT_EQ(optimize_LF_lines(WINDOW, 1).reason(), outside);
    EXPECT_EQ(optimize_LF_lines(WINDOW, 0).reason(), outside) << "line 2 is the current line";
    EXPECT_EQ(optimize_LF_lines_double().reason(), outside);
    EXPECT_EQ(services().box_texts(), (std::vector<std::string>{outside, outside, outside}));
    EXPECT_EQ(positions(), (std::vector<float>{150.0f, -60.0f}));

    LF_line_list.current = LF_line_list.head;
    EXPECT_TRUE(optimize_LF_lines(WINDOW, 0)) << "the current line alone is fitted";
    LF_line_list.head->next->iterate_shift = LF_line_list.head->next->iterate_height =
        LF_line_list.head->next->iterate_width = 0;
    EXPECT_TRUE(optimize_LF_lines(WINDOW, 1)) << "line 2 is held";
    EXPECT_EQ(LF_line_list.head->next->hz, -60.0f);

    LF_line_list.head->width_hz = 250.0f;
    EXPECT_EQ(
        optimize_LF_lines_double().reason(),
        "The lines were not fitted: line 1 is 250.00 Hz wide, wider than the fitted region (197.27 Hz).");
}

TEST_F(Autofit, QEndsTheFitAfterThePassItWasPressedIn) {
    add(100.8f, 1100.0f, 8.8f);
    services().abort_polls_until_abort = 0;
    ASSERT_EQ(optimize_LF_lines(WINDOW, 1).result(), 1);
    EXPECT_EQ(readout_texts.size(), 1u);
}

// ---- Peak picking ------------------------------------------------------------------------------------

TEST_F(LineFitTest, PeakPickingFindsTheLargestPeakByItsSizeAndKeepsItsSign) {
    // 250 points over 1000 Hz, SW/N = 4 Hz apart: the lines lie on points 100 and 150.
    std::vector<float> v = lorentzians(250, {{100.0f, -900.0f, 6.0f}, {-100.0f, 300.0f, 6.0f}});
    load(v);
    MH = 10.0f;
    RM = 3.0f;
    fraction_lorentzian = 0.5f;
    ASSERT_EQ(LF_peak_pick(nullptr).result(), 1);
    ASSERT_EQ(count_LF_lines(), 2);
    const LF_line& l = *LF_line_list.head;
    EXPECT_LT(l.height, -800.0f);
    EXPECT_NEAR(l.hz, 100.0f, 4.0f);
    EXPECT_EQ(l.fraction, 0.5f);
    EXPECT_FLOAT_EQ(l.area, LF_line_area(LF_hz_to_point_f(l.hz), l.height, l.width_hz, 1.0f));
    EXPECT_GT(l.next->height, 250.0f);
}

// ---- The line-list file ------------------------------------------------------------------------------

const std::string HEAD =
    "KAVO LF Peak List\r\nAreaScale 1.000000\r\n"
    "    HZ      INTENSITY      WIDTH    FRACTION LORENTZIAN       AREA\r\n";

TEST_F(LineFitTest, LineListFileText) {
    EXPECT_EQ(LF_lines_file_text(), HEAD + "END\r\n");
    add(100.0f, 500.0f, 2.5f);
    LF_line_list.head->fraction = 0.75f;
    LF_line_list.head->area = 900.0f;
    add(-20.5f, -12.0f, 1.0f);
    EXPECT_EQ(LF_lines_file_text(),
              HEAD +
                  "  100.00        500        2.50    0.750                     900 \r\n"
                  "    -20.50        -12        1.00    1.000                       0 \r\n"
                  "  END\r\n");
}

std::FILE* file_with(const std::string& text) {
    std::FILE* f = std::tmpfile();
    std::fwrite(text.data(), 1, text.size(), f);
    std::rewind(f);
    return f;
}

// A row that gives no finite Hz, height and width refuses the whole list, naming its line in the
// file: nothing after it is dropped unsaid, and the lines and AreaScale stay as they were. The list
// ends at END or at the end of the file; blank lines are passed over.
TEST_F(LineFitTest, ReadingLineLists) {
    load(std::vector<float>(512, 0.0f));
    const auto refused = [](int line, const char* row) {
        return "The line list list.txt was not read: its line " + std::to_string(line) + " (\"" + row +
               "\") does not give Hz, height and width as finite numbers.";
    };
    struct Case {
        const char* name;
        std::string text;
        std::string reason;  // empty: read
        int lines;           // read: how many; refused: -1 (the line from before stays)
    } cases[] = {
        {"one row", HEAD + "  100.00 500 2.50 0.750 900\r\nEND\r\n", "", 1},
        {"rows to the end of the file, blank lines passed over", HEAD + "10 1 1\r\n\r\n   \r\n20 1 1\r\n", "",
         2},
        {"wrong case banner", "kavo LF Peak List\r\nAreaScale 1\r\nh\r\n100 1 1\r\n",
         "list.txt is not a line list.", -1},
        {"no AreaScale", "KAVO LF Peak List\r\nScale 1\r\nh\r\n100 1 1\r\n", "list.txt is not a line list.",
         -1},
        {"short row", HEAD + "10 1 1\r\n  20 1\r\n30 1 1\r\n", refused(5, "20 1"), -1},
        {"a fit that ran away", HEAD + "10 1 1\r\n  inf 299626848 inf 1.000 -nan\r\n30 1 1\r\nEND\r\n",
         refused(5, "inf 299626848 inf 1.000 -nan"), -1},
        {"NaN height", HEAD + "10 nan 1\r\n", refused(4, "10 nan 1"), -1},
        {"beyond a float", HEAD + "10 1 1\r\n20 1e39 1\r\n", refused(5, "20 1e39 1"), -1},
        {"a fraction that is no number", HEAD + "10 1 1 x 5\r\n", refused(4, "10 1 1 x 5"), -1},
        {"a word for a row", HEAD + "10 1 1\r\n20 1 1\r\nlines\r\n", refused(6, "lines"), -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        clear_LF_lines();
        add(7.0f);
        AreaScale = 3.0f;
        std::FILE* f = file_with(c.text);
        const outcome read = read_LF_lines(f, "list.txt");
        std::fclose(f);
        EXPECT_EQ(read.reason(), c.reason);
        EXPECT_EQ(read.ok(), c.reason.empty());
        EXPECT_EQ(count_LF_lines(), c.lines < 0 ? 1 : c.lines);
        if (c.lines < 0) {
            EXPECT_EQ(LF_line_list.head->hz, 7.0f) << "untouched";
            EXPECT_EQ(AreaScale, 3.0f);
        }
    }
    clear_LF_lines();
    std::FILE* f =
        file_with("KAVO LF Peak List\r\nAreaScale 2.5\r\nh\r\n100.00 500 2.50 0.750 900\r\n-3 4 5\r\n");
    ASSERT_TRUE(read_LF_lines(f, "list.txt"));
    std::fclose(f);
    const LF_line& a = *LF_line_list.head;
    EXPECT_EQ(a.hz, 100.0f);
    EXPECT_EQ(a.height, 500.0f);
    EXPECT_EQ(a.width_hz, 2.5f);
    EXPECT_EQ(a.fraction, 0.75f);
    EXPECT_FLOAT_EQ(a.area, LF_line_area(LF_hz_to_point_f(100.0f), 500.0f, 2.5f, 0.75f));
    EXPECT_NE(a.area, 900.0f);
    EXPECT_EQ(a.point, hz_to_point(100.0f));
    EXPECT_EQ(a.next->fraction, 1.0f) << "no fourth number";
    EXPECT_EQ(AreaScale, 2.5f);
    EXPECT_EQ(LF_default_line_width, 5.0f) << "the last row's width";

    std::string many = HEAD;
    for (int i = 0; i < 300; ++i) many += std::to_string(i) + " 1 1\r\n";
    f = file_with(many);
    ASSERT_TRUE(read_LF_lines(f, "list.txt"));
    std::fclose(f);
    EXPECT_EQ(count_LF_lines(), 300) << "every row, as W writes every line";
}

class LineListFiles : public LineFitTest {
   protected:
    void SetUp() override {
        LineFitTest::SetUp();
        load(std::vector<float>(512, 0.0f));
        macro_running = 1;
    }
    void TearDown() override {
        macro_running = 0;
        set_no_overwrite(0);
        LineFitTest::TearDown();
    }
    // A folder of the test's own.
    struct folder {
        fs::path root = fs::temp_directory_path() / ("kavo-lf-" + std::to_string(::getpid()));
        folder() { fs::create_directories(root); }
        ~folder() { fs::remove_all(root); }
        std::string path(const std::string& name) const { return (root / name).string(); }
    } dir;
};

TEST_F(LineListFiles, MacroWritesUnderItsNameStepsItAndReadsItBack) {
    EXPECT_EQ(write_LF_lines_file(nullptr).result(), 0);
    EXPECT_EQ(services().box_texts(), std::vector<std::string>{"In a macro and no LF write filename set."});
    EXPECT_EQ(read_LF_lines_file(nullptr).result(), 0);
    EXPECT_EQ(set_LF_write_filename(""), 0);

    const std::string first = dir.path("lines.001");
    ASSERT_EQ(set_LF_write_filename(first.c_str()), 1);
    add(100.0f, 500.0f, 2.5f);
    ASSERT_EQ(write_LF_lines_file(nullptr).result(), 1);
    ASSERT_EQ(increment_LF_write_filename(), 1);
    EXPECT_EQ(std::string(get_LF_write_filename()), dir.path("lines.002"));
    ASSERT_EQ(write_LF_lines_file(nullptr).result(), 1);
    std::ifstream in(first, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), LF_lines_file_text());

    clear_LF_lines();
    set_LF_get_filename(first.c_str());
    ASSERT_EQ(read_LF_lines_file(nullptr).result(), 1);
    EXPECT_EQ(positions(), std::vector<float>{100.0f});
}

// W writes every line of a list however long; G reads every row back (it kept the first 255 and
// said nothing): 313 lines, as peak picking of a crowded spectrum at a low threshold makes.
TEST_F(LineListFiles, GReadsBackEveryLineWWrote) {
    const std::string name = dir.path("long.txt");
    ASSERT_EQ(set_LF_write_filename(name.c_str()), 1);
    std::vector<float> written;
    for (int k = 0; k < 313; ++k) {
        written.push_back(450.0f - 2.75f * float(k));
        add(written.back(), 100.0f + float(k), 1.5f);
    }
    ASSERT_EQ(write_LF_lines_file(nullptr).result(), 1);
    clear_LF_lines();
    set_LF_get_filename(name.c_str());
    ASSERT_EQ(read_LF_lines_file(nullptr).result(), 1);
    EXPECT_EQ(positions(), written);
    EXPECT_EQ(numbers().back(), 313);
}

TEST_F(LineListFiles, MacroKeepsAnExistingFileWhenOverwritingIsForbidden) {
    const std::string name = dir.path("kept.txt");
    std::ofstream(name) << "old";
    set_no_overwrite(1);
    set_LF_write_filename(name.c_str());
    EXPECT_EQ(write_LF_lines_file(nullptr).result(), 0);
    EXPECT_EQ(services().box_texts(), std::vector<std::string>{NO_OVERWRITE_MESSAGE});
    std::ifstream in(name);
    std::string kept;
    in >> kept;
    EXPECT_EQ(kept, "old");
}

TEST_F(LineListFiles, NamesAreCutTo259Characters) {
    const std::string long_name(400, 'a');
    ASSERT_EQ(set_LF_get_filename(long_name.c_str()), 1);
    EXPECT_EQ(std::string(get_LF_get_filename()), long_name.substr(0, 259));
}

// ---- Tables ------------------------------------------------------------------------------------------

TEST_F(LineFitTest, LineTableAndAreas) {
    load(std::vector<float>{0.0f, 200.0f, 0.0f, 0.0f});
    EXPECT_EQ(LF_lines_table(), "");
    add(40.0f, 100.0f, 2.0f);
    LF_line_list.head->area = 300.0f;
    AreaScale = 0.5f;
    set_use_tabs(1);
    EXPECT_EQ(LF_lines_table(),
              "LINE\tHZ\tPPM\tHEIGHT\tREL_HT\tWIDTH\tAREA\tREL_AREA\tFRACTION LORENTZIAN\r\n"
              "  1\t 40.00\t 0.100\t     100\t  50.000\t  2.00\t     300\t    150.00\t1.000\r\n");
    set_use_tabs(0);
    headerA.frequency[0] = 0.0f;
    EXPECT_EQ(LF_lines_table(),
              "LINE     HZ     PPM    HEIGHT     REL_HT   WIDTH   AREA   REL_AREA  FRACTION LORENTZIAN\r\n"
              "  1    40.00              100      50.000   2.00      300     150.00   1.000\r\n");
    float areas[10];
    LF_areas_to_array(areas);
    EXPECT_EQ(areas[0], 300.0f);
    EXPECT_EQ(areas[1], 0.0f);
    EXPECT_EQ(areas[9], 0.0f);
}

}  // namespace
