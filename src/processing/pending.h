// Entries of the processing that the rest of the program calls before the processing builds them.
// Each action says "<feature> is not available yet" (not_available_yet) and fails; a query gives
// the true answer while its feature is missing; ending or clearing what cannot exist yet does
// nothing. The module that builds an entry deletes it here.
#pragma once

#include "platform/window_handle.h"

// ---- Mouse handlers of the shell: the baseline fit (FB) ----------------------------------------------
void toggle_FB_segment(HWND window, int x);

// ---- Macro statements: linear prediction (LN), rotation (RD), averaging (2A), referencing (SZ) ------
void set_LN_points(int n);
void set_LN_mdim(int n);
void set_LN_nsig(int n);
void set_LN_direction(int forward);
void set_RD_points(int n);
void set_RD_direction(int right);
void set_points_to_average(int n);
// The tallest point (of the zoom region) referenced to hz1 (and in 2D hz2); mode 1 one value, 3 two.
void reference_biggest_point(HWND window, double hz1, double hz2, int mode);
void set_SZ_ppm(double ppm);
