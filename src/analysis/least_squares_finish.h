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
};

// Minimises from x (in and out); the sum of squares at the result. At most `iterations` steps;
// `settled`, when given, tells whether it stopped before them, where no step lowers the sum or
// changes a parameter beyond the rounding of doubles.
double least_squares_finish(const least_squares_problem& problem, std::vector<double>& x,
                            int iterations = 200, bool* settled = nullptr);

// Solves a d = b for n unknowns by elimination with partial pivoting (a, b are overwritten);
// false when a is singular or the solution is not finite.
bool solve_linear(std::vector<double>& a, std::vector<double>& b, std::vector<double>& d, int n);
