// Window functions (apodisation): each point of a decay is multiplied by a weight that depends on
// its time, trading resolution against signal-to-noise before the transform. Real and imaginary
// parts are weighted alike. The commands compute their weight table once and apply it to every
// vector of the data set.
#pragma once

#include <span>

#include "data/memory.h"
#include "data/outcome.h"
#include "data/sub_words.h"
#include "platform/window_handle.h"

// Processing settings read by the window commands; the configuration reader, the processing
// parameter dialog and the macro setters change them. All start at 0.
float get_LB();  // line broadening, Hz
void set_LB(float hz);
float get_GF();  // Lorentz-to-Gauss factor; LG clamps it into 0.1 .. 1.0 and stores it back
void set_GF(float factor);
float get_sine_shift();  // S#: shift of the sine bell in degrees, 0 .. 90 for MS to act
void set_sine_shift(float degrees);
int get_T1();  // points of the rising ramp of TM
void set_T1(int points);
int get_T2();  // points of the falling ramp of TM
void set_T2(int points);

// Multiplies one vector by the exponential or Gaussian window; returns 1.
int em_window(fcomplex* v, long n, int centre, float lb, double dt, int gaussian);

// The window along dimension 1 of every vector of the data set (levels 0 to 4); the total line
// broadening of dimension 1 grows by lb when the current slice is the first. Refused at a level
// it does not serve.
outcome do_em_1D(int centre, float lb, int gaussian);
// The window along dimension 2, 3 or 4; failed (after a warning) at a level without it or without
// memory.
outcome do_em_2D(int centre, float lb, int gaussian);
outcome do_em_3D(int centre, float lb, int gaussian);
outcome do_em_4D(int centre, float lb, int gaussian);
// The EM (gaussian 0) and GM (gaussian 1) commands; their words come from the command tokenizer.
outcome do_em(HWND window, const char* word, int gaussian);

outcome do_lorentz_gauss();
// The COSINE command: a squared-sine ramp over the first n points; done, or refused with the reason.
outcome do_cosine(HWND window, const char* word);
outcome do_sine_bell(float shift_degrees);
// The ramps of T1 and T2 on the current slice.
outcome trapezoid_multiply();
// Resolution-enhancing windows on the current slice with LB; LB = 0 does nothing.
outcome do_TF();
outcome do_JT();

// Every window computes its weights first and checks them before any point changes: a weight
// that is not a finite number, or one that would carry a point beyond the float range, refuses
// the window ("Its weights would overflow the data.") and leaves the data as they were.
//
// Command handlers (command_handler signature) for EM/ExpMult, GM/GaussMult, IG, SG, LG, COSINE,
// MS, TM, TF and JT: each does the work, asks for a redraw where the command does and ends done
// (some with a reply on the command line), or refused or failed with the reason.
outcome em_command(HWND window, const char* word);
outcome gm_command(HWND window, const char* word);
// The sub-words of EM and GM (a dimension word before the line broadening), which both dispatch from.
std::span<const sub_word> em_sub_words();
outcome ig_command(HWND window, const char* word);
outcome sg_command(HWND window, const char* word);
outcome lg_command(HWND window, const char* word);
outcome cosine_command(HWND window, const char* word);
outcome ms_command(HWND window, const char* word);
outcome tm_command(HWND window, const char* word);
outcome tf_command(HWND window, const char* word);
outcome jt_command(HWND window, const char* word);
