// The in-program FFTs on one-based arrays (element 0 is not part of the data; complex values are
// interleaved, element 2k+1 the real and 2k+2 the imaginary part of value k), in double precision
// and as single-precision twins, and the real FFT of the data set (realft).
//
// complex_fft_core(a, m, direction): H_k = sum_j h_j exp(direction 2 pi i j k / m), in place, not
// scaled, m a power of two, direction +1 or -1.
// real_fft_core(a, n, +1): the non-negative frequencies of the n reals a[1..n] (same sign as the
// complex core, direction +1), packed: a[1] = F_0, a[2] = F_{n/2}, a[2k+1], a[2k+2] = F_k for
// k = 1 .. n/2 - 1. real_fft_core(a, n, -1) turns that packing back into n/2 times the n reals.
// Both return 1, or 0 (nothing changed) for a count that is not a power of two or a bad direction.
#pragma once

#include <cstdint>
#include <span>

#include "data/memory.h"
#include "data/outcome.h"
#include "data/sub_words.h"
#include "platform/window_handle.h"

int complex_fft_core(double* a, long m, int direction);
// The same transform for any m of at least 1 (complex_fft_core itself for a power of two).
int complex_dft_core(double* a, long m, int direction);
int real_fft_core(double* a, long n, int direction);
int complex_fft_core_f(float* a, long m, int direction);
int real_fft_core_f(float* a, long n, int direction);

// The real FFT of the real parts of source[0..n-1] into the n/2 points of target, in reverse
// order: target[n/2 - 1] = (F_0, F_{n/2}), target[n/2 - 1 - k] = F_k. `work` holds n + 1 doubles;
// without one it is allocated here. 1 done, 0 when no work array could be had.
int real_ft_vector(const fcomplex* source, long n, fcomplex* target, double* work);

// The inverse of real_ft_vector's packing for the n points of v: a[1..2n] := the packed half
// spectrum read from the last point to the first, and back: the 2n samples a[1..2n] stored two
// to a point, v[i] = (a[2i+1], a[2i+2]).
void load_packed_reversed(const fcomplex* v, long n, double* a);
void store_sample_pairs(fcomplex* v, long n, const double* a);

// realft [forward / inverse]: the real FFT of every vector (n points become n/2), or the inverse
// of the current slice. Done, or refused (the usage as a reply) or failed with the reason.
outcome realft_command(HWND window, const char* word);
// realft's sub-words, which realft reads after it.
std::span<const sub_word> realft_sub_words();
