// The processing commands' state as a whole: puts every setting and session of the commands back
// to the values the program starts with, which lets test programs run their cases in any order.
#pragma once

// Window and phase settings at their defaults, no PH session, no scratch vectors.
void reset_processing_state();

// The same without the phase commands, whose PH session still draws through the platform's
// windows: for programs that link no windows.
void reset_processing_settings();

// The parts whose state is private to their own file.
void reset_phase_state();  // phase.cpp: defaults, totals and the PH session (its copy freed)
