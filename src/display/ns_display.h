// The NS sub-routine's window side: the dialogs in which the user edits the spin system, and the
// curves the 1D painter draws while the mode is on.
#pragma once

#include "data/outcome.h"
#include "platform/dc.h"
#include "platform/window_handle.h"

struct view_context;

// SIMDATA_1: 1 after a successful recalculation, 2 when the user asked for the couplings, else 0.
int edit_NS_shifts(HWND window);
// SIMDATA_J: 1 on OK, 2 when the user asked for the shifts, else 0 (couplings put back).
int edit_NS_couplings(HWND window);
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
