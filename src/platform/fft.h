// In-place complex FFT of a power-of-two number of points, over FFTW with plans kept for the run:
// each size is served at once by a quick plan, which the planner's best effort, made on a planner
// thread, replaces when it is ready (results may then differ in the last bits).
//
// Direction -1 is the forward transform X[k] = sum_j x[j] exp(-2 pi i j k / n), not scaled;
// direction +1 is the inverse, scaled by 1/n, so an inverse undoes a forward. The output is in
// natural order: point 0 holds the zero frequency, the upper half the negative frequencies.
// Each entry returns 1 when done and 0 when it cannot transform (null data, a count that is not a
// power of two, a direction other than -1 or +1, no plan, FFTW not loadable); the data are then left as
// they were.
// A count of 1 is the trivial transform.
#pragma once

#include <complex>
#include <cstdint>

// Single precision: the transform every processing command uses.
int16_t float_fft_4_2(std::complex<float>* data, int32_t n, int16_t direction);
// float_fft_4_2 on `count` vectors of n points lying one after another (vector i at data + i n),
// handed to FFTW as one batch.
int16_t float_fft_rows(std::complex<float>* data, int32_t n, int32_t count, int16_t direction);
// float_fft_rows out of place: the transforms of the vectors of `in` into those of `out`, which
// must not overlap `in`; `in` is left as it was. Many of FFTW's in-place plans copy each vector
// into a buffer and back; from one array into another they need not.
int16_t float_fft_rows_into(const std::complex<float>* in, std::complex<float>* out, int32_t n, int32_t count,
                            int16_t direction);
// Double precision counterpart.
int16_t fft_4_2(std::complex<double>* data, int32_t n, int16_t direction);
// The entry of the power spectra; the same transform as float_fft_4_2.
int16_t fftrad2(std::complex<float>* data, int32_t n, int16_t direction);
// The double-precision transform for any count of at least 1, not only powers of two (the same
// directions and scaling), for the few results defined on whatever number of points the data have.
int16_t fft_any_length(std::complex<double>* data, int32_t n, int16_t direction);

// Whether FFTW's single-precision library, the one the processing commands use, can be opened
// (it is opened at the first call and kept for the run).
bool fft_library_available();

// Waits until the plans that the planner thread is improving are ready: for benchmarks that time
// the run's final plans, and before any code calls FFTW's planner itself (it serves one caller at
// a time). The planner must not be held (below).
void fft_wait_for_best_plans();

// On: a new size gets its quick plan only, and no best effort is planned for it (a batch run
// plans only the transforms it does). Off at start-up and after reset_platform_state.
void fft_plan_quick_only(bool only);

// Held (on), the planner thread starts no measuring: the program's message loop holds it while
// the program works on the user's input, and lets it go when it waits for input again. Measuring
// begins only after the program has waited a little while, and one measurement already begun
// runs to its time bound. Off at start-up.
void fft_hold_planner(bool held);

// The sizes whose best effort is still to be planned.
int fft_best_plans_waiting();

// Drops every plan kept and what the planner learnt (for tests and benchmarks; no transform may
// be running); the next transform plans again.
void fft_forget_plans();
