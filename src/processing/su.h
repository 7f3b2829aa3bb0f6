// Reducing the slices of the current data set: the sums of slices and of planes (SUM / SU), the
// copy of one slice over another (SUBSTITUTE), the peak-aligned sum of the slices inside a stored
// region (Y0-Y9), the skyline projection (PJ) and the zeroing of one slice (SL -z).
//
// Slice and plane numbers of the commands are one-based, those of the workers as stated. Every
// refusal leaves the data set as it was.
#pragma once

#include <span>

#include "data/outcome.h"
#include "data/sub_words.h"
#include "platform/window_handle.h"

// How the caller leaves the 2D display before a command makes one slice of the data set (the
// display is above the processing); null when there is no display to leave.
using leave_2D_action = void (*)(HWND window);

// SUM / SU: no word sums every slice; "planes" [first [last]] sums planes of a 3D set; otherwise
// first [last] (default the last slice). Done, or refused or failed.
outcome sum_command(HWND window, const char* word, leave_2D_action leave);
// SUM's sub-words, which SUM dispatches from.
std::span<const sub_word> sum_sub_words();
// The sum of slices first..last (one-based; first <= 0 takes every slice) replaces the data set
// as its one slice. A range outside the slices is refused, a slice that cannot be read fails;
// either way the data set stays unchanged.
outcome sum_slices(HWND window, long first, long last, leave_2D_action leave);
// The sum of planes first..last (one-based; first <= 0 takes every plane) of a 3D set at arrayed
// level 3 becomes its one plane.
outcome sum_planes(HWND window, long first, long last);

// SUBSTITUTE target source, or SUBSTITUTE plane target source (0-based numbers; the first must
// be above 0): without words refused with the usage as a reply.
outcome substitute_command(HWND window, const char* word);
// Slice target := slice source: at level 1 in the slice table, at level 3 in every plane.
outcome substitute_slice(long target, long source);
// The same inside one plane of a level-3 set.
outcome substitute_slice_in_plane(long plane, long target, long source);

// Y0-Y9: every slice whose real part peaks (in magnitude) inside stored zoom region `digit`
// ('0'..'9') is added to the first such slice, shifted so that its peak falls on the first
// slice's; the result becomes the data set's one slice. Levels 0 and 1. Done, or failed for
// another character, a level it does not serve or an unreadable slice.
outcome block_average(HWND window, int digit);

// PJ: the skyline projection of the slices (of the zoom region's slices when the layout is the
// zoom-region layout) becomes the data set's one slice: per point the real part of largest
// magnitude as the real part and the smallest real part as the imaginary part. Done or the failure.
outcome do_PJ(HWND window, leave_2D_action leave);

// Zeroes slice n (one-based) at arrayed level 1. Done; refused for a slice outside the set,
// failed at another level (a warning).
outcome zero_slice(long n);
