/*
 * Folds negative input to positive: -5 gives 5, and -250 gives 100.
 */
#include "analysis/peak_threshold.h"

#include <cmath>

float clamp_threshold_percent(float percent) {
    const float magnitude = std::fabs(percent);
    if (!(magnitude >= 1e-7f)) return 1e-7f;  // NaN too
    return magnitude > 100.0f ? 100.0f : magnitude;
}
