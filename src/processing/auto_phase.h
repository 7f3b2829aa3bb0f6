// Automatic phasing: AP/AutoPhase, QP and QA/QuickA find the zero- and first-order phase of a
// spectrum by searching on a reduced double-precision copy of the current vector, judging each
// trial by how far the real part dips below its baseline, and apply what they find through the
// phase correction. AP with a keyword runs a variant of the search, reports the quality, shows the
// working copy, or changes one of the settings below, which last for the whole run.
#pragma once

#include <span>

#include "data/outcome.h"
#include "data/sub_words.h"
#include "platform/window_handle.h"

// The minimiser the `simplex` keyword runs (the downhill simplex on doubles of the analysis
// layer, handed in by the command table): rows p[0..ndim] of ndim values and their costs y, the
// tolerance, the cost, and the evaluation limit in / evaluations spent out.
using autophase_cost = double (*)(double* x);
using autophase_minimiser = int (*)(double** p, double* y, int ndim, double ftol, autophase_cost cost,
                                    int* evaluations);

// Runs the minimiser over (A, B) from three vertices (rows of A, B) with at most `limit`
// evaluations, then turns the data to the best vertex by evaluating the cost there once more (the
// best vertex may end in any row). The cost there; 0 after `memory_message` when the simplex
// memory is short.
double minimise_phase_AB(autophase_minimiser minimiser, const double vertices[3][2], int limit,
                         double tolerance, autophase_cost cost, const char* memory_message);

// AP, AutoPhase and QP with their keywords: 1 done, 2 a reply was appended, 0 failed. Without a
// minimiser the `simplex` keyword answers that it is not available.
outcome autophase_command(HWND window, const char* word, autophase_minimiser minimiser);
// Its keywords (data/sub_words.h).
std::span<const sub_word> autophase_sub_words();
// QA/QuickA: the zero-order search alone, applied to the current vector. 1 done, 0 when no
// reduced copy could be made.
outcome qa_command(HWND window, const char* word);

// The settings (start values in brackets).
double get_AP_stepA();         // degrees (30)
double get_AP_stepB();         // degrees (90)
double get_AP_end_percent();   // percent of the reduced points ignored at each end (3)
int get_AP_ignore_pts();       // points ignored at each end, -1 automatic (-1)
int get_AP_pts2ave();          // source points per reduced point, 0 automatic (0)
int get_AP_enhanced();         // enhanced baseline detection (1)
double get_AP_rms_multiple();  // signal threshold in multiples of the noise (100)

// Puts the settings back to their start values and closes a search log left open.
void reset_autophase_state();
