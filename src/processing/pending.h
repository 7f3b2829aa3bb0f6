// Entries of the processing that the rest of the program calls before the processing builds them.
// Each action says "<feature> is not available yet" (not_available_yet) and fails; a query gives
// the true answer while its feature is missing; ending or clearing what cannot exist yet does
// nothing. The module that builds an entry deletes it here.
#pragma once

#include "data/memory.h"
#include "platform/window_handle.h"

// ---- Mouse handlers of the shell: the baseline fit (FB) ----------------------------------------------
void toggle_FB_segment(HWND window, int x);

// ---- Macro statements: linear prediction (LN), averaging (2A), referencing (SZ) ----------------------
void set_LN_points(int n);
void set_LN_mdim(int n);
void set_LN_nsig(int n);
void set_LN_direction(int forward);
void set_points_to_average(int n);
// The tallest point (of the zoom region) referenced to hz1 (and in 2D hz2); mode 1 one value, 3 two.
void reference_biggest_point(HWND window, double hz1, double hz2, int mode);
void set_SZ_ppm(double ppm);

// ---- Sub-routine modes of the processing: their tables' operations, Return and leaving -----------
// A mode that cannot be entered yet is never active, and leaving it does nothing; every other
// operation says so and fails.
// BF: the baseline flattened over points first to last of the data; 1 when done.
int do_BF(HWND window, fcomplex* data, long points, int first, int last);
// FB baseline fit
int is_FB_active();
void exit_FB(HWND window);
void FB_linear_spline(HWND window);
void apply_FB_polynomial(HWND window);
void FB_simplex(HWND window);
void fudge_FB_baseline(HWND window);
void FB_least_squares(HWND window);
void write_FB_mask(HWND window);
void draw_FB_polynomial(HWND window);
void read_FB_mask(int ask);
void select_all_FB_segments();
void unselect_all_FB_segments();
// ID: the integrals' baseline correction, an offset and a tilt added to points first to last.
void add_offset_tilt(fcomplex* data, long points, long first, long last, float bias, float slope);
// PE two-region phasing: leaving clears PE_active; the two regions come from the zoom keys.
void exit_PE(HWND window);
void set_PE_region(int n, int x0, int x1);
// ZO: the zoom region's points zeroed; 1 when done.
int zero_zoom_region();
