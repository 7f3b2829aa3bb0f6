// The simplex phase search on the auto-phase work data (a single-precision copy of the current
// vector, built by one of two builders), its cost functions, and QT, which runs that search and
// then reports the baseline regions it finds in the current vector.
#pragma once

#include "data/memory.h"
#include "platform/window_handle.h"
#include "processing/auto_phase.h"

// The work data: make_QP_phase_data takes min(count, N) points of the current vector at equal
// steps; make_auto_phase_data(count, factor) transforms the current vector (N a power of two)
// back, removes its offset, keeps points 8 to N - 1 in count x factor points (factor >= 1, else
// count), lets them decay by exp(-10 pi i / count) and transforms forward. Both start the trial
// phase at (0, 0). The points made, 0 after a message (or silently without data or with a sweep
// width that is not positive).
int make_QP_phase_data(int count);
int make_auto_phase_data(int count, int factor);
const fcomplex* get_auto_phase_data();
void free_auto_phase_data();

// The trial phase (degrees, about point 0) that the work data carry.
float get_auto_phase_A();
float get_auto_phase_B();

// The costs: each turns the work data to the trial (A, B) or A (B unchanged), measures and
// keeps the trial. AB and A: sum of re^2 over re < 0 plus sum of re over 0 <= re < 5 x the
// display's noise level, in double precision; QP: the same in single precision with the
// threshold 3 x noise_rms of the work data.
double auto_phase_cost_AB(double* x);
double auto_phase_cost_A(double* x);
double auto_phase_cost_QP(double* x);

// Minimises the cost over (A, B) from (0, 0) with `minimiser` (tolerance 1e-10, at most 500
// evaluations); the work data are left at the best vertex found. The cost there, 0 when the
// simplex memory is short (with a message) or no minimiser is given.
double do_autophase_AB(autophase_cost cost, autophase_minimiser minimiser);

// The baseline regions of n points: 64 segments (fewer while a segment would hold under 9 points),
// those whose noise is below a multiple of the smallest (from RM, doubled until 5 qualify) are
// baseline. Left1 ends the first baseline run, Left2 begins the next one; Right2 begins the last
// run, Right1 ends the one before it. 1 found (and shown in a box), 0 not found.
struct baseline_region_ends {
    int left1 = 0, left2 = 0, right1 = 0, right2 = 0;
    float multiple = 0;  // the multiple that classified the segments
};
int find_baseline_regions(const fcomplex* v, long n);
baseline_region_ends get_baseline_region_ends();

// QT: the simplex phase search on the current vector's work data (not applied), then the
// baseline regions of the current vector; "failed to establish necessary baseline points" when
// there are none; refused without a data set.
outcome qt_command(HWND window, const char* word, autophase_minimiser minimiser);

// No work data, the trial phase and the regions found back at start.
void reset_auto_phase_simplex_state();
