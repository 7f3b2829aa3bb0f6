// The shell's side of the sub-routines: which mode sees a typed key and which one Return leaves
// (both in a fixed order, since several modes can be on together: zoom over integrals, zoom over
// the spin simulation or the peaks, PPM lines inside the 2D display), leaving every mode, the
// test whether any mode is active, the expert-mode flag and finishing an integral region. The
// modes themselves belong to their subsystems; the state all of them share is in
// data/subroutine_state.h.
#pragma once

#include "data/key_outcome.h"
#include "data/subroutine_state.h"
#include "platform/window_handle.h"

// Offers a typed key to the active sub-routines in their fixed order (the key handler's step
// after its control keys). Taken when a mode took the key, so the key handler ends, with how it
// ended (a refusal or failure names the sub-routine and the key: "PH: the key x is not one of PH's
// keys"); passed when no mode took it and the key goes on to the command line.
key_outcome subroutine_key(HWND window, int key);
// True while any sub-routine that subroutine_key asks is active.
bool any_subroutine_active();

// Gives Return to the Enter handler of the active sub-routine, the first that applies in the
// fixed order. Taken when one did (that is all Enter does), passed when Enter goes on to the
// command line.
key_outcome subroutine_enter(HWND window);

// The shell's actions behind set_mode_menu, restore_main_menu and exit_all_subroutines
// (data/subroutine_state.h), which the start-up installs (data/shell_hooks.h).
int shell_set_mode_menu(HWND window, mode_menu menu);
int shell_restore_main_menu(HWND window);
void shell_exit_all_subroutines(HWND window);

// Ctrl+Q: stops a running macro and link, then leaves every sub-routine that can be left.
void abort_all(HWND window);

// 1 while the zoom, DC offset, integrals, PH, PE, View Slices, the 2D display, NS or AS is on
// (other modes do not count), else 0.
int is_subroutine_active();

// expert_mode := value, and the import then overwrites an existing target without asking while it
// is non-zero.
void set_expert_mode(int value);

// Return inside the integrals: with the baseline correction running, applies it to the data and
// stays in the integrals; otherwise leaves the integrals.
void finish_mouse_region(HWND window);
