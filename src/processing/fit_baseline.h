// The Fit Baseline sub-routine (FB): the displayed region of the current vector is cut into equal
// segments, the quiet ones are selected as baseline, the user adds or removes segments, and a
// baseline fitted through the selected segments is taken out. Its selection can be saved as an
// FB_Mask template and read back. The overlay, the polynomial drawing and the mouse selection are
// the display's (display/fb_view.h).
#pragma once

#include <span>

#include "data/memory.h"
#include "data/outcome.h"
#include "data/sub_words.h"
#include "platform/window_handle.h"
#include "processing/baseline_segments.h"

// The minimiser of the simplex fit (the analysis layer's simplex_optimize), handed down by the
// callers above: it improves x in place from the simplex of x and x_alt; 1 when it ran.
using FB_cost = float (*)(float* x);
using FB_minimiser = int (*)(int ndim, float* x, const float* x_alt, FB_cost cost);

// ---- State ---------------------------------------------------------------------------------------
// The points being corrected (FB_work, a copy of the zoom region or the current vector itself),
// the segments and the coefficients are processing state (processing/state.h).

int is_FB_active();
// 1: leaving FB shifts the points outside the worked region so that they join it. Values above 1
// are stored as 1, negative ones as 0.
int get_continuous_baseline();
void set_continuous_baseline(int flag);
// The fit last used (0 least squares, 1 simplex, 2 fudge, 3 linear spline): the fit of a run
// inside a link.
int get_FB_fit_method();
void set_FB_fit_method(int method);

// ---- The sub-routine -------------------------------------------------------------------------------
// FB [n [f]] and FB -c on|off: done when entered or set (some with a reply), or refused or failed
// with the reason.
outcome do_FB(HWND window, const char* word, FB_minimiser minimiser);
// FB's sub-words, which FB dispatches from.
std::span<const sub_word> FB_sub_words();
// Enters with segment width choice n and noise factor f (RM when f <= 0); inside a link it fits
// by FB_fit_method, applies and leaves. Done when entered (or done), else the failure (FB left
// again).
outcome enter_FB(HWND window, int n, float f, FB_minimiser minimiser);
// Writes the work copy back (joining the rest of the vector when the baseline is continuous)
// and leaves; nothing when FB is not active.
void exit_FB(HWND window);

// The segment model: selection mode 0 (noise) or 1 (every point passes the baseline-point test),
// width choice n (> 4: count / (count / n); otherwise automatic), factor f (RM when <= 0); with
// the template flag the segments already in FB_segments are measured. The number selected (the
// segment count with the template flag), 0 too few segments, -1 failed (reported; the failure in
// `failure` when given).
int find_baseline(fcomplex* v, long count, int mode, int n, float f, int template_flag,
                  outcome* failure = nullptr);

// The fits, on FB_work and FB_segments. The least-squares fit fails with the box that told why.
outcome FB_least_squares(HWND window);
void FB_simplex(HWND window, FB_minimiser minimiser);
void fudge_FB_baseline(HWND window);
void FB_linear_spline(HWND window);
// Subtracts the polynomial from FB_work's real parts; marks the data modified.
void apply_FB_polynomial(HWND window);
float FB_polynomial_at(long i);
float FB_simplex_objective(float* c);

void select_all_FB_segments();
void unselect_all_FB_segments();
// Least-squares straight line through the real parts of the current vector over one segment,
// subtracted from them; 1 done, 0 failed.
int FB_segment_line_fit(int segment);

// ---- FB_Mask templates ----------------------------------------------------------------------------
// Saves the selection through the save dialog; done when written, else the failure.
outcome write_FB_mask(HWND window);
// Writes the template of the current selection to `path`; 1 written, 0 failed (reported).
int write_FB_mask_file(const char* path);
// Reads a template into the selection (the open dialog asks when path is null or empty); done
// (also when the dialog is cancelled), or the failure (reported).
outcome read_FB_mask(HWND window, const char* path);

// Leaves FB's state as the program starts (no work, no segments, settings at their start values).
void reset_FB_state();
