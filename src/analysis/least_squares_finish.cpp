/*
 * Lowers a least-squares cost from a given start by damped Gauss-Newton steps, the
 * Levenberg-Marquardt method. Each round takes the normal equations at x, damps their diagonal,
 * solves for a step, projects the trial point and accepts it only if the cost falls, so x never
 * gets worse. When no step moves x any more, at_optimum may judge whether it has settled; running
 * out of iterations leaves the settled flag false.
 */
#include "analysis/least_squares_finish.h"

#include <algorithm>
#include <cmath>
#include <utility>

// Gaussian elimination with row pivoting, then back substitution. It overwrites a (row by row, n x
// n) and b, so callers pass copies. Rows 2 1 | 3 and 4 1 | 5 are swapped, the factor 0.5 leaves 0
// 0.5 | 0.5, and d becomes 1, 1.
bool solve_linear(std::vector<double>& a, std::vector<double>& b, std::vector<double>& d, int n) {
    const size_t N = size_t(n);
    for (size_t c = 0; c < N; ++c) {
        size_t pivot = c;
        for (size_t r = c + 1; r < N; ++r)
            if (std::fabs(a[r * N + c]) > std::fabs(a[pivot * N + c])) pivot = r;
        // Written as a negation so that a NaN pivot is refused along with a zero one.
        if (!(std::fabs(a[pivot * N + c]) > 0.0)) return false;
        if (pivot != c) {
            for (size_t k = 0; k < N; ++k) std::swap(a[c * N + k], a[pivot * N + k]);
            std::swap(b[c], b[pivot]);
        }
        for (size_t r = c + 1; r < N; ++r) {
            const double f = a[r * N + c] / a[c * N + c];
            if (f == 0.0) continue;
            for (size_t k = c; k < N; ++k) a[r * N + k] -= f * a[c * N + k];
            b[r] -= f * b[c];
        }
    }
    d.assign(N, 0.0);
    for (size_t r = N; r-- > 0;) {
        double v = b[r];
        for (size_t k = r + 1; k < N; ++k) v -= a[r * N + k] * d[k];
        d[r] = v / a[r * N + r];
        if (!std::isfinite(d[r])) return false;
    }
    return true;
}

namespace {

// Whether x, where no damped step lowers the sum, is an optimum: the undamped step solves with
// finite values and moves each parameter by no more than the rounding of its value, unless the
// bound where it stands holds it there and it may rest on that bound.
bool at_optimum(const least_squares_problem& problem, const std::vector<double>& x,
                const std::vector<double>& jtj, const std::vector<double>& jtr) {
    const int n = problem.parameters;
    const size_t N = size_t(n);
    std::vector<double> a = jtj, b(N), d(N), trial(N);
    for (size_t r = 0; r < N; ++r) {
        if (!std::isfinite(jtr[r])) return false;
        // A trace of damping keeps a parameter with no effect on the cost from making the matrix
        // singular.
        a[r * N + r] += 1e-12 * (jtj[r * N + r] > 0.0 ? jtj[r * N + r] : 1.0);
        b[r] = -jtr[r];
    }
    if (!solve_linear(a, b, d, n)) return false;
    for (size_t r = 0; r < N; ++r) trial[r] = x[r] + d[r];
    if (problem.project) problem.project(trial.data());
    for (size_t r = 0; r < N; ++r) {
        // The tolerance is relative above 1 and absolute below: 5e-5 for a value of 500, 1e-7 for
        // 0.01.
        if (std::fabs(d[r]) <= 1e-7 * std::max(std::fabs(x[r]), 1.0)) continue;
        const bool held = std::fabs(trial[r] - x[r]) <= 1e-13 * std::max(std::fabs(x[r]), 1.0);
        if (!held || !problem.may_rest || !problem.may_rest(x.data(), int(r))) return false;
    }
    return true;
}

}  // namespace

double least_squares_finish(const least_squares_problem& problem, std::vector<double>& x, int iterations,
                            bool* settled) {
    const int n = problem.parameters;
    const size_t N = size_t(n);
    double cost = problem.cost(x.data());
    double lambda = 1e-3;
    std::vector<double> jtj(N * N), jtr(N), a(N * N), b(N), d(N), trial(N);
    if (settled) *settled = false;
    for (int iteration = 0; iteration < iterations && std::isfinite(cost); ++iteration) {
        problem.normal_equations(x.data(), jtj.data(), jtr.data());
        bool moved = false, lowered = false;
        // Each rejected step makes lambda ten times larger and the next step shorter. Lambda
        // carries over between rounds, so a good damping is not searched for again.
        while (lambda < 1e12) {
            a = jtj;
            for (size_t r = 0; r < N; ++r) {
                // Scaling by the parameter's own diagonal keeps the damping independent of its
                // units; 1.0 replaces a diagonal that is not positive.
                a[r * N + r] += lambda * (jtj[r * N + r] > 0.0 ? jtj[r * N + r] : 1.0);
                b[r] = -jtr[r];
            }
            if (solve_linear(a, b, d, n)) {
                for (size_t r = 0; r < N; ++r) trial[r] = x[r] + d[r];
                if (problem.project) problem.project(trial.data());
                const double c = problem.cost(trial.data());
                // A NaN cost fails this comparison and is rejected like a higher one.
                if (c < cost) {
                    bool changed = false;
                    for (size_t r = 0; r < N; ++r)
                        changed =
                            changed || std::fabs(trial[r] - x[r]) > 1e-13 * std::max(std::fabs(x[r]), 1.0);
                    x = trial;
                    cost = c;
                    // The floor keeps lambda from shrinking so far that raising it again would
                    // take many tries.
                    lambda = std::max(lambda / 10.0, 1e-12);
                    moved = changed;
                    lowered = true;
                    break;
                }
            }
            lambda *= 10.0;
        }
        if (!moved) {
            // A step that lowered the sum but changed nothing has converged; no step lowering it
            // is an optimum only when the undamped step says so.
            if (settled) *settled = lowered || at_optimum(problem, x, jtj, jtr);
            break;
        }
    }
    return cost;
}
