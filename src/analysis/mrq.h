// A general non-linear least-squares fitter (Levenberg-Marquardt with Gauss-Jordan elimination)
// for any model with any subset of held parameters, and the mrq command that exercises it on a
// synthetic spectrum of two Gaussian lines. Vectors and matrices are indexed from 1.
#pragma once

#include <string>
#include <vector>

#include "data/services.h"

using mrq_matrix = std::vector<std::vector<double>>;  // rows 0..n, row and column 0 unused
// Model value at x and its derivatives dyda[1..ma] for the parameters a[1..ma].
using mrq_model = void (*)(double x, const double* a, double* y, double* dyda, int ma);

mrq_matrix mrq_matrix_of(int rows, int columns);

// Curvature alpha, gradient beta and chi-squared at a, over the free parameters.
void mrq_coefficients(const double* x, const double* y, const double* sig, int n, const double* a,
                      const int* ia, int ma, mrq_matrix& alpha, double* beta, double* chisq, mrq_model model);
// One iteration; alamda < 0 starts a fit, alamda == 0 ends it and leaves the covariance in covar.
void mrq_step(const double* x, const double* y, const double* sig, int n, double* a, const int* ia, int ma,
              mrq_matrix& covar, mrq_matrix& alpha, double* chisq, mrq_model model, double* alamda);
// Solves a X = b in place: a becomes its inverse, b the solution. 0 (after a warning) when singular.
int gaussj(mrq_matrix& a, int n, mrq_matrix& b, int m);
// Spreads the mfit x mfit covariance over all ma parameters, held ones getting zero rows and columns.
void covariance_sort(mrq_matrix& covar, int ma, const int* ia, int mfit);

// Uniform in (0, 1); a seed that is not positive restarts the sequence.
double uniform_deviate(long* seed);
// Normal with mean 0 and variance 1.
double gauss_deviate(long* seed);
void reset_mrq_state();

void sum_of_gaussians(double x, const double* a, double* y, double* dyda, int ma);

// Why a fit of sum_of_gaussians to the points x[1..n] does not stand: a parameter, chi-squared or
// the uncertainty (covariance diagonal) of a fitted parameter that is not a finite number, a line
// centred outside the points' span or of no width. Empty when it stands.
std::string mrq_result_fault(const double* x, int n, const double* a, const int* ia, int ma, double chisq,
                             const mrq_matrix& covar);

// The typed command: done when it ran; refused when there is no slice of at least 501 points,
// failed when a pass ends at a result that does not stand (mrq_result_fault; no log is written) or
// when mrq.txt cannot be written.
outcome do_mrq(HWND window, const char* word);
