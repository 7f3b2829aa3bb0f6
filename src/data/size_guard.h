// How large a data set may be. Counts come from files, and a file may lie: before anything is
// allocated for a data set its size is checked against half of the machine's physical memory (the
// rest is for the program, the undo copy and the other programs), and counts whose product cannot
// even be formed are refused alike.
#pragma once

#include <cstdint>

#include "data/outcome.h"

// The most bytes one data set may take: half of the physical memory unless a test set another.
int64_t data_set_limit();
// Test seam: the limit in bytes (0: half of the physical memory again).
void set_data_set_limit(int64_t bytes);

// The bytes of `copies` tables of points[0] x points[1] x points[2] x points[3] complex points, or
// -1 when a count is negative or the product does not fit 64 bits.
int64_t data_set_bytes(const int32_t points[4], int copies);

// True when such a data set fits the limit. Otherwise a warning "Data set too large: ..." that
// names the counts and the need, followed by `closing` ("File not read.", "Import refused."), and
// false.
outcome data_set_fits(const int32_t points[4], int copies, const char* closing);

// Points a file lacks read as zero only while they are few: a header that claims far more points
// than its file holds (more missing than held, and over a million) is cut to what the file holds,
// so a small file never grows into gigabytes of zeros.
constexpr int64_t FEW_MISSING_POINTS = int64_t{1} << 20;
constexpr bool far_fewer(int64_t held, int64_t declared) {
    return declared - held > (held > FEW_MISSING_POINTS ? held : FEW_MISSING_POINTS);
}
