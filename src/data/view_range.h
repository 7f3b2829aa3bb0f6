// What the display shows of the data set, as far as the data model keeps it in order: the zoom
// region's rule, the extremes of the current slice and of a multi-slice set, the fixed vertical
// scale and the re-arming of the axis warnings. Nothing here draws; readers and slice access call
// these whenever the data set changes, the display's commands build on them.
#pragma once

#include <cstdint>

#include "data/state.h"
#include "platform/window_handle.h"

// Swaps reversed ends, holds the region within the data of the current layout and gives it at
// least two points and two slices.
void check_zoom_region();

// Sets both warning flags; 0 re-arms the warnings.
void set_axis_warning_shown(int shown);

// The range every painter divides the plot height by: the frozen range while the fixed scale is
// on, else data_max - data_min.
float get_display_range();
// 1 while the vertical scale is fixed; set_fixed_scale freezes the current slice's range,
// clear_fixed_scale lets it follow the data again.
int is_fixed_scale();
void set_fixed_scale();
void clear_fixed_scale();

int is_2D_display();
int16_t in_window_view();

// Extremes, sums and noise level of the current slice; nothing without data or while phasing.
void find_data_min_max();
// The extremes over every slice of a level 0, 1 or 2 set (SS); the current slice stays current.
void find_tallest_slice(HWND window);
// The slices extremes may no longer describe the data: a data set was read, or a command that may
// have changed the points ran. The painters that scale by them (2D, image and stacked plot) find
// them again first (the display's update_slices_extremes, which clears the mark).
void mark_slices_extremes_stale();
bool slices_extremes_are_stale();
void reset_slices_extremes_mark();
