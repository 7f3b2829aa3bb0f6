// Convolution and deconvolution of a real signal with a real response through FFTs, in single
// precision on one-based arrays (element 0 is not part of the data; complex values interleaved).
#pragma once

#include <cstdio>

// Transforms of the n reals data1[1..n] and data2[1..n] by one complex FFT: fft1[1..2n] and
// fft2[1..2n] receive all n frequencies of each (the sign of complex_fft_core_f with +1).
void two_real_fft(const float* data1, const float* data2, float* fft1, float* fft2, long n);

// Convolves (direction +1) or deconvolves (-1) data[1..n], n a power of two, with the response
// response[1..m] (m odd, m <= n; zero time in response[1], positive times next, negative times at
// the end) in an array of n + 1 floats, rearranged in place to the wrapped layout; answer[1..2n] receives the
// result in answer[1..n]. 1 done; 0 after a warning for lengths or a direction it cannot take (answer
// untouched). A deconvolution at a frequency where the response is zero warns and takes that frequency as 0.
int convlv(const float* data, long n, float* response, long m, int direction, float* answer);

// Convolves a box of 16 points with a box response and writes the result beside the directly
// summed circular convolution ("i", "CONVLV", "Expected"), to standard output unless told. 0.
int convlv_selftest();
int convlv_selftest(std::FILE* out);
