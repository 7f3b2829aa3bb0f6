// Peak positions and heights between data points: the parabola through the real parts of a point
// and its two neighbours gives a fractional position (its vertex, when that is the point's own peak
// within half a point; else the point itself), its frequency and the height there, also as a
// percentage of the display range. The read-outs, the referencing of dimension 1
// and the peak picking call it.
#pragma once

// Along dimension 1 of the current slice. Point a below 1 (above N - 2) gives point 0 (N - 1)
// itself with its height; otherwise the interpolated position. `hz` gets its frequency in
// dimension 1, `height` the interpolated real value and `percent` that height in percent of
// data_max - data_min. Without a current slice the result is 0 and nothing is written.
float point_interpolation(long a, float* hz, float* height, float* percent);

// Along dimension 1 of slice s: 0 with nothing written unless s is a slice and 1 <= a <= N - 2.
// The percent is of the range over the slices when there is more than one. The current slice is
// the same afterwards.
float point_interpolation_1D(long a, long s, float* hz, float* height, float* percent);

// Along dimension 2, through point a of slices b - 1, b and b + 1: the position in slices, with
// its frequency in dimension 2. 0 with nothing written unless 1 <= b <= N2 - 2 and a is a point.
// The current slice is the same afterwards.
float point_interpolation_2D(long a, long b, float* hz, float* height, float* percent);
