// The settle test of the least-squares finish: a fit reports settled only at an optimum, never
// where a bound or a Jacobian that is not a number stops its steps.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "analysis/least_squares_finish.h"

namespace {

// Residuals x_r - target_r: the sum of squares is least at the targets; the bounds hold each
// parameter within [low, high].
least_squares_problem distance_to(const std::vector<double>& target, double low, double high,
                                  bool nan_jacobian) {
    least_squares_problem p;
    p.parameters = int(target.size());
    p.cost = [target](const double* x) {
        double s = 0.0;
        for (size_t r = 0; r < target.size(); ++r) s += (x[r] - target[r]) * (x[r] - target[r]);
        return s;
    };
    p.normal_equations = [target, nan_jacobian](const double* x, double* jtj, double* jtr) {
        const size_t n = target.size();
        const double one = nan_jacobian ? std::numeric_limits<double>::quiet_NaN() : 1.0;
        for (size_t a = 0; a < n; ++a) {
            for (size_t b = 0; b < n; ++b) jtj[a * n + b] = a == b ? one * one : 0.0;
            jtr[a] = one * (x[a] - target[a]);
        }
    };
    p.project = [n = target.size(), low, high](double* x) {
        for (size_t r = 0; r < n; ++r) x[r] = std::clamp(x[r], low, high);
    };
    return p;
}

TEST(LeastSquaresFinish, SettlesOnlyAtAnOptimum) {
    const struct {
        const char* name;
        std::vector<double> target, start;
        double low, high;
        bool nan_jacobian;
        bool may_rest;  // the problem lets a parameter rest on its bound
        bool settled;
    } cases[] = {
        {"optimum inside the bounds", {1.0, -2.0}, {3.0, 3.0}, -10.0, 10.0, false, false, true},
        {"started at the optimum", {1.0, -2.0}, {1.0, -2.0}, -10.0, 10.0, false, false, true},
        // The first parameter wants 5, its bound holds it at 2: a fit stopped short, not settled.
        {"held by a bound", {5.0, -2.0}, {2.0, -2.0}, -10.0, 2.0, false, false, false},
        {"held by a bound it may rest on", {5.0, -2.0}, {2.0, -2.0}, -10.0, 2.0, false, true, true},
        {"a Jacobian that is not a number", {1.0, -2.0}, {3.0, 3.0}, -10.0, 10.0, true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        least_squares_problem p = distance_to(c.target, c.low, c.high, c.nan_jacobian);
        if (c.may_rest) p.may_rest = [](const double*, int) { return true; };
        std::vector<double> x = c.start;
        bool settled = !c.settled;
        least_squares_finish(p, x, 50, &settled);
        EXPECT_EQ(settled, c.settled);
    }
}

}  // namespace
