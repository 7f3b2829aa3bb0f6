// PE (PhaseExpanded): interactive phasing on two chosen regions of the current vector, each shown
// expanded to the whole window. The left button turns the zero-order phase (region 1 shown), the
// right one the first-order phase (region 2 shown), about a pivot at the largest point of region
// 1. Leaving PE applies the phase found to the whole data set through the phase correction.
#pragma once

#include "data/memory.h"
#include "data/outcome.h"
#include "platform/window_handle.h"
#include "processing/phase.h"

// The two regions (first and last point of dimension 1). The zoom sub-routine's keys 1 and 2 set
// them from the zoom region; both start as (0, 0), not chosen: PE then takes 30-40 % and 70-80 %
// of the points without a word, while a region chosen that does not fit the vector falls back to
// those with a warning. n is 1 or 2; other values are ignored (the getter gives 0).
void set_PE_region(int n, int first, int last);
int get_PE_region(int n, int* first, int* last);

// Copies the two regions of the current vector: an end outside 0..N or an empty region falls back
// to 30-40 % (region 1) or 70-80 % (region 2) of the vector with a warning; a region stored right
// to left is read left to right. Done; failed without data, when a region stays empty (vectors of
// a few points) or when a copy cannot be allocated (with its message).
outcome make_PE_data();

// Enters PE (leaving every other sub-routine first): done, or why PE does not start.
outcome enter_PE(HWND window);
// Applies the phase found to the data set (only the current vector while Shift is held), adds it
// to the header totals about point 0, logs the totals and puts the view back. Nothing when PE is
// not active.
void exit_PE(HWND window);
// PE/PhaseExpanded: enter_PE's result.
outcome pe_command(HWND window, const char* word);

// Turns both copies: with the left button held by a degrees of zero-order phase, else with the
// right button held by b degrees of first-order phase about the pivot (over the whole vector's
// points). Adds what was turned to the increments.
void rotate_PE_regions(double a, double b);

// The phase found since PE was entered (A and B about the pivot; C is 0), the pivot, the region
// on the screen (1 or 2) and a region's copy (its points, 0 when there is none).
phase_triple get_PE_increment();
long get_PE_pivot();
int get_PE_shown_region();
int get_PE_copy(int n, const fcomplex** data);

// What PE asks of the window it runs in: `entered` when it begins (the cross cursor, the layout
// worked out again), `left` when it ends (the cursor put back, the layout worked out again). The
// program installs them at start-up; while none are installed PE changes no window.
void install_PE_window_hooks(const PH_window_hooks& hooks);

// One paint of PE, apart from the device work: applies the pending mouse change (the button's
// region turns), makes the region shown the zoom region of the zoom-region layout, and gives that
// region's real parts as a polyline. update_PE_view returns the region shown, 0 when PE has
// nothing to draw.
int update_PE_view();
struct PE_frame {
    int draw_width = 0;
    int draw_height = 0;
    int base = 0;     // y of the zero line: plot height less the DC offset in pixels
    float range = 0;  // the display range (get_display_range)
    float vscale = 1;
};
// Fills x, y (room for capacity points) with the region shown; returns the points written.
int PE_trace_polyline(const PE_frame& frame, int* x, int* y, int capacity);

// Leaves no PE session: the copies freed, the regions and the mode's settings back at start.
void reset_PE_state();
