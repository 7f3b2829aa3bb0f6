// LorentzianFit (lfit): one Lorentzian fitted in closed form to the real parts of the displayed
// region of the current spectrum, y(t) = A / (1 + 4 ((t - c) / w)^2), t counting the region's
// points from 0; the linear least-squares solution of y t^2 = a (y t) + b y + e gives c, A and w.
#pragma once

#include "analysis/state.h"
#include "data/outcome.h"
#include "platform/window_handle.h"

// The last fit made, kept for display (lfit_record, lfit_result), is analysis state
// (analysis/state.h).

// The fit of n values: centre c and width w in points, amplitude A. 1 when it cannot be made (n
// below 3, or a result that is not a finite number with a positive width); 0 after a fit.
int lfit(const double* y, int n, double* c, double* A, double* w, double* scale);
// The command: done when the fit was made (lfit_result set); refused without data, failed for too
// few points or after "LFIT routine returned an error". A fit of scaled data warns "lfit routine
// overflow".
outcome do_lfit(HWND window, const char* word);

void reset_lfit_state();
