// The integral table that IL and the integral mode's T key put on the clipboard: a column line,
// then one row per integral with its number, its two ends in the unit of dimension 1's axis
// (points, Hz or ppm) and its value, scaled by REL_VALUE when a scale is set, else raw. UseTabs
// chooses tab-separated columns over fixed-width ones. Every line ends CR LF.
#pragma once

#include <string>

// The table of the list in its present order; the column line alone for an empty list.
std::string format_integral_table();
