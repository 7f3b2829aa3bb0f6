// View Slices (command VW): a sub-routine for paging through the slices of a 2D, 3D or 4D data
// set one at a time with single keys, at a fixed vertical scale so that the slices compare.
// Entering leaves the other sub-routines, puts up the VW menu and the title "View Slices"; Return
// leaves it and puts back the menu, the title and the scale setting found at entry.
#pragma once

#include "data/outcome.h"
#include "platform/window_handle.h"

// Enters; refused with "Not a 2D file", failed with "Error in reading first slice.".
outcome view_slices_command(HWND window);
int is_view_slices_active();
// Clears the flag and nothing else (leaving every sub-routine at once).
void clear_view_slices();
// Return: leaves with the menu, title and fixed-scale setting put back; redraws.
void exit_view_slices(HWND window);

// One slice forward or back; a beep at the last or the first slice.
void view_next_slice(HWND window);
void view_previous_slice(HWND window);
void set_view_slice_number(int n);
int get_view_slice_number();

// A typed key while View Slices is on: 1 when it is one of the sub-routine's keys, 0 for another
// (which the window swallows and a macro line stops at).
int view_slices_key(HWND window, int key);
