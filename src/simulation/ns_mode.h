// The NS sub-routine: the mode in which the user enters a spin system, sees its spectrum beside
// the measured one, fits it with the downhill simplex and saves the simulated FID. The dialogs and
// drawings are the display's (display/ns_display.h); this holds the mode's state, its entry and
// exit, the fit and the FID writer.
#pragma once

#include "data/cdff_header.h"
#include "data/dataset.h"
#include "data/outcome.h"
#include "platform/window_handle.h"

int is_NS_active();
// What is drawn: 0 the calculated curve only, 1 the digitised spectrum only, 2 the measured
// spectrum and the digitised one, 3 the measured one and the calculated curve, 4 the digitised
// minus the measured spectrum.
int get_NS_show_type();
void set_NS_show_type(int type);
// Whether the shift fields of the shift dialog show Hz (1) or ppm (0).
int get_NS_shift_units_hz();
void set_NS_shift_units_hz(int hz);

// NS [Jacobi / QL] (the word read from the command line): the solver, then the mode. Done when
// entered, failed when it could not be, refused with the usage as a reply for another word.
outcome NS_command(HWND window, const char* word);
// Enters the mode over the data set of `header` and `shown`, making a 1024-point data set first
// when there is none. Done, or failed when the digitised spectrum cannot be had ("Could not
// allocate memory for NS file!").
outcome enter_NS_mode(HWND window, cdff_header& header, show_record& shown);
// Leaves it: the digitised spectrum freed, tool bar, title and main menu back. 1.
int exit_NS_mode(HWND window);

// How a data set is made when NS is entered without one: the new-data dialog over the header's
// values, which the shell installs; without it the zeroed set is made directly. 1 when there is
// a data set afterwards.
void set_NS_new_data_dialog(int (*dialog)(HWND window));

// The simplex fit of scale, line width, shifts and couplings to the measured spectrum: one pass
// with 512 evaluations for loops 1, up to 20 passes after the user's Yes for loops -1. Done;
// failed with too few spins or short of memory, cancelled by the user's No.
outcome NS_optimize(HWND window, int loops);
// The fit's cost: the parameters into the record, a calculation, its normalised variance.
float NS_fit_cost(float* parameters);

// F: the simulated FID saved as a one-slice native file chosen with the save dialog; the data
// set's mode, domain and file names are kept. Done (also when the dialog is cancelled); failed when
// the FID cannot be made or written.
outcome NS_calculate_and_save_FID(HWND window);

void reset_NS_mode_state();
