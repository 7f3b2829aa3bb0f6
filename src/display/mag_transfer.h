// Mag Transfer regions: the MT sub-routine marks regions of the 1D spectrum, each the zoom region
// at the moment A was pressed, and shows every region as an inverted band across the plot while
// the sub-routine is on (on the screen and on printed pages). The regions live in memory only;
// leaving MT keeps them for the next time.
#pragma once

#include "data/outcome.h"
#include "platform/dc.h"
#include "platform/window_handle.h"

struct view_context;

struct MT_region {
    int start = 0;  // first data point (dimension 1)
    int end = 0;    // last data point
};

int is_MT_mode();
// The command MT: leaves the other sub-routines and enters MT; the bands of earlier regions are
// shown at once.
outcome enter_MT(HWND window);
void leave_MT(HWND window);

// Inverts one band per region on `dc`, or on a window device context when dc is null. Drawing
// twice removes the bands.
void draw_MT_regions(const view_context& view, HWND window, DC* dc);

// Appends the current zoom region; 1, or 0 when there was no room.
int add_MT_region();
void free_MT_regions();
int MT_region_count();

// No regions, not in MT.
void reset_MT_state();
