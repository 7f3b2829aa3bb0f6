// The largest magnitude of a real or imaginary part in one row, the scan under largest_component
// and the range check of the forward transform.
#pragma once

#include "data/memory.h"

// The largest magnitude of a real or imaginary part of the n points of `row`; NaNs are passed
// over. With negate_odd, the points of odd index are negated in the same pass (a second call
// turns them back exactly).
float largest_in_row(fcomplex* row, long n, bool negate_odd);
