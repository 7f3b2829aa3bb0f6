// Moving averages of the current vector: 2S, 3S and SMOOTH/SO.
#pragma once

#include "data/memory.h"
#include "data/outcome.h"
#include "platform/window_handle.h"

// 2S: every point but the last becomes the mean of itself and its right neighbour (as it was).
void smooth_2_point();
// 3S: every inner point, left to right, becomes the mean of its left neighbour (already smoothed),
// itself and its right neighbour; the end points stay.
void smooth_3_point();
// `passes` passes of a moving average over 2 (points / 2) + 1 points, shortened at the ends to
// the points inside the vector. Done; failed with a message (vector unchanged).
outcome do_smooth(fcomplex* v, long n, int points, int passes);
// SMOOTH/SO [points [passes]] on the current vector (3 points, 1 pass unless given).
outcome smooth_data(HWND window);

// Command handlers.
outcome smooth_2_command(HWND window, const char* word);
outcome smooth_3_command(HWND window, const char* word);
outcome smooth_command(HWND window, const char* word);
