// The largest magnitude of a real or imaginary part in one row, the scan under largest_component
// and the range check of the forward transform, which copies the points it reads.
#pragma once

#include "data/memory.h"

// The largest magnitude of a real or imaginary part of the n points of `row`, or NaN when any
// part is NaN (a range check must not pass such a row). With `copy`, the points are copied there in the same
// pass, those of odd index negated with negate_odd; `copy` may be `row` itself (the odd points negated in
// place).
float largest_in_row(const fcomplex* row, long n, fcomplex* copy = nullptr, bool negate_odd = false);

// The number of the n points of `row` of which the real or the imaginary part is not a finite
// number (NaN or infinite).
long nonfinite_in_row(const fcomplex* row, long n);
