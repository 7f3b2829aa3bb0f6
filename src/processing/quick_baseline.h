// The quick baseline (QB): without arguments the Fit Baseline sub-routine run unattended with a
// least-squares polynomial; with arguments a baseline built point by point (points whose
// neighbourhood is no wider than the noise allows, runs of them smoothed, gaps bridged by
// straight lines) and subtracted from the real parts, or shown instead of the data.
#pragma once

#include "data/memory.h"
#include "data/outcome.h"
#include "platform/window_handle.h"

// 1 when the real parts in a window of n points about point i span no more than
// |noise x factor|; 0 otherwise, and always when n is above N / 2.
int is_baseline_point(const fcomplex* v, long n, long i, long window, float noise, float factor);
// 1 when some point of first..last fails the point test with the segment's width as window;
// 0 when every point passes.
int is_baseline_segment(const fcomplex* v, long n, long first, long last, float noise, float factor);
// Mean real part of the `count` points from `first` that lie inside the vector (0 when none do).
float window_mean(const fcomplex* v, long n, long first, long count);

// The baseline helpers on the N-point baseline B.
// B[i] = a - (i - start) (a - b) / (end - start) for i in [start, end).
void fill_line(float* b, float a, float end_value, long start, long end);
// Three six-point smoothing passes over start..end (none for a run of fewer than six intervals).
void smooth6_run(float* b, long start, long end);
void smooth6_pass(float* b, long start, long end);

// QB without arguments: FB entered, fitted by least squares, applied and left. Done, or why not.
outcome quick_baseline_FB(HWND window);
// QB W [F [show]]: 1 done; 0 without a vector, for a window below 2 points or without memory.
int quick_baseline(long window, float factor, int show_flag);
// The command QB / BASELINE: done, or refused or failed with the reason.
outcome do_QB(HWND window, const char* word);
