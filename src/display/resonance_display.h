// The window side of resonance extraction (analysis/resonance.h) and of the single Lorentzian fit
// (analysis/lorentzian_fit.h): the model drawn over the display, the box of its parameters and
// the fit's three result lines.
#pragma once

#include "platform/dc.h"
#include "platform/window_handle.h"

struct view_context;

// The real part of the model over the displayed region, in the difference pen.
void draw_RE_resonance(const view_context& view, DC& dc);
// E: RE_Parm on the five parameters; 1 when closed with OK (Cancel puts them back, 0).
int show_RE_parm_box(HWND window);
// The last Lorentzian fit's frequency, width and amplitude, in the clipboard-text font.
void draw_lfit_results(DC& dc);
