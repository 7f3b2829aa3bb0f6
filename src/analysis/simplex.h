// The downhill simplex (Nelder-Mead) minimiser that every non-linear fit uses, in single and double
// precision, with the driver that builds a start simplex and restarts around its result, and the
// abort-key poll with which the user stops a fit (or any other long calculation) by pressing Q.
#pragma once

#include <cstdint>

using simplex_cost = float (*)(float* x);
using simplex_cost_double = double (*)(double* x);

// One run over the ndim + 1 vertex rows p[0..ndim] (each of ndim values) and their cost values y,
// which the caller evaluates first. On entry *evaluations is the most the run may begin to spend,
// on return what it spent (a last pass may overshoot by its trials and shrink evaluations). The
// rows and values are left as the run ends; the best vertex may be in any row. -1 when the abort
// key ended the run; else 1 when the evaluations reached the limit; else 0 (converged, or no
// work memory: then the rows, the values and the cost are not touched and *evaluations is 0).
int run_simplex(float** p, float* y, int ndim, float ftol, simplex_cost cost, int* evaluations);
int run_simplex_double(double** p, double* y, int ndim, double ftol, simplex_cost_double cost,
                       int* evaluations);

// The vertex of least cost moved into row 0 (and its value into y[0]), where the fits that run
// single simplex runs take their result from.
void best_vertex_first(float** p, float* y, int ndim);

// Minimises from x (in: the start, out: the result), with x_alt holding a second value of each
// parameter for the start simplex, then restarts around the result while the restarts pay. 1 when
// it ran; 0 when its work memory is short (x unchanged, cost never called).
int simplex_optimize(int ndim, float* x, const float* x_alt, simplex_cost cost);
int simplex_optimize_double(int ndim, double* x, const double* x_alt, simplex_cost_double cost);

// 1 when the abort key is down now or was pressed since the last read; each read takes the press.
int16_t is_Q_key_down();
// Reads the abort key once and ignores it, so that a press from before a calculation does not stop it.
void clear_Q_key();
