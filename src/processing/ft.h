// Fourier transforms of the current data set: complex (along dimension 1 to 4), real,
// sequential, inverse and Hilbert, and the two wrappers through which every complex transform of
// the program reaches the FFT layer. The walkers over the rows and lines of the data set that the
// transforms use are in processing/data_walk.h.
#pragma once

#include <cstdint>
#include <functional>
#include <span>

#include "data/memory.h"
#include "data/outcome.h"
#include "data/sub_words.h"
#include "platform/window_handle.h"
#include "processing/data_walk.h"
#include "processing/state.h"

// Forward transform of one vector in place: the first point becomes the mean of the first and the
// last point, then the transform; with exchange_halves the two halves swap places so that the
// zero frequency moves from point 0 to point n/2. 1 done; 0 after "Forward FT routine failed".
int forward_fft(int32_t n, fcomplex* v, int32_t exchange_halves);
// forward_fft on complex doubles.
int forward_fft_d(int32_t n, dcomplex* v, int32_t exchange_halves);
// Inverse of forward_fft's transform and halves exchange (the first-point step is not undone):
// the halves swap back, then the inverse transform (scaled by 1/n). 1 done, 0 after a message.
int inverse_fft(int32_t n, fcomplex* v);
// Rebuilds the time signal of the real part of a spectrum: imaginary parts cleared, inverse
// transform, and the second half set to the mean of the (at most 256) points just below it.
long hilbert_ift(fcomplex* v, long n);

// Complex transform of every vector along dimension 1 (zero-filled to a power of two first) or
// along dimension 2, 3 or 4 (which must be a power of two). They mark that dimension complex,
// frequency domain, phases 0, and the data modified. Done, or why nothing changed.
outcome complex_ft_1D(int exchange_halves);
outcome complex_ft_2D(int exchange_halves);
outcome complex_ft_3D(int exchange_halves);
outcome complex_ft_4D(int exchange_halves);

// Done when a transform that sums m points into each result point keeps every point of the data
// set a finite float; else refused or failed with the warning, nothing changed. Every transform
// checks this before it changes a point.
outcome transform_stays_finite(long m);
// run_transform's check of the set before a transform: refused, with the count of the points that
// are not finite numbers, when there are any. Its scan also finds the largest component, which the
// transform's first transform_stays_finite then takes as it stands, until forget_checked_set: what
// changes points between the two (a rotation) forgets it first.
[[nodiscard]] outcome check_set_before_transform(const char* command);
void forget_checked_set();
// transform_stays_finite for a transform along dimension 1 at the length it runs at (the count
// brought up to a power of two), made before the steps that change points ahead of it (the
// rotation of a delay, the zero fill), so that a set refused stays as it was. The largest component
// is kept for the transform's own check.
outcome dimension_1_stays_finite();

// Whole-data-set transforms along dimension 1; done, or the failure (shown).
outcome do_inverse_ft();
outcome do_hilbert_ft();
outcome do_sequential_ft();
outcome do_real_ft();

// Scratch vector of the convolution-filter commands: allocated zeroed with n points (an older one
// released first); 1, or 0 after "Temporary memory allocation failure in FT module".
// (ft_temp, processing state: processing/state.h)
int alloc_ft_temp(long n);
void free_ft_temp();

// The one road of every transform word (FT in each of its forms, CT, BT, RT, IT, HT, realft): the
// data set must be there and hold finite numbers only, then `transform` runs under the wait
// cursor. Its own ending is the command's: a transform that did not run, after a warning saying
// why, fails. When done the window is redrawn.
outcome run_transform(HWND window, const char* command, const std::function<outcome()>& transform);

// Command handlers: FT/FourierTransform, CT, BT, RT, IT and HT.
outcome ft_command(HWND window, const char* word);
// FT's sub-words, which FT dispatches from.
std::span<const sub_word> ft_sub_words();
outcome ct_command(HWND window, const char* word);
outcome bt_command(HWND window, const char* word);
outcome rt_command(HWND window, const char* word);
outcome it_command(HWND window, const char* word);
outcome ht_command(HWND window, const char* word);
