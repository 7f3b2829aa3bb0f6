// Points that a combination would turn from finite numbers into NaN or infinities: the test a
// command makes before it carries a buffer, a second set or a computed value into the data.
#pragma once

#include <cmath>

#include "data/memory.h"
#include "data/outcome.h"

// Whether both parts of a point are finite numbers.
inline bool is_finite_point(const fcomplex& v) {
    return std::isfinite(v.real()) && std::isfinite(v.imag());
}
// Whether a combination that gives `after` for the point `before` turns a finite point into one
// that is not: what a command that carries a buffer or a second set into the data must not do.
inline bool made_nonfinite(const fcomplex& before, const fcomplex& after) {
    return is_finite_point(before) && !is_finite_point(after);
}
// Done when bad is 0; else `command` is refused in a box that counts the `bad` finite points of the
// data it would turn into NaN or infinite ones from `source` ("the AS buffer"), data unchanged.
outcome refuse_nonfinite_carried(long bad, const char* source, const char* command);
