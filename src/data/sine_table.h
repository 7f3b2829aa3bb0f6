// An integer sine table with millidegree arguments, used where phases are stepped in whole
// numbers (the shimming simulator and the phase code).
#pragma once

#include <cstdint>

#include "data/state.h"  // sine_table

// Fills sine_table. It is filled at program start as well, so the lookups work before this runs.
void init_sine_table();
// sin(angle) x 1,000,000 for an angle in millidegrees, interpolated between table entries.
int32_t isin_mdeg(int32_t angle);
int32_t icos_mdeg(int32_t angle);
