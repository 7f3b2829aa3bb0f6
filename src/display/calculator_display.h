// The calculator's window side: the CALC dialog (MA), the CALCULATION dialog (TC) and a register's
// value put on the display as a note.
#pragma once

#include "data/outcome.h"
#include "platform/window_handle.h"

// A note with the note name and register n's value at x percent of the points and y percent of
// the drawing height (both taken as absolute values, above 100 modulo 100); notes are switched on.
// Nothing for a register outside 0..9.
void show_register_note(int n, int x, int y);

// MA: the CALC dialog, reopened after every computing button until OK or Cancel; then the display
// is redrawn. Returns register 0.
double show_calc_dialog(HWND window);

// TC: the calculation type; done whether confirmed or cancelled.
outcome show_calculation_dialog(HWND window);
