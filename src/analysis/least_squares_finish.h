// The least-squares fit of the non-linear fits: Levenberg-Marquardt in double precision from a
// start (where a simplex left a fit, or the line fit's lines as they stand), until a step changes
// no parameter beyond the rounding of doubles.
// The fit gives its sum of squares and its normal equations; bounds are kept by projecting each
// trial step onto them.
#pragma once

#include <functional>
#include <vector>

struct least_squares_problem {
    int parameters = 0;
    // The sum of squared residuals at x.
    std::function<double(const double* x)> cost;
    // The normal equations at x: jtj (parameters x parameters, row by row) and the gradient jtr
    // (J transposed times the residuals), both filled whole.
    std::function<void(const double* x, double* jtj, double* jtr)> normal_equations;
    // Puts a trial vector back within the parameters' bounds; none when empty.
    std::function<void(double* x)> project;
    // Whether parameter r may end held on the bound where x stands (a step beyond it projected
    // back); none when empty: no parameter may.
    std::function<bool(const double* x, int r)> may_rest;
};

// Minimises from x (in and out); the sum of squares at the result. At most `iterations` steps;
// `settled`, when given, tells whether it stopped before them at an optimum: where a step changes
// no parameter beyond the rounding of doubles, or where no step lowers the sum and the undamped
// step moves no parameter but one that may rest on the bound that holds it. A fit that no step can
// lower because a bound, a singular or a non-finite Jacobian stops it has not settled.
double least_squares_finish(const least_squares_problem& problem, std::vector<double>& x,
                            int iterations = 200, bool* settled = nullptr);

// Solves a d = b for n unknowns by elimination with partial pivoting (a, b are overwritten);
// false when a is singular or the solution is not finite.
bool solve_linear(std::vector<double>& a, std::vector<double>& b, std::vector<double>& d, int n);
