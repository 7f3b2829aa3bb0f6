// Small numeric helpers of the unit conversions and the drawing code: conversions to points and
// pixels that stay defined whatever the data hold (an infinite scale, a NaN point, a value beyond
// the int range).
#pragma once

#include <cmath>

// x truncated toward zero, held within +-2^30 (far outside any drawing), NaN as 0.
inline int trunc_to_int(double x) {
    constexpr double LIMIT = 1073741824.0;
    if (std::isnan(x)) return 0;
    if (x >= LIMIT) return static_cast<int>(LIMIT);
    if (x <= -LIMIT) return -static_cast<int>(LIMIT);
    return static_cast<int>(x);
}
