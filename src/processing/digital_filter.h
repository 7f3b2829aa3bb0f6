// The digital low- and high-pass filters DL and DH: a symmetric FIR kernel from an ideal
// rectangular response on the vector's own frequency grid, convolved point by point with every
// vector of dimension 1.
#pragma once

#include "data/memory.h"
#include "data/outcome.h"
#include "platform/window_handle.h"

// The settings: the cutoff in Hz from the centre of the spectral window (start 0) and the order,
// the taps on each side of the centre tap (start 16).
float get_DF_cutoff();
void set_DF_cutoff(float hz);
int get_DF_order();
void set_DF_order(int order);

// The DF_Box dialog that the filters ask outside macros and links, which the shell registers at
// start: 1 for OK (settings stored), 0 for Cancel. With none registered the answer is 0.
using df_dialog_fn = int (*)(HWND window);
void set_DF_dialog(df_dialog_fn dialog);

// The cutoff in points of the centre for n points over sweep width sw.
long digital_filter_cutoff_points(float cutoff, float sw, long n);
// The kernel of 2m + 1 taps for n points (n a power of two): taps[m - i] = taps[m + i]. `response`
// is n points of scratch. m is at most n/2 - 1.
void design_digital_filter(fcomplex* response, long n, long cutoff_points, int high, float* taps, long m);
// y[i] = sum over j = -m..m of taps[m + j] x[i - j], for the points of x inside the vector;
// real and imaginary parts apart. x and y must not overlap.
void convolve_digital_filter(const fcomplex* x, long n, const float* taps, long m, fcomplex* y);

// DL (high 0) and DH (high 1) on every vector of the data set at levels 0 to 3. Done; else why
// nothing changed (another level, no data, points not a power of two, Cancel, a cutoff that would
// zero the data or change nothing, no memory).
outcome do_digital_filter(HWND window, int high);

// Command handlers: DL and DH, each with an optional cutoff in Hz that is stored and used without
// the dialog. Done when filtered (or the dialog was cancelled), else refused with the reason.
outcome dl_command(HWND window, const char* word);
outcome dh_command(HWND window, const char* word);

// Shut-down: the filter keeps no buffer between commands, so there is nothing to release and the
// answer is 0 (non-zero would say something was held).
int free_DF_buffer();
