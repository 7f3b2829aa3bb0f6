// An integer sine table with millidegree arguments, used where phases are stepped in whole
// numbers (the shimming simulator and the phase code).
#pragma once

#include <cstdint>

#include "data/state.h"  // sine_table, worked out when the program is built

// sin(angle) x 1,000,000 for an angle in millidegrees, interpolated between table entries.
int32_t isin_mdeg(int32_t angle);
int32_t icos_mdeg(int32_t angle);
