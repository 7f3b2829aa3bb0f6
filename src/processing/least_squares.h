// Linear least squares: the coefficients c0..c(n-1) of a basis that best fit points (x, y), from
// the normal equations solved by an LU decomposition with partial pivoting and implicit row
// scaling. Automatic phasing and the baseline fits build on it.
#pragma once

// A basis routine fills phi[0..n-1] with the basis functions at x; a non-zero return is a failure.
using basis_routine = int (*)(double x, double* phi, int n);

// The polynomial basis 1, x, x^2, ..., x^(n-1). Returns 0.
int poly_basis(double x, double* phi, int n);

// Fits `count` points with the basis: the n coefficients (free them with free_mem) and the
// residual sum of squares in `residual`, or null on failure (missing points: two beeps; a basis
// failure: two beeps; a singular system: see decomp_ and lu_solve).
double* lsq_fit(basis_routine basis, const double* x, const double* y, long count, int n, double* residual);

// lsq_fit with the polynomial basis: a polynomial of n coefficients, c0 first.
double* least_squares(const double* x, const double* y, long count, int n, double* residual);

// Decomposes the n x n matrix `a` in place into L (unit diagonal, below it) and U (on and above
// it) of its rows permuted; returns the permutation (n row indices stored as doubles, free with
// free_mem: entry i names the row exchanged with row i at step i), or null when a row is all zero
// ("Singular Matrix in decomp_ in LEAST_SQ.C") or a pivot is not a number (a beep).
double* decomp_(double** a, int n);

// Solves a x = b with the decomposition and permutation of decomp_; x replaces b.
void lu_backsub(double* b, const double* permutation, double* const* a, int n);

// Solves a x = b: decomposes `a` in place, and the solution replaces b. Returns b, or null when
// the matrix is singular (a zero on the diagonal of U: a beep).
double* lu_solve(double** a, double* b, int n);
