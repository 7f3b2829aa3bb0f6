// Linear least squares: polynomial fits against results worked out by hand, the LU decomposition
// against the matrix it came from, and the refusals of missing points and singular systems.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "data/memory.h"
#include "processing/least_squares.h"
#include "support/recording_services.h"

namespace {

using kavo_test::services;
using matrix = std::vector<std::vector<double>>;

constexpr double EXACT = 1e-9;

TEST(LeastSquares, PolynomialFitsAndTheirResiduals) {
    const struct {
        const char* name;
        std::vector<double> x, y;
        int n;
        std::vector<double> want;
        double residual;
    } cases[] = {
        {"three points on a line", {0, 1, 2}, {1, 3, 5}, 2, {1, 2}, 0},
        {"one coefficient is the mean", {0, 1, 2, 7}, {1, 3, 5, 11}, 1, {5}, 4 + 16 + 0 + 36},
        // Slope Sxy/Sxx = 5.5/5, intercept 2.75 - 1.1 x 1.5; residuals -0.1, 0.8, -1.3, 0.6.
        {"scattered points", {0, 1, 2, 3}, {1, 3, 2, 5}, 2, {1.1, 1.1}, 2.7},
        // Far from the origin the normal matrix spans twelve decades: the scaled pivots hold it.
        {"cubic far from the origin",
         {10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20},
         {},
         4,
         {2, -1, 0.5, 0.01},
         0},
        {"more coefficients than needed", {-2, -1, 0, 1, 2}, {4, 1, 0, 1, 4}, 4, {0, 0, 1, 0}, 0},
    };
    for (auto c : cases) {
        SCOPED_TRACE(c.name);
        if (c.y.empty())
            for (double x : c.x) c.y.push_back(2 - x + 0.5 * x * x + 0.01 * x * x * x);
        services().reset();
        double residual = -1;
        double* fit = least_squares(c.x.data(), c.y.data(), long(c.x.size()), c.n, &residual);
        ASSERT_NE(fit, nullptr);
        for (int k = 0; k < c.n; ++k) EXPECT_NEAR(fit[k], c.want[size_t(k)], 1e-7) << "c" << k;
        EXPECT_NEAR(residual, c.residual, 1e-7);
        EXPECT_TRUE(services().boxes.empty());
        EXPECT_EQ(services().beeps, 0);
        free_mem(fit);
    }
}

// A basis that fails at x = 3.
int fails_at_three(double x, double* phi, int n) {
    poly_basis(x, phi, n);
    return x == 3.0 ? 1 : 0;
}

TEST(LeastSquares, FailuresReturnNothingAndSayWhatTheSystemSays) {
    const std::vector<double> zeros{0, 0, 0}, xs{1, 2, 3}, ys{4, 5, 6};
    const struct {
        const char* name;
        basis_routine basis;
        const double *x, *y;
        long count;
        int n;
        std::vector<std::string> boxes;
        int beeps;
    } cases[] = {
        {"all x at 0",
         poly_basis,
         zeros.data(),
         ys.data(),
         3,
         2,
         {"Singular Matrix in decomp_ in LEAST_SQ.C"},
         1},
        {"no points at all",
         poly_basis,
         xs.data(),
         ys.data(),
         0,
         1,
         {"Singular Matrix in decomp_ in LEAST_SQ.C"},
         1},
        {"missing x", poly_basis, nullptr, ys.data(), 3, 2, {}, 2},
        {"missing y", poly_basis, xs.data(), nullptr, 3, 2, {}, 2},
        {"the basis fails", fails_at_three, xs.data(), ys.data(), 3, 2, {}, 2},
        {"no coefficients", poly_basis, xs.data(), ys.data(), 3, 0, {}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        services().reset();
        double residual = -1;
        EXPECT_EQ(lsq_fit(c.basis, c.x, c.y, c.count, c.n, &residual), nullptr);
        EXPECT_EQ(residual, -1);
        EXPECT_EQ(services().box_texts(), c.boxes);
        EXPECT_EQ(services().beeps, c.beeps);
    }
}

// The rows of m as a table of the data model.
double** table_of(const matrix& m) {
    const long n = long(m.size());
    double** a = alloc_dmatrix(n, n);
    for (long i = 0; i < n; ++i)
        for (long k = 0; k < n; ++k) a[i][k] = m[size_t(i)][size_t(k)];
    return a;
}

// L U of a decomposition, and the rows of the original taken in the order of its permutation.
matrix product_LU(double* const* a, int n) {
    matrix p(size_t(n), std::vector<double>(size_t(n), 0.0));
    for (int i = 0; i < n; ++i)
        for (int k = 0; k < n; ++k)
            for (int j = 0; j <= std::min(i, k); ++j)
                p[size_t(i)][size_t(k)] += (j == i ? 1.0 : a[i][j]) * a[j][k];
    return p;
}
matrix permuted(matrix m, const double* permutation) {
    for (size_t i = 0; i < m.size(); ++i) std::swap(m[i], m[size_t(permutation[i])]);
    return m;
}

TEST(LuDecomposition, RebuildsThePermutedMatrixAndSolvesIt) {
    const struct {
        const char* name;
        matrix a;
        std::vector<double> x;
        std::vector<double> permutation;
    } cases[] = {
        {"zero on the leading diagonal", {{0, 2, 1}, {1, 1, 1}, {2, 1, 0}}, {1, -2, 3}, {1, 1, 2}},
        // Row scaling: row 0 has the larger entry in column 0 but the smaller one relative to its
        // row, so row 1 is the pivot.
        {"scaled pivot", {{10, 1000}, {1, 1}}, {1, 1}, {1, 1}},
        // After the first exchange the row moved down keeps its own scale, which makes it the pivot
        // of column 1.
        {"an exchanged row keeps its scale", {{-1, 3, 10}, {1, 1, -1}, {1, 0, 1}}, {1, 2, 3}, {1, 2, 2}},
        {"equal measures keep the first row", {{1, 2}, {2, -4}}, {3, -1}, {0, 1}},
        // Elimination leaves a zero in column 1 of row 1: a later row takes its place.
        {"exchange after the first step",
         {{1, 1, 1, 1}, {1, 1, 2, 3}, {1, 2, 1, 1}, {2, 1, 3, 1}},
         {1, 2, 3, 4},
         {0, 2, 2, 3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int n = int(c.a.size());
        double** a = table_of(c.a);
        double* permutation = decomp_(a, n);
        ASSERT_NE(permutation, nullptr);
        EXPECT_EQ(std::vector<double>(permutation, permutation + n), c.permutation);
        const matrix rebuilt = product_LU(a, n), want = permuted(c.a, permutation);
        for (int i = 0; i < n; ++i)
            for (int k = 0; k < n; ++k)
                EXPECT_NEAR(rebuilt[size_t(i)][size_t(k)], want[size_t(i)][size_t(k)], EXACT);
        free_mem(permutation);
        free_dmatrix(a);

        std::vector<double> b(size_t(n), 0.0);
        for (int i = 0; i < n; ++i)
            for (int k = 0; k < n; ++k) b[size_t(i)] += c.a[size_t(i)][size_t(k)] * c.x[size_t(k)];
        a = table_of(c.a);
        EXPECT_EQ(lu_solve(a, b.data(), n), b.data());
        for (int i = 0; i < n; ++i) EXPECT_NEAR(b[size_t(i)], c.x[size_t(i)], EXACT);
        free_dmatrix(a);
    }
}

TEST(LuDecomposition, SingularMatricesAreRefused) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        const char* name;
        matrix a;
        std::vector<std::string> boxes;
        int beeps;
    } cases[] = {
        {"a row of zeros", {{1, 2}, {0, 0}}, {"Singular Matrix in decomp_ in LEAST_SQ.C"}, 1},
        {"dependent rows leave a zero pivot", {{1, 2}, {2, 4}}, {}, 1},
        {"a pivot that is not a number", {{1, nan}, {1, 1}}, {}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        services().reset();
        double** a = table_of(c.a);
        std::vector<double> b{1, 1};
        EXPECT_EQ(lu_solve(a, b.data(), 2), nullptr);
        EXPECT_EQ(services().box_texts(), c.boxes);
        EXPECT_EQ(services().beeps, c.beeps);
        free_dmatrix(a);
    }
}

}  // namespace
