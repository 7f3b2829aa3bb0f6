// Dispersion elimination (ED): a dispersive Lorentzian line centred on the middle point of each
// spectrum is fitted to the real parts around the centre by the downhill simplex and subtracted.
// The line in points x from the centre: L(x) = A u / ((1/W)^2 + u^2), u = (X0 - x) N / SW.
// Mode 1 fits the amplitude A with X0 = 0 and W given; mode 2 fits W and A with X0 = 0; mode 3
// fits X0, W and A. The imaginary parts and point 0 are never changed.
#pragma once

#include "data/complex_util.h"
#include "data/memory.h"
#include "data/outcome.h"
#include "platform/window_handle.h"
#include "processing/state.h"

// The minimiser the fits run (the analysis layer's simplex_optimize, handed down by the callers
// above): it improves x in place from the simplex of x and x_alt; 1 when it ran, 0 when its work
// memory was short.
using dispersion_cost = float (*)(float* x);
using dispersion_minimiser = int (*)(int ndim, float* x, const float* x_alt, dispersion_cost cost);

// The state of one ED command (ed_center, ed_half_width, ed_scale, ed_vector, ed_points,
// ed_position, ed_width, ed_amplitude) is processing state (processing/state.h).

// The line at offset x (points from the centre) with position 0 and ed_width fixed (p = {A}),
// position 0 (p = {W, A}), or all free (p = {X0, W, A}).
float dispersion_line_1(float x, const float* p);
float dispersion_line_2(float x, const float* p);
float dispersion_line_3(float x, const float* p);

// The summed absolute misfit of that line to the real parts of ed_vector over the fit window
// (every point of it once, point 0 never).
float dispersion_misfit_1(float* p);
float dispersion_misfit_2(float* p);
float dispersion_misfit_3(float* p);

// The fits of modes 1, 2 and 3 on ed_vector: the best point becomes ed_position, ed_width and
// ed_amplitude. 1 done, 0 when the minimiser failed.
int fit_dispersion_amplitude(dispersion_minimiser minimiser);
int fit_dispersion_width(dispersion_minimiser minimiser);
int fit_dispersion_line(dispersion_minimiser minimiser);

// Fits the line of `mode` to ed_vector and subtracts it from points 1 .. N-1: 1 done, 0 when the
// minimiser failed, ED_WORSE (vector unchanged) when the line found would raise the summed
// squares of the real parts it touches.
constexpr int ED_WORSE = -1;
int remove_dispersion_line(int mode, float width, dispersion_minimiser minimiser);

// Corrects every vector of the arrayed level. Refused with a warning unless the zoom region holds
// the centre point N/2. Vectors whose fit would leave them worse stay as they were, told in one
// warning at the end. Done; else the refusal, or failed (vectors already corrected stay so) or no
// vector improved.
outcome eliminate_dispersion(int mode, float width, dispersion_minimiser minimiser);

// ED, EliminateDispersion [1 [width] | 2 | 3]: no word is mode 1 with width 10. Done, or why not.
outcome do_eliminate_dispersion(HWND window, const char* word, dispersion_minimiser minimiser);

// For t = j T / n (j = 0..n-1), out[j] := the sum over the m terms of damped exponentials with
// pole (f, s) and amplitude a: left out when f <= -1e-8; exp(s t) a.im when |f| < 1e-8; else
// 2 exp(s t) sin(f t).
void complex_exp_sum(int n, double T, int m, const ComplexD* poles, const ComplexD* amplitudes, double* out);
