// Magnitude and power spectra of the data set, and the segment-averaged power spectrum of a decay.
#pragma once

#include "data/memory.h"
#include "data/outcome.h"
#include "platform/window_handle.h"

// Every point's real part becomes sqrt(s) (take_root) or s, with s = float(re re) + float(im im);
// the imaginary part stays.
void magnitude_vector(fcomplex* v, long n, int take_root);

// magnitude_vector on every vector along dimension 1 (levels 0 to 4), or on every line along
// dimension 2, 3 or 4; the latter mark the data modified. Done, or refused (reported).
outcome calc_magnitude_1D(int take_root);
outcome calc_magnitude_2D(int take_root);
outcome calc_magnitude_3D(int take_root);
outcome calc_magnitude_4D(int take_root);

// The power spectrum of the decay v of n points: real parts |F_r|^2 / n^2 with the zero frequency
// at point n/2, imaginary parts kept. Done, or failed (reported).
outcome power_spectrum_fid(fcomplex* v, long n);

// The mean over the n/m segments of m points of |F|^2 / (m w2), w2 the sum of the squared window
// values (m without a window): a new array of m floats the caller releases with free_mem, or null
// after a warning. POWSPEC takes n reals.
float* CPOWSPEC(const fcomplex* data, long n, long m, const float* window);
float* POWSPEC(const float* data, long n, long m, const float* window);

// MC and M2/PowerSpectrum/PwrSpec with their optional word 1D .. 4D.
outcome mc_command(HWND window, const char* word);
outcome m2_command(HWND window, const char* word);
