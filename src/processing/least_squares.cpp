/*
 * Fits a linear combination of basis functions to points. lsq_fit drives the work:
 * normal_equations sums the matrix and right-hand side, lu_solve factors the matrix in place and
 * turns the right-hand side into the coefficients, and residual_sum then evaluates the basis at
 * the points again. decomp_ and lu_backsub share the row exchanges, which must be replayed in the
 * order they were made.
 */
#include "processing/least_squares.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "data/memory.h"
#include "data/services.h"

namespace {

void beep_twice() {
    message_beep(0);
    message_beep(0);
}

// A size below 1 gives null, so callers treat it like a failed allocation.
double* alloc_doubles(int n) {
    return n > 0 ? static_cast<double*>(alloc_mem(static_cast<size_t>(n) * sizeof(double))) : nullptr;
}

// scale[i] := 1 / the largest magnitude of row i; false (with the message) when a row is all zero.
bool row_scales(double* const* a, int n, double* scale) {
    for (int i = 0; i < n; ++i) {
        double largest = 0.0;
        // std::fmax passes over a NaN, so a row that mixes NaN with nonzero numbers still gets a
        // scale; eliminate_column then meets the NaN.
        for (int k = 0; k < n; ++k) largest = std::fmax(largest, std::fabs(a[i][k]));
        if (largest == 0.0) {
            warning_box("Singular Matrix in decomp_ in LEAST_SQ.C");
            message_beep(0);
            return false;
        }
        scale[i] = 1.0 / largest;
    }
    return true;
}

// Column i of L and the diagonal of U below the finished rows, and the row whose scaled magnitude
// in that column is largest (the first of equals; i when none is above 0); -1 for a measure that
// is not a number.
int eliminate_column(double* const* a, int n, int i, const double* scale) {
    int pivot = i;
    double best = 0.0;
    for (int j = i; j < n; ++j) {
        double sum = a[j][i];
        for (int k = 0; k < i; ++k) sum -= a[j][k] * a[k][i];
        a[j][i] = sum;
        // Scaling compares rows by relative size: for rows (1, 1000) and (1, 1) the measures in
        // column 0 are 0.001 and 1, so the second row becomes the pivot although both entries are
        // 1.
        const double measure = scale[j] * std::fabs(sum);
        // Negated because every comparison with NaN is false; a plain measure < 0.0 would let it
        // through.
        if (!(measure >= 0.0)) return -1;
        if (measure > best) {
            best = measure;
            pivot = j;
        }
    }
    return pivot;
}

// Divides column i of L by the pivot and finishes row i of U right of the diagonal. A zero pivot
// is left for lu_solve to refuse.
void finish_step(double* const* a, int n, int i) {
    if (i >= n - 1) return;
    if (a[i][i] != 0.0) {
        const double inverse = 1.0 / a[i][i];
        for (int k = i + 1; k < n; ++k) a[k][i] *= inverse;
    }
    // Row 0 of U is row 0 of the permuted matrix unchanged, hence the i > 0 condition.
    for (int k = i + 1; k < n && i > 0; ++k) {
        double sum = a[i][k];
        for (int l = 0; l < i; ++l) sum -= a[i][l] * a[l][k];
        a[i][k] = sum;
    }
}

}  // namespace

int poly_basis(double x, double* phi, int n) {
    double power = 1.0;
    for (int j = 0; j < n; ++j) {
        phi[j] = power;
        power *= x;
    }
    return 0;
}

double* decomp_(double** a, int n) {
    double* scale = alloc_doubles(n);
    double* permutation = alloc_doubles(n);
    if (!scale || !permutation || !row_scales(a, n, scale)) {
        free_mem(scale);
        free_mem(permutation);
        return nullptr;
    }
    for (int i = 0; i < n; ++i) {
        const int pivot = eliminate_column(a, n, i, scale);
        if (pivot < 0) {
            message_beep(0);
            free_mem(scale);
            free_mem(permutation);
            return nullptr;
        }
        if (pivot != i) {
            // Whole rows move, including the multipliers already stored left of column i, so L
            // stays matched to its rows.
            std::swap_ranges(a[i], a[i] + n, a[pivot]);
            // The row moved down takes its scale along. scale[i] needs no update, as later steps
            // start below row i.
            scale[pivot] = scale[i];
        }
        permutation[i] = pivot;
        finish_step(a, n, i);
    }
    free_mem(scale);
    return permutation;
}

void lu_backsub(double* b, const double* permutation, double* const* a, int n) {
    for (int i = 0; i < n; ++i) {
        const int p = static_cast<int>(permutation[i]);
        // p is never below i, so an exchange cannot disturb the entries of b already solved.
        if (p != i) std::swap(b[i], b[p]);
        double sum = b[i];
        for (int j = 0; j < i; ++j) sum -= a[i][j] * b[j];
        b[i] = sum;
    }
    // Back substitution from the last unknown up. It divides by the diagonal unchecked, so a
    // caller must rule out zeros first, as lu_solve does.
    for (int i = n - 1; i >= 0; --i) {
        double sum = b[i];
        for (int k = i + 1; k < n; ++k) sum -= a[i][k] * b[k];
        b[i] = sum / a[i][i];
    }
}

double* lu_solve(double** a, double* b, int n) {
    double* permutation = decomp_(a, n);
    if (!permutation) return nullptr;
    // The whole diagonal is checked before b is touched: on failure b is unchanged, while a has
    // already been overwritten.
    for (int i = 0; i < n; ++i) {
        if (a[i][i] == 0.0) {
            message_beep(0);
            free_mem(permutation);
            return nullptr;
        }
    }
    lu_backsub(b, permutation, a, n);
    free_mem(permutation);
    return b;
}

namespace {

// Accumulates the normal equations A c = s of the points; false when the basis fails.
bool normal_equations(basis_routine basis, const double* x, const double* y, long count, int n,
                      double* const* a, double* s, double* phi) {
    for (long i = 0; i < count; ++i) {
        if (basis(x[i], phi, n) != 0) return false;
        for (int j = 0; j < n; ++j) {
            // The sums are added to what a and s hold, so both must be zero on entry. Only the
            // upper triangle is summed, as the matrix is symmetric; the loop after the points
            // mirrors it for decomp_, which reads the full matrix.
            for (int k = j; k < n; ++k) a[j][k] += phi[j] * phi[k];
            s[j] += y[i] * phi[j];
        }
    }
    for (int j = 1; j < n; ++j)
        for (int k = 0; k < j; ++k) a[j][k] = a[k][j];
    return true;
}

double residual_sum(basis_routine basis, const double* x, const double* y, long count, int n, const double* c,
                    double* phi) {
    double sum = 0.0;
    for (long i = 0; i < count; ++i) {
        basis(x[i], phi, n);
        double fitted = 0.0;
        for (int k = 0; k < n; ++k) fitted += phi[k] * c[k];
        const double d = y[i] - fitted;
        sum += d * d;
    }
    return sum;
}

}  // namespace

double* lsq_fit(basis_routine basis, const double* x, const double* y, long count, int n, double* residual) {
    if (!x || !y) {
        beep_twice();
        return nullptr;
    }
    double** a = n > 0 ? alloc_dmatrix(n, n) : nullptr;
    double* phi = alloc_doubles(n);
    double* s = alloc_doubles(n);
    bool solved = false;
    if (a && phi && s) {
        if (!normal_equations(basis, x, y, count, n, a, s, phi))
            beep_twice();
        else
            solved = lu_solve(a, s, n) != nullptr;
    }
    // By now s holds the coefficients instead of the right-hand side. On failure the caller's
    // residual is left as it was.
    if (solved && residual) *residual = residual_sum(basis, x, y, count, n, s, phi);
    free_dmatrix(a);
    free_mem(phi);
    if (!solved) {
        free_mem(s);
        return nullptr;
    }
    return s;
}

// Points (0, 1) and (1, 3) with n = 2 give the matrix (2, 1), (1, 1) and the right-hand side (4,
// 3), hence c0 = 1, c1 = 2 and a residual of 0.
double* least_squares(const double* x, const double* y, long count, int n, double* residual) {
    return lsq_fit(poly_basis, x, y, count, n, residual);
}
