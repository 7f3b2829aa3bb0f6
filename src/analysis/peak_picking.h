// Automatic peak picking: every peak of the shown data above the height threshold MH (percent of
// the data range, clamped before use) goes into the peak list, with its area (1D) or volume (2D).
// A peak is the largest magnitude of a run in which the magnitude never falls more than RM x noise
// below the run's maximum; after a peak the scan skips the descent that follows.
#pragma once

#include "data/memory.h"
#include "data/outcome.h"
#include "platform/window_handle.h"

// The current 1D data (the zoom region in the zoom layout); the number of peaks added, 0 at once
// while the 2D display is on. Sets peak labels on. `label`: the label of every peak, or null (the
// peaks are numbered).
int pick_peaks_1D(HWND window, const char* label);
// The 2D set row by row (level 1, or the first member of each pair at level 2); 0 after a refusal.
int pick_peaks_2D(HWND window, const char* label);
// Done when the 2D set can be picked; else refused with the box that says why (too few slices, a
// level other than 1 or 2), or failed when its rows are not in memory.
outcome can_pick_peaks_2D();
// The DP keys: the peaks picked (none found is done), or refused with the reason it cannot pick:
// 1D picking while the 2D display is on or without data, 2D picking as can_pick_peaks_2D says.
outcome pick_1D_peaks(HWND window, const char* label);
outcome pick_2D_peaks(HWND window, const char* label);
// Sum of the real parts over the run of points about `point` whose magnitude is above the
// threshold; in the 2D display over the rectangle of such points and slices about (point, slice).
float peak_area(HWND window, long point, long slice);

// Row j of the 2D set: a slice at level 1, the first member of a pair at level 2; null otherwise.
const fcomplex* peak_row_2D(long j);
// Frequency of a point of dimension d (0-based) of File A, Hz.
float peak_point_hz(long point, int d);
// Sets the current peak to (point, slice), a place inside the 2D set: kind, intensity, Hz
// (interpolated when asked) and volume; label and offsets are left as they are.
void place_current_peak_2D(HWND window, long point, long slice);
