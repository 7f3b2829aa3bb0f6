// An integer sine table with millidegree arguments, used where phases are stepped in whole
// numbers (the shimming simulator and the phase code).
#pragma once

#include <cstdint>

// Entry i is sin(i x 0.1 degree) x 1,000,000, truncated, for i from 0 to 1799. The step is the
// single-precision pi divided by 1800, so entry 900 is 999999.
constexpr int SINE_TABLE_SIZE = 1800;
extern int32_t sine_table[SINE_TABLE_SIZE];

// Fills sine_table. It is filled at program start as well, so the lookups work before this runs.
void init_sine_table();
// sin(angle) x 1,000,000 for an angle in millidegrees, interpolated between table entries.
int32_t isin_mdeg(int32_t angle);
int32_t icos_mdeg(int32_t angle);
