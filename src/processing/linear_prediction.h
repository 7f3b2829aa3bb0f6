// Linear prediction (LN): backward prediction replaces the first points of every vector by values
// predicted from the points after them; forward prediction doubles the length of every vector and
// fills the new half from the points before each new point. The prediction coefficients come from
// an M x M Hermitian data matrix diagonalised by LAPACK's zheev, keeping the K strongest
// eigen-components (K given, or found at the largest gap between eigenvalues).
#pragma once

#include "data/memory.h"
#include "platform/window_handle.h"

// Parameters of LN (never saved): points replaced backward, the order M, the number of signals K
// (-1 automatic) and the direction (1 forward, 0 backward). Start values 2, 64, -1, 0.
extern int LNpts;
extern int LNmdim;
extern int LNnsig;
extern int LNdirection;

// The SET setters: LNpts and LNnsig store the absolute value, LNmdim stores -1 for 0 or less.
void set_LN_points(int n);
void set_LN_mdim(int n);
void set_LN_nsig(int n);
void set_LN_direction(int forward);

// The LN command: the LN_Parm dialog unless a macro or link runs (Cancel ends it), then forward or
// backward prediction and the log text "forward M K" / "backward points M K". Returns 1.
int do_linear_prediction(HWND window);

// The LN_Parm dialog that LN asks, which the shell registers at start: it edits the four
// parameters as the user types and returns 1 for OK, 0 for Cancel (values put back). With none
// registered (core tests, tools without a window) the answer is 0.
using LN_dialog_fn = int (*)(HWND window);
void set_LN_dialog(LN_dialog_fn dialog);

// Backward prediction of every vector of the arrayed level (0-3); 1 done, 0 failed with the data
// set unchanged.
int backward_LP(int points, int M, int K);
// Forward prediction of every vector into vectors of twice the length (levels 0-3); the header's
// point count of dimension 1 doubles. 1 done, 0 failed with the data set unchanged.
int forward_LP(int M, int K);

// Backward module state: FirstPoint = points - 1, matDimen = M, maxNumSig = K.
void setLinPredFrst(int points, int M, int K);
void getLinPredFrst(int* points, int* M, int* K);
// 1 when the backward parameters fit npt points, else 0 after a warning.
int checkLinPredFrst(long npt);
// Predicts points FirstPoint down to 0 of x (npt points) in place; 1 done, 0 failed (reported).
int linPredFrst(long npt, dcomplex* x);

// Forward module state: first point npt - 1, last point last - 1, ndim = M, nsig = K.
void setLinPredLast(long npt, long last, int M, int K);
void getLinPredLast(long* first, long* last, int* M, int* K);
// 1 when the forward parameters fit npt points, else 0 after a warning.
int checkLinPredLast(long npt);
// Predicts points first to last of x (2 npt points, second half zero) in place; 1 done, 0 failed.
int linPredLast(long npt, dcomplex* x);

// LAPACK's zheev on the upper triangle of the column-major M x M Hermitian matrix a: eigenvalues
// ascending into w, column k of a the normalised eigenvector of w[k]. work holds 4M complex values,
// rwork 4M doubles. Returns LAPACK's INFO (0 on success), -1 when LAPACK cannot be loaded.
int hermitian_eigen(int M, dcomplex* a, double* w, dcomplex* work, double* rwork);

// The number of signals kept: K when it is not -1; else M for M <= 4, otherwise the k in 1..M-1
// with the largest gap between the k-th and (k+1)-th largest of the ascending eigenvalues l
// (the smaller k on ties).
int signal_count(const double* l, int M, int K);
