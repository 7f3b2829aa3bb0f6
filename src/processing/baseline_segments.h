// The segment model of the baseline fits and the fits made through it, shared by the Fit Baseline
// sub-routine (FB) and the unattended FX: a vector is cut into segments of equal width, the quiet
// ones are selected as baseline, and a baseline is taken out through the selected segments as a
// polynomial, a segment-by-segment "fudge" or a linear spline. Only real parts are read and
// changed (the polynomial and the fudge leave imaginary parts alone).
#pragma once

#include <cstdint>

#include "data/memory.h"
#include "data/outcome.h"
#include "processing/state.h"

// A segment (baseline_segment), the noise multiple RM (3 at start) and BASELINE_COEFFICIENTS are
// processing state (processing/state.h).

// Doublings of the noise factor tried before the automatic selection gives up: a factor of 0 or
// less, or a set whose quiet segments are too few, would otherwise double for ever.
constexpr int MAX_FACTOR_DOUBLINGS = 64;

// The automatic segment width for `count` points: the count split into 64 parts, halving the
// parts until each is at least 9 points wide; 0 when the count is below 64.
int automatic_segment_width(long count);

// Mean real part of points first..last, the range cut to the vector; 0 when nothing is left.
float real_mean(const fcomplex* v, long n, long first, long last);

// The noise of the windows j*width .. j*width+width-1 (j = 0 .. windows-1) that lie inside the
// vector into noises[j] (0 for those that do not); the smallest noise above 0, or 0 when none is.
float window_noises(const fcomplex* v, long count, int width, int windows, float* noises);

// Noise and mean of every segment over its own first..last (a template's segments).
void measure_segments(const fcomplex* v, long count, baseline_segment* segments, int segment_count);

// How the automatic selection judges a segment quiet: its noise below factor x smallest noise
// (strictly), or every point of it passing the baseline-point test (quick_baseline.h) with the
// segment's width as window, the vector's noise level and ten times the factor.
enum segment_test { BY_SEGMENT_NOISE = 0, BY_FLAT_POINTS = 1 };

// Lays out `segment_count` contiguous segments of `width` points with the window noises and
// their means, and selects the quiet ones by `test`, doubling the factor until at least 5 are
// selected. The number selected, with the factor that selected them in *kept_factor; 0 when
// MAX_FACTOR_DOUBLINGS doublings select fewer than 5.
int select_quiet_segments(const fcomplex* v, long count, baseline_segment* segments, int segment_count,
                          int width, const float* noises, float smallest, float factor, float* kept_factor,
                          segment_test test = BY_SEGMENT_NOISE);

// The polynomial at point i, with powers formed in single precision.
float baseline_polynomial_at(const float* c, long i);

// Least-squares polynomial through the means of the selected segments, each at its centre plus
// half a point: 6 coefficients, or one fewer than the selected segments when they are fewer than
// 6. The coefficients found go into c (the rest 0); done, or failed with the box that told it when
// there are too few segments or the fit fails (every coefficient 0).
outcome fit_segment_polynomial(const baseline_segment* segments, int segment_count, float* c);

// Sum over the selected segments of |mean - polynomial at the segment's fit position|.
float segment_polynomial_misfit(const baseline_segment* segments, int segment_count, const float* c);

// The largest mean by magnitude, with its sign, among the selected segments (0 when none).
float largest_selected_mean(const baseline_segment* segments, int segment_count);

// Subtracts the polynomial from the real part of every point.
void subtract_baseline_polynomial(fcomplex* v, long n, const float* c);

// Flattens the vector segment by segment: each selected segment loses the line between the
// means of its two ends, gaps between selected segments lose the line between the levels at
// their ends, later unselected segments lose the last right-hand level. The averaging windows
// are kept inside the vector. Points after the last segment stay as they are.
void fudge_baseline(fcomplex* v, long n, const baseline_segment* segments, int segment_count);

// Straight-line corrections between the averaged ends of the stretches that the selected
// segments close (bc_line_ends), then from the last one to the end of the vector.
void linear_spline_baseline(fcomplex* v, long n, const baseline_segment* segments, int segment_count);
