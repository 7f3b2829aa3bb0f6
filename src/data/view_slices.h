// View Slices (command VW): a sub-routine for paging through the slices of a 2D, 3D or 4D data
// set one at a time with single keys, at a fixed vertical scale so that the slices compare.
// Entering leaves the other sub-routines, puts up the VW menu and the title "View Slices"; Return
// leaves it and puts back the menu, the title and the scale setting found at entry.
#pragma once

#include "data/key_outcome.h"
#include "data/outcome.h"
#include "platform/window_handle.h"

// Enters; refused with "Not a 2D file", failed with "Error in reading first slice.".
outcome view_slices_command(HWND window);
int is_view_slices_active();
// Clears the flag and nothing else (leaving every sub-routine at once).
void clear_view_slices();
// Return: leaves with the menu, title and fixed-scale setting put back; redraws.
void exit_view_slices(HWND window);

void set_view_slice_number(int n);
int get_view_slice_number();

// A typed key while View Slices is on: B, E, I/N, D/R, Z and the plane and cube steps [ ] { }
// act (N at the last slice and D at the first are refused, as is Z outside Complex Arrayed mode;
// a slice that cannot be read fails and the one shown stays); any other key is none of its own.
key_outcome view_slices_key(HWND window, int key);
