// Registering (R0-R9): the slices of a 2D data set shifted by whole points so that the largest
// real value inside stored zoom region n sits on the point it has in the reference slice. At
// arrayed level 1 the slices in memory are moved; at level 0 File A is read slice by slice into
// File C, which then becomes File A.
#pragma once

#include "data/memory.h"
#include "data/outcome.h"
#include "platform/window_handle.h"

// The points of stored zoom region n (its ppm edges, Hz when the spectrometer frequency of
// dimension 1 is not above 0), truncated, put in order and held within 0 .. N-1.
struct register_range {
    long lo = 0;
    long hi = 0;
};
register_range register_region(int n);

// The first point of v[lo..hi] whose real part is the largest there.
long register_peak(const fcomplex* v, const register_range& range);

// R0-R9 (`region` the character '0'..'9'): done, or how it failed after its message.
outcome do_register(HWND window, char region);
