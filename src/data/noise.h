// Noise measures of a vector's real parts, used by the display's range scan, the baseline finders,
// automatic phasing and peak picking.
#pragma once

#include "data/memory.h"

// Sample standard deviation of the real parts of points first..last (inclusive; the ends may come
// in either order), summed in double precision; -1 when the range holds fewer than 8 points.
double std_dev(const fcomplex* v, long first, long last);

// The noise level of n points: up to 64 (as few as 4) segments of at least 16 points each, and the
// smallest non-zero standard deviation among them, so that one quiet stretch of signal-free
// baseline sets the level; noise-free stretches (zero filling) are passed over. With 64 points or
// fewer, std_dev over all of them. 0 when every segment is noise-free.
float noise_rms(const fcomplex* v, long n);
