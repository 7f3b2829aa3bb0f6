// The text of the interpolated peak listing (PP): a title, a column line and one row per peak of
// the current 1D slice with its point (1-based), height, relative height, Hz and ppm. Heights of a
// million and more are given in thousands ("K"), of a thousand million and more in millions ("M").
// Rows are tab-separated with UseTabs on, else in fixed columns.
#pragma once

#include <string>

// The title ("Non-Interpolated ..." while peak interpolation is off) and the column line.
std::string PP_list_header();
// One row: line k, point q (0-based), height h, relative height, Hz and ppm.
std::string peak_listing_row(int k, long q, float h, float relative, float hz, float ppm);
// The header and the rows of the peaks of points first..last of the current slice (both ends
// included): a peak rises above `threshold` and is the largest magnitude of a run that never falls
// more than `separation` below the run's maximum. Only the first `rows` peaks are listed; lines
// are numbered from 1 as they are found.
std::string peak_listing_text(long first, long last, float threshold, float separation, int rows);
