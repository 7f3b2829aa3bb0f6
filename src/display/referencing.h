// Referencing by the tallest point: SZ gives the tallest point of the shown region (and in the 2D
// display its slice) 0 Hz, PR gives it the stored shift, and the macro keywords SET SHIFT and ASK
// SHIFT reach the same road.
#pragma once

#include "data/outcome.h"
#include "platform/window_handle.h"

// The shift in ppm that PR gives the tallest point (start value 0), and a second value for
// dimension 2 that PR passes along.
void set_SZ_ppm(double ppm);
double get_SZ_ppm();
void set_SZ_ppm_2(double ppm);

// The point with the largest absolute real part of the shown region (the zoom region in the
// zoom-region layout, else every point but the last); in the 2D display every shown slice is made
// current in turn and *slice is the one holding it (the last one scanned stays current).
// Point 0 and slice 0 when nothing is above 0 or a slice could not be had.
void find_biggest_point(HWND window, long* point, long* slice);
// Mode 1: the tallest point gets hz1; mode 3: also its slice gets hz2 along dimension 2. A point
// or slice of 0 is never referenced.
void reference_biggest_point(HWND window, double hz1, double hz2, int mode);
// PR: the tallest point gets the stored shift.
void restore_reference(HWND window);

outcome sz_command(HWND window, const char* word);
outcome pr_command(HWND window, const char* word);
