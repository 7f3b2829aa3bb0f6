// Linear prediction (LN): backward prediction replaces the first points of every vector by values
// predicted from the points after them; forward prediction doubles the length of every vector and
// fills the new half from the points before each new point. The M prediction coefficients solve
// every equation the measured points give in the least-squares sense: the M x M normal matrix of
// that system is diagonalised by LAPACK's zheev and only its K strongest eigen-components are kept
// (K given, or found at the largest gap between eigenvalues). Forward, the roots of the prediction
// polynomial are kept inside the unit circle, so that the prediction cannot grow.
#pragma once

#include "data/memory.h"
#include "data/outcome.h"
#include "platform/window_handle.h"
#include "processing/state.h"

// The parameters of LN (LNpts, LNmdim, LNnsig, LNdirection; never saved; start values 2, 64, -1,
// 0) are processing state (processing/state.h).

// The SET setters: LNpts stores the absolute value, LNnsig too except -1 (automatic), LNmdim
// stores -1 for 0 or less.
void set_LN_points(int n);
void set_LN_mdim(int n);
void set_LN_nsig(int n);
void set_LN_direction(int forward);

// The LN command: the LN_Parm dialog unless a macro or link runs (Cancel ends it), then forward or
// backward prediction and the log text "forward M K" / "backward points M K"; its outcome.
outcome do_linear_prediction(HWND window);

// The LN_Parm dialog that LN asks, which the shell registers at start: it edits the four
// parameters as the user types and returns 1 for OK, 0 for Cancel (values put back). With none
// registered (core tests, tools without a window) the answer is 0.
using LN_dialog_fn = int (*)(HWND window);
void set_LN_dialog(LN_dialog_fn dialog);

// Backward prediction of every vector of the arrayed level (0-3); done, or the failure (told) with
// the data set unchanged.
outcome backward_LP(int points, int M, int K);
// Forward prediction of every vector into vectors of twice the length (levels 0-3); the header's
// point count of dimension 1 doubles. Done, or the failure (told) with the data set unchanged.
outcome forward_LP(int M, int K);

// Backward module state: FirstPoint = points - 1, matDimen = M, maxNumSig = K.
void setLinPredFrst(int points, int M, int K);
void getLinPredFrst(int* points, int* M, int* K);
// Done when the backward parameters fit npt points, else failed after a warning.
outcome checkLinPredFrst(long npt);
// Predicts points FirstPoint down to 0 of x (npt points) in place; done, or failed (reported).
outcome linPredFrst(long npt, dcomplex* x);

// Forward module state: first point npt - 1, last point last - 1, ndim = M, nsig = K.
void setLinPredLast(long npt, long last, int M, int K);
void getLinPredLast(long* first, long* last, int* M, int* K);
// Done when the forward parameters fit npt points, else failed after a warning.
outcome checkLinPredLast(long npt);
// Predicts points first to last of x (2 npt points, second half zero) in place; done, or failed.
outcome linPredLast(long npt, dcomplex* x);

// LAPACK's zheev on the upper triangle of the column-major M x M Hermitian matrix a: eigenvalues
// ascending into w, column k of a the normalised eigenvector of w[k]. work holds 4M complex values,
// rwork 4M doubles. Returns LAPACK's INFO (0 on success), -1 when LAPACK cannot be loaded.
int hermitian_eigen(int M, dcomplex* a, double* w, dcomplex* work, double* rwork);

// The number of signals kept: K when it is 1 or more (the automatic count for -1, and for 0, which
// would predict nothing); else M for M <= 4, otherwise the k in 1..M-1 with the largest ratio
// between the k-th and (k+1)-th largest of the ascending eigenvalues l (the smaller k on ties),
// values below 1e-13 of the largest counting as that floor.
int signal_count(const double* l, int M, int K);

// True when every root of the prediction polynomial z^M - a[0] z^(M-1) - ... - a[M-1] lies inside
// the unit circle (a test in M^2 steps, without the roots); c holds M + 1 values of scratch.
bool roots_inside_unit_circle(int M, const dcomplex* a, dcomplex* c);
// The M roots of the prediction polynomial z^M - a[0] z^(M-1) - ... - a[M-1], the eigenvalues of
// its companion matrix (LAPACK's zgeev; companion M x M, work lwork >= 2M, rwork 2M). LAPACK's
// INFO, -1 when LAPACK cannot be loaded.
int polynomial_roots(int M, const dcomplex* a, dcomplex* companion, dcomplex* roots, dcomplex* work,
                     int lwork, double* rwork);
// Reflects every root outside the unit circle to 1/conj(r) and, when one was, rebuilds the
// coefficients a from the roots; true when a changed.
bool keep_roots_inside(int M, dcomplex* a, dcomplex* roots);
