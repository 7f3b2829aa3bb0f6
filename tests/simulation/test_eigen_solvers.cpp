// The two symmetric eigen-solvers: known small cases, the eigen-equation and orthonormality on a
// random matrix, the abort key and the failures they report.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "data/memory.h"
#include "simulation/eigen_solvers.h"
#include "support/recording_services.h"

using kavo_test::services;

namespace {

using matrix = std::vector<std::vector<float>>;

// Owns a square matrix in the row-pointer form the solvers take. The destructor frees it, so a
// test that leaves early through an ASSERT still gives the memory back.
struct fmatrix {
    float** rows;
    explicit fmatrix(const matrix& m)
        : rows(alloc_fmatrix(static_cast<long>(m.size()), static_cast<long>(m.size()))) {
        for (size_t r = 0; r < m.size(); ++r)
            for (size_t c = 0; c < m.size(); ++c) rows[r][c] = m[r][c];
    }
    // Writes no element: this form is for output matrices, which the solver has to fill itself.
    explicit fmatrix(int n) : rows(alloc_fmatrix(n, n)) {}
    ~fmatrix() { free_fmatrix(rows); }
};

// `rotations` keeps its -1 on the QL path, since that solver is given no counter.
struct solution {
    int result = 0;
    int rotations = -1;
    std::vector<float> values;
    matrix vectors;  // vectors[e] = eigenvector e
};

// Runs one solver on a private copy of m, because the solvers write into the matrix they get, and
// brings both results into one form. Jacobi delivers its vectors in v; the QL path delivers them
// in a, on top of the input.
solution solve(const matrix& m, bool jacobi) {
    const int n = static_cast<int>(m.size());
    fmatrix a(m), v(n);
    solution s;
    s.values.assign(n, 0.0f);
    if (jacobi) {
        s.result = JACOBI(nullptr, a.rows, n, s.values.data(), v.rows, &s.rotations);
    } else {
        // The order is fixed: tridiagonalize reduces a to a diagonal and an off-diagonal e and
        // leaves its transformation in a, which TridiagonalQL then turns into the eigenvectors.
        std::vector<float> e(n);
        tridiagonalize(a.rows, n, s.values.data(), e.data());
        s.result = TridiagonalQL(s.values.data(), e.data(), n, a.rows);
    }
    float** vectors = jacobi ? v.rows : a.rows;
    s.vectors.assign(n, std::vector<float>(n));
    // Both solvers store eigenvector e as column e, so the copy transposes: vectors[r][e] becomes
    // s.vectors[e][r].
    for (int e = 0; e < n; ++e)
        for (int r = 0; r < n; ++r) s.vectors[e][r] = vectors[r][e];
    return s;
}

// Draws the lower triangle and mirrors it, so the symmetry is exact. The standard fixes the
// generator's sequence but not how the distribution maps it, so tests must not count on particular
// elements.
matrix random_symmetric(int n, unsigned seed) {
    std::mt19937 generator(seed);
    std::uniform_real_distribution<float> value(-50.0f, 50.0f);
    matrix m(n, std::vector<float>(n));
    for (int r = 0; r < n; ++r)
        for (int c = 0; c <= r; ++c) m[r][c] = m[c][r] = value(generator);
    return m;
}

struct known_case {
    const char* name;
    matrix m;
    std::vector<float> values;  // in the order of the vectors below
    matrix vectors;             // up to sign
};

// Must stay above the table, which reads it during initialisation; it makes (1, 1) and (1, -1)
// unit vectors.
const float root_half = std::sqrt(0.5f);
const known_case known_cases[] = {
    {"2 x 2 [[a, b], [b, a]]", {{3, 1}, {1, 3}}, {4, 2}, {{root_half, root_half}, {root_half, -root_half}}},
    {"1 x 1", {{-7.5f}}, {-7.5f}, {{1}}},
    {"diagonal", {{2, 0, 0}, {0, -1, 0}, {0, 0, 5}}, {2, -1, 5}, {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}},
};

TEST(EigenSolvers, KnownSmallMatricesOnBothPaths) {
    for (const known_case& c : known_cases) {
        for (bool jacobi : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (jacobi ? " Jacobi" : " QL"));
            const solution s = solve(c.m, jacobi);
            ASSERT_EQ(s.result, 1);
            for (size_t want = 0; want < c.values.size(); ++want) {
                // Eigenvalues come unsorted: find the one that matches.
                size_t got = 0;
                while (got < s.values.size() && std::fabs(s.values[got] - c.values[want]) > 1e-4f) ++got;
                // Stops here when no eigenvalue matched, since `got` would then index past the end
                // below.
                ASSERT_LT(got, s.values.size()) << "eigenvalue " << c.values[want] << " missing";
                // An eigenvector is fixed only up to its sign, so the first and last components
                // decide whether to flip. With (-h, h) found for (h, -h), where h is root_half,
                // the sum is -0.5 - 0.5 = -1 and the sign becomes -1. For (0, 1, 0) the sum is 0
                // and the vector is compared as it comes.
                const float sign =
                    s.vectors[got][0] * c.vectors[want][0] + s.vectors[got].back() * c.vectors[want].back() <
                            0
                        ? -1.0f
                        : 1.0f;
                for (size_t r = 0; r < c.values.size(); ++r)
                    EXPECT_NEAR(sign * s.vectors[got][r], c.vectors[want][r], 1e-5f);
            }
        }
    }
    // Index 2 is the diagonal row of the table; a row inserted ahead of it would shift this check.
    EXPECT_EQ(solve(known_cases[2].m, true).rotations, 0) << "a diagonal matrix needs no rotation";
    EXPECT_TRUE(services().boxes.empty());
}

// A V = V diag(d), and V orthonormal, on a dense random matrix; both paths agree on the spectrum.
TEST(EigenSolvers, SolveTheEigenEquationOfARandomMatrix) {
    const int n = 40;
    const matrix m = random_symmetric(n, 7);
    std::vector<std::vector<float>> spectra;
    for (bool jacobi : {true, false}) {
        SCOPED_TRACE(jacobi ? "Jacobi" : "QL");
        const solution s = solve(m, jacobi);
        ASSERT_EQ(s.result, 1);
        for (int e = 0; e < n; ++e) {
            for (int r = 0; r < n; ++r) {
                double av = 0;
                for (int c = 0; c < n; ++c) av += m[r][c] * s.vectors[e][c];
                // Elements lie within 50, so an eigenvalue can be as large as 40 * 50 = 2000; the
                // float error grows with it, hence a wider tolerance than for the dot products
                // below.
                EXPECT_NEAR(av, s.values[e] * s.vectors[e][r], 2e-3) << "vector " << e << " row " << r;
            }
            // Starting at f = e covers the unit length of each vector as well as each pair once.
            for (int f = e; f < n; ++f) {
                double dot = 0;
                for (int r = 0; r < n; ++r) dot += s.vectors[e][r] * s.vectors[f][r];
                EXPECT_NEAR(dot, e == f ? 1.0 : 0.0, 1e-5);
            }
        }
        std::vector<float> sorted = s.values;
        std::sort(sorted.begin(), sorted.end());
        spectra.push_back(sorted);
    }
    for (int e = 0; e < n; ++e) EXPECT_NEAR(spectra[0][e], spectra[1][e], 1e-3);
}

// The comparison is exact because these elements must not be touched at all. Elements above the
// diagonal are left out of the promise.
TEST(EigenSolvers, JacobiLeavesTheDiagonalAndLowerTriangle) {
    const matrix m = random_symmetric(6, 3);
    fmatrix a(m), v(6);
    std::vector<float> d(6);
    int rotations = 0;
    ASSERT_EQ(JACOBI(nullptr, a.rows, 6, d.data(), v.rows, &rotations), 1);
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c <= r; ++c) EXPECT_EQ(a.rows[r][c], m[r][c]);
}

TEST(EigenSolvers, AbortKeyStopsJacobiAtTheNextRotation) {
    const matrix m = random_symmetric(252, 11);
    fmatrix a(m), v(252);
    std::vector<float> d(252);
    int rotations = 0;
    services().abort_polls_until_abort = 1;  // the press comes after the start's own read
    EXPECT_EQ(JACOBI(nullptr, a.rows, 252, d.data(), v.rows, &rotations), 0);
    // A result of 0 can also mean short memory or too many iterations; the count of one rotation
    // shows that the key ended the run.
    EXPECT_EQ(rotations, 1);
    EXPECT_TRUE(services().boxes.empty()) << "an abort is silent";
}

// Ordered comparisons with NaN are false, so the element never counts as small enough and the
// iteration limit has to end the run.
TEST(EigenSolvers, JacobiGivesUpOnAnUndefinedElement) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const solution s = solve({{1, nan}, {nan, 2}}, true);
    EXPECT_EQ(s.result, 0);
    EXPECT_EQ(services().box_texts(), std::vector<std::string>{"Too many iterations in routine JACOBI"});
}

// The NaN passes through tridiagonalize, whose call reports nothing here, and the failure shows up
// in TridiagonalQL.
TEST(EigenSolvers, QLGivesUpOnAnUndefinedElement) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const solution s = solve({{1, nan, 0}, {nan, 2, 1}, {0, 1, 3}}, false);
    EXPECT_EQ(s.result, 0);
    EXPECT_EQ(services().box_texts(),
              std::vector<std::string>{"Too many iterations in routine TridiagonalQL"});
}

TEST(EigenSolvers, ShortMemoryFailsJacobiSilently) {
    const matrix m = {{3, 1}, {1, 3}};
    for (long failing : {1L, 2L, 3L}) {
        SCOPED_TRACE(failing);
        fmatrix a(m), v(2);
        std::vector<float> d(2);
        int rotations = 0;
        // Armed after a and v exist, so that the count starts at the solver's own allocations; it
        // is set back to 0 before the next round builds its matrices.
        set_alloc_failure_countdown(failing);
        EXPECT_EQ(JACOBI(nullptr, a.rows, 2, d.data(), v.rows, &rotations), 0);
        set_alloc_failure_countdown(0);
    }
    EXPECT_TRUE(services().boxes.empty());
}

TEST(EigenSolvers, SafeHypot) {
    struct hypot_case {
        float a, b, expected;
    };
    // The last two rows would fail with a plain sqrt(a * a + b * b) in float: 1e30 squared
    // overflows to infinity and 1e-30 squared underflows to 0. The row of zeros guards against
    // dividing 0 by 0 when scaling by the larger value.
    const hypot_case cases[] = {{3, 4, 5},
                                {-4, 3, 5},
                                {0, 0, 0},
                                {0, -2, 2},
                                {1e30f, 1e30f, 1.41421356e30f},
                                {1e-30f, 1e-30f, 1.41421356e-30f}};
    for (const hypot_case& c : cases) EXPECT_FLOAT_EQ(safe_hypot(c.a, c.b), c.expected) << c.a << ", " << c.b;
}

}  // namespace
