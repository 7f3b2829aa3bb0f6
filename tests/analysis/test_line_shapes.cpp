// Heights of the model lines at chosen abscissae, and the digitised area of a line over the points
// of the current data set.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "analysis/line_shapes.h"
#include "data/dataset.h"

namespace {

struct height_case {
    const char* name;
    double x, x0, h, w;
    double lorentzian, gaussian, gaussian_pow;
};

// Widths are full widths at half height, except gaussian_pow's, a half width.
const height_case height_cases[] = {
    {"centre", 3.0, 3.0, 2.0, 4.0, 2.0, 2.0, 2.0},
    {"half a width right", 5.0, 3.0, 2.0, 4.0, 1.0, 2.0 * std::exp(-2.772589 / 4),
     2.0 * std::pow(2.0, -0.25)},
    {"half a width left", 1.0, 3.0, 2.0, 4.0, 1.0, 2.0 * std::exp(-2.772589 / 4), 2.0 * std::pow(2.0, -0.25)},
    {"a whole width right", 7.0, 3.0, 2.0, 4.0, 0.4, 2.0 * std::exp(-2.772589), 1.0},
    {"a whole width left, negative height", -1.0, 3.0, -2.0, 4.0, -0.4, -2.0 * std::exp(-2.772589), -1.0},
    {"far out", 1003.0, 3.0, 1.0, 2.0, 1.0 / (4.0 * 250000.0 + 1.0), 0.0, 0.0},
};

TEST(LineShapes, HeightsOfLorentzianGaussianAndPowerGaussian) {
    for (const auto& c : height_cases) {
        SCOPED_TRACE(c.name);
        const auto f = [](double v) { return float(v); };
        const double tolerance = 1e-6 * std::fabs(c.h);
        EXPECT_NEAR(lorentzian(f(c.x), f(c.x0), f(c.h), f(c.w)), c.lorentzian, tolerance);
        EXPECT_NEAR(gaussian(f(c.x), f(c.x0), f(c.h), f(c.w)), c.gaussian, tolerance);
        EXPECT_NEAR(gaussian_pow(f(c.x), f(c.x0), f(c.h), f(c.w)), c.gaussian_pow, tolerance);
        EXPECT_NEAR(lorentzian_d(c.x, c.x0, c.h, c.w), c.lorentzian, 1e-15);
        EXPECT_NEAR(gaussian_d(c.x, c.x0, c.h, c.w), c.gaussian, 1e-15);
        EXPECT_NEAR(gaussian_pow_d(c.x, c.x0, c.h, c.w), c.gaussian_pow, 1e-15);
    }
}

TEST(LineShapes, GaussianFactorIsFourLn2ToSixDecimals) {
    // At a whole width from the centre the exponent is the factor itself.
    EXPECT_DOUBLE_EQ(gaussian_d(1.0, 0.0, 1.0, 1.0), std::exp(-2.772589));
    EXPECT_FLOAT_EQ(gaussian(1.0f, 0.0f, 1.0f, 1.0f), std::exp(-2.772589f));
    // Half height at half a width, to within that factor's precision.
    EXPECT_NEAR(gaussian_d(0.5, 0.0, 1.0, 1.0), 0.5, 1e-7);
    EXPECT_NE(gaussian_d(0.5, 0.0, 1.0, 1.0), 0.5);
}

TEST(LineShapes, InversePiX) {
    EXPECT_DOUBLE_EQ(inverse_pi_x(1.0), 1.0 / 3.141592653589793);
    EXPECT_DOUBLE_EQ(inverse_pi_x(-0.5), -2.0 / 3.141592653589793);
}

// ---- Line areas ----------------------------------------------------------------------------------

// headerA as the test leaves it for the next one.
struct saved_header {
    std::unique_ptr<cdff_header> saved = std::make_unique<cdff_header>(headerA);
    ~saved_header() { headerA = *saved; }
};

struct area_case {
    const char* name;
    int points;
    float sw;
    float x0, h, w_hz, frac;
    double area;
};

// N = 5 and SW = 5 make one point per Hz (the points SW/N apart), so a width of 2 Hz spans two
// points: the Lorentzian's heights at points 0..4 are 1/5, 1/2, 1, 1/2, 1/5 of its height and the
// Gaussian's about 1/16, 1/2, 1, 1/2, 1/16 (exp(-2.772589), exp(-2.772589 / 4), 1, ...).
const double gaussian_sum = 1 + 2 * std::exp(-2.772589 / 4) + 2 * std::exp(-2.772589);
const area_case area_cases[] = {
    {"no points", 0, 5, 2, 1, 2, 0.5, 0.0},
    {"pure Lorentzian", 5, 5, 2, 1, 2, 1, 2.4},
    {"pure Gaussian", 5, 5, 2, 1, 2, 0, gaussian_sum},
    {"half and half, height 2", 5, 5, 2, 2, 2, 0.5, 2.4 + gaussian_sum},
    {"centred outside the points: only its tail counts", 5, 5, -2, 1, 2, 1,
     1 / 5.0 + 1 / 10.0 + 1 / 17.0 + 1 / 26.0 + 1 / 37.0},
    {"fraction above 1 is not clamped", 5, 5, 2, 1, 2, 2, 2 * 2.4 - gaussian_sum},
};

TEST(LineShapes, LineAreaSumsBothPartsOverEveryPoint) {
    saved_header keep;
    for (const auto& c : area_cases) {
        SCOPED_TRACE(c.name);
        headerA.points[0] = c.points;
        headerA.sweep_width[0] = c.sw;
        EXPECT_NEAR(LF_line_area(c.x0, c.h, c.w_hz, c.frac), c.area, 1e-5);
        EXPECT_NEAR(LF_line_area_d(c.x0, c.h, c.w_hz, c.frac), c.area, 1e-7);
    }
}

}  // namespace
