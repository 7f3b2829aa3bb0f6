// All eigenvalues and eigenvectors of a real symmetric matrix, for the spin simulation: the cyclic
// Jacobi method, and a Householder reduction to tridiagonal form followed by QL with implicit
// shifts. Matrices are single precision, 0-based tables of row pointers (alloc_fmatrix); the
// eigenvector matrix holds eigenvector e in column e, and the eigenvalues come unsorted.
#pragma once

#include <cstdint>

#include "platform/window_handle.h"

// Jacobi rotations until the sum of the magnitudes above the diagonal falls below 0.001. `a` (n x n)
// loses its upper triangle; its diagonal and lower triangle stay. d (n) receives the eigenvalues,
// v (n x n) the eigenvectors, *rotations the number of rotations made. Every 1000 rotations the
// count is shown on `window`. Pressing the abort key (Q) during the work ends it at the next
// rotation with 0 and no message; a press from before the call does not count. 0 also without
// work memory (silently) and after 10000 sweeps ("Too many iterations in routine JACOBI").
int16_t JACOBI(HWND window, float** a, int n, float* d, float** v, int* rotations);

// Householder reduction: `a` (n x n, symmetric) is replaced by the orthogonal matrix of the
// reduction, d (n) receives the diagonal and e (n) the off-diagonal of the tridiagonal form, e[i]
// coupling rows i-1 and i (e[0] = 0).
void tridiagonalize(float** a, int n, float* d, float* e);

// QL with implicit shifts on the tridiagonal form that tridiagonalize leaves: d becomes the
// eigenvalues, e is destroyed, and z (n x n, the reduction's orthogonal matrix on entry) becomes the
// eigenvectors of the matrix reduced. 0 when one eigenvalue needs more than 30 iterations ("Too
// many iterations in routine TridiagonalQL"), else 1.
int16_t TridiagonalQL(float* d, float* e, int n, float** z);

// sqrt(a^2 + b^2) without overflow or underflow on the way; 0 when both are 0.
float safe_hypot(float a, float b);

// "Matrix Rotations % 9d K" with rotations / 1000 in the band of the second text line at the right
// edge of the drawing area, over the display's background.
void show_rotation_count(HWND window, int rotations);
