// The NS sub-routine's window side: the dialogs in which the user edits the spin system, and the
// curves the 1D painter draws while the mode is on.
#pragma once

#include "data/outcome.h"
#include "platform/dc.h"
#include "platform/window_handle.h"

struct view_context;

// SIMDATA_1: done after OK and the spectrum calculated anew (or the calculation's failure), cancelled
// with the dialog, refused without a spin system. `other` (when given) is set when the user asked
// for the couplings dialog instead.
outcome edit_NS_shifts(HWND window, bool* other = nullptr);
// SIMDATA_J: done on OK, cancelled (the couplings put back) or refused as above; `other` is set when
// the user asked for the shifts dialog.
outcome edit_NS_couplings(HWND window, bool* other = nullptr);
// NS keys A and J: the shifts (A) or couplings (J) dialog, then the other while they lead to each
// other; the outcome of the last (a dialog cancelled is the user's choice: done).
outcome edit_NS_dialogs(HWND window, bool couplings_first);
// NSAMPLB: line width and scale; OK redigitises and redraws. Refused without a spin system,
// cancelled with the dialog.
outcome change_NS_LB_amplitude(HWND window);
// VS_BOX: the virtual-sample values, with a button that writes the file. Cancelled with the dialog.
outcome create_virtual_sample(HWND window);

// The digitised spectrum (minus the measured one with `difference`) over the shown points.
int draw_NS_digitized(const view_context& view, DC& dc, int width, int height, int difference);
// The sum of the transitions' Lorentzians, sampled within every pixel column; 0 when the abort
// key stopped it half drawn.
int draw_NS_calculated(const view_context& view, DC& dc, int width, int height);

// Makes ReadSimulation show the shift dialog after a file was read.
void install_NS_dialogs();
