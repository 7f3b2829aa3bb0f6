// X0 to X9: the data set cut to the part of the current vector that a stored zoom region covers.
#pragma once

#include "platform/window_handle.h"

// The current vector's points between the edges of stored region n (data/zoom_store.h) become a
// data set of one slice: its sweep width the region's width (when dimension 1 is a spectrum), its
// offset the region's centre, shown as real parts over the whole new vector. An edge beyond the
// data is taken at the data's end and the edges are taken in either order; a region wholly beyond
// the data is refused with a warning. data_modified stays as it was. 1 done, 0 refused or failed
// (nothing changed).
int extract_zoom_region(int n);

// Xn as the command table runs it, n being the entry's digit.
int extract_zoom_region_action(HWND window, const char* word, int n);
