// The vertical size of the 1D trace: the commands on the data model's range (data/view_range.h:
// the fixed scale FS and CS, the tallest slice SS), scaling to a chosen point (MF, CH), the
// vertical-scale scroll position and shifting the frequency reference.
#pragma once

#include "data/outcome.h"
#include "data/view_range.h"
#include "platform/window_handle.h"

// vscale_scroll from vscale; a scale that is not above 0 leaves it as it is.
void set_scale_scrollbar();
// Index of the largest real value of the shown region (0 when none is above 0).
int find_tallest_point(HWND window);
// vscale such that the point's real value stands at `percent` of the plot height; 0 (nothing
// changed) for a point outside the data, an empty range or a point of value 0.
int scale_to_point(HWND window, long point, float percent);
// Moves the offset frequency of dimension 1 (2) so that the point (slice) gets `hz`; returns the
// new offset.
float reference_point_1D(HWND window, long point, float hz);
float reference_slice_2D(HWND window, long slice, float hz);

// Commands FS, CS, MF, CH and SS; FS, CS and SS leave the redraw to the command table.
outcome fs_command(HWND window, const char* word);
outcome cs_command(HWND window, const char* word);
outcome mf_command(HWND window, const char* word);
outcome ch_command(HWND window, const char* word);
outcome ss_command(HWND window, const char* word);
