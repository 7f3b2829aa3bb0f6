// Zeroing: every point of the current vector (ZE, zero), a block of points and slices (ZE with
// arguments) and a band about the diagonal of a 2D data set (ZeroDiagonal).
#pragma once

#include <span>

#include "data/outcome.h"
#include "data/sub_words.h"
#include "platform/window_handle.h"

// Both parts of points first..last of slices first_slice..last_slice (0-based, inclusive; a first
// value above the last zeroes nothing) := 0, at level 1 in cvmxSlices and at level 2 in both
// vectors of the pairs. Another level is refused with a warning (returned). Neither redraws nor marks
// the data modified.
outcome zero_range(long first, long last, long first_slice, long last_slice);

// Points d - minus .. d + plus of slice i (d = trunc(i N / S), each end held within the vector)
// := 0 on both parts: at level 0 the current vector as slice slice_index, at level 1 every slice,
// at level 3 every slice of every plane. Marks the data modified. Done; failed without data,
// refused (with a warning) at another level.
outcome zero_diagonal(int plus, int minus);

// ZE, zero: without words every point of the current vector (asking first unless a macro or a
// link runs), marked modified and redrawn; with FirstPoint LastPoint FirstSlice LastSlice
// (counted from 1, "First" and "Last" allowed) zero_range. Done, or refused with the reason.
outcome zero_points(HWND window, const char* word);
std::span<const sub_word> zero_sub_words();
