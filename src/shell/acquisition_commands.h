// Typed commands that set single acquisition values of the current data set (headerA): the
// spectrometer frequencies and sweep widths, the solvent, the point counts, the delay list, halving
// the points, and the password that guards the unique identifier. Each is a command handler
// (data/command_args.h); without a value most open the acquisition dialog on the matching field.
#pragma once

#include "data/memory.h"
#include "data/outcome.h"
#include "platform/window_handle.h"
#include "shell/acquisition_dialog.h"

// The largest spectrometer frequency SFn takes, in MHz.
inline constexpr double MOST_SPECTROMETER_FREQUENCY = 2000.0;
// Whether `v` is a value SFn or SWn takes: above 0 and at most `most` (a float's largest when
// `most` is 0). NaN and the infinities never are.
bool legal_acquisition_value(double v, double most);

outcome set_SF1(HWND window, const char* word);
outcome set_SF2(HWND window, const char* word);
outcome set_SF3(HWND window, const char* word);
outcome set_SF4(HWND window, const char* word);
outcome set_SW1(HWND window, const char* word);
outcome set_SW2(HWND window, const char* word);
outcome set_SW3(HWND window, const char* word);
outcome set_SW4(HWND window, const char* word);
outcome do_solvent(HWND window, const char* word);        // SOLVENT, SV
outcome do_dimensions(HWND window, const char* word);     // DIMENSIONS, DIMS
outcome do_time_array(HWND window, const char* word);     // D1
outcome do_decimate_by_2(HWND window, const char* word);  // D2
outcome do_passwd(HWND window, const char* word);         // passwd

// Keeps every second point of the slice (points/2 of them): the new vector replaces the current
// slice, points[1] of dimension 1 and its sweep width are halved. Level 0 only; 0 (nothing
// changed) at other levels or when memory is short.
int decimate_by_2(fcomplex* slice, long points);

// The acquisition dialog: done by OK or Update Header, failed with `why` when it was closed
// otherwise.
outcome acquisition_box_outcome(HWND window, const char* why = "The acquisition dialog was closed.");

// Entry action of the commands that open the acquisition dialog on one field (CO, DA, US, EX,
// NA, PW, PD, o1-o4, F2, F3): the selector, then the dialog; its result.
template <void (*select)()>
outcome acquisition_field_action(HWND window, const char*, int) {
    select();
    return acquisition_box_outcome(window);
}
// F1: the 1D/2D template on Frequency F1 whatever the dimensions.
outcome acquisition_F1_action(HWND window, const char* word, int argument);
