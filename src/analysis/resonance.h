// Resonance extraction (RE): one resonance of the current FID modelled as a damped complex
// exponential with a Lorentzian and a Gaussian decay, fitted with the downhill simplex, drawn over
// the display and subtracted from the data, so that a strong line leaves the FID before the
// transform. Inside a macro or link, RE fits, subtracts and leaves at once.
//
// The model at point i, t = i / SW (Hz of dimension 1):
//   M(i) = A exp(-pi L t) exp(-(pi G t)^2 / 2.7724) (cos(w t + p), sin(w t + p)).
#pragma once

#include "analysis/state.h"
#include "data/memory.h"
#include "data/outcome.h"
#include "platform/window_handle.h"

// The parameters (RE_parameter_set, RE_parameters) and the points the costs use (RE_point_count,
// set by each fit) are analysis state (analysis/state.h).

// The model at point i with the parameters in the simplex's order (A, w, p, L, G).
fcomplex RE_model(const float* x, int i);

// RE: with data, the mode on with its menu (start values when the amplitude is 0); in a macro or
// link, reset, fit, subtract and leave; fails when the fit found nothing it may subtract.
outcome enter_RE(HWND window);
void exit_RE(HWND window);
int is_RE_active();
// A from the first five points of the signal (after a digital filter's lead, or as many as there
// are), w from the phase steps of its first points, p 1, L 30, G 10. The signal begins at the group
// delay the header gives for the filter (decimation and firmware version, or the stored delay);
// without one, where the modulus rises past a tenth of its top (at the first point within four
// that reaches half of it), or at point 0 when the first point is past the rise.
void reset_RE_guesses();
// Over the points from 2 (two points past a filter's lead) to RE_point_count - 1: the sum of the
// absolute differences of both parts, and the sum of the squared ones.
float RE_cost_abs(float* x);
float RE_cost_squares(float* x);
// F: a first simplex run on the absolute cost, then up to twenty on the squared cost, each
// progress line ("Finished Simplex Loop ...") written on the window; Q ends it after a loop. Then a
// least-squares finish over the points where the data's envelope stands (both widths bounded at 0),
// from the simplex's result and from the spectrum's tallest line. A result is kept only when its
// parameters are finite, it explains a real part of the window's data, the window determines its
// decay (it reaches the data's end or the line falls within it to half), taking it away lowers the
// energy of every point that would change, and it takes its own peak out of the spectrum (below a
// tenth over two points either side); the spectrum's line first. Otherwise the parameters stay as
// they were before the fit. Done, or failed with the reason nothing was fitted (no data, no work memory,
// points or start values that are not finite, no line found); `spent_evaluations`, when given,
// receives the cost evaluations spent.
outcome fit_RE(HWND window, int* spent_evaluations = nullptr);
// D: the model taken from every point of the signal, from a digital filter's lead's end on (without
// a lead: point 0 := 0 and the model taken from the points after it); the data are then modified. Parameters
// that are not finite, or a difference a float cannot hold, leave the data as they are and refuse.
outcome subtract_RE_resonance(HWND window);
// From point 5 of the signal on, the first point after which no real part rises above 15 % of
// `amplitude` (lines that beat, or a real part turning through 0, do not end it), five times as far
// from the signal's start (at most N); N when the last point stands above it.
int RE_points_for(float amplitude);

// The mode off, the parameters 0 (program start, test fixtures).
void reset_resonance_state();
