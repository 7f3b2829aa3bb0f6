// Maximum entropy (ME, mem, burg): every vector becomes its all-pole spectrum, or one of the steps
// on the way there: the autocorrelation R(d) = (1/n) sum conj(x(k)) x(k - d), its power spectrum,
// the prediction-error signal or the prediction coefficients. The coefficients a(1..p) solve the
// Hermitian Toeplitz system sum_j T(i, j) a(j) = -R(i) by a Levinson recursion (toeplz); the
// spectrum is the prediction-error power over |1 + sum a(k) e^(i k w)|^2.
//
// The lag-p autocorrelation must exist, so at most n - 1 coefficients are solved for n points;
// p = 0 is the flat spectrum of the filter A = 1.
#pragma once

#include <cstddef>

#include "data/memory.h"
#include "data/outcome.h"
#include "platform/window_handle.h"

enum burg_mode : int {
    BURG_POWER = 0,
    BURG_AUTOCORRELATION = 1,
    BURG_TEST = 2,
    BURG_COEFFICIENTS = 3,
    BURG_COMPLEX = 4,
    BURG_AUTOCORRELATION_POWER = 5,
};

// One ME command: its window, coefficient count and mode.
class BurgSpectrum {
   public:
    BurgSpectrum() { burg_setup(); }
    // No window, no coefficients, the Complex mode.
    void burg_setup();
    // Reads the command's words and transforms the data set: done, replied with the usage, or why not.
    outcome do_burg_mem(HWND main_window);
    // burg_vector on every vector of the arrayed level; done when all were, else the first failure
    // (the coefficients file, or no work memory: then nothing was changed).
    outcome burg_all_vectors();

    HWND window = nullptr;
    // The command word as typed, which names the command in a refusal.
    const char* command = "ME";
    int coefficients = 0;
    int mode = BURG_COMPLEX;
};

// The ME command as the interpreter runs it: wait cursor, do_burg_mem, a redraw; its result.
outcome burg_command(HWND window, const char* word);

// Replaces the n points of x by the result of `mode` with p coefficients. 1 done, 0 failed (no
// work memory, or the coefficients file could not be written), x then untouched.
int burg_vector(fcomplex* x, long n, int p, int mode);

// The prediction coefficients a(1..p) (one-based, a[0] unused) from the autocorrelation R(0..p)
// (zero-based). 1 when solved; 0 when the recursion stopped early, `failure` then naming the
// message (null for p = 1, which stops without one); the coefficients not reached stay 0.
// `work` holds burg_coefficients_work(p) values, or is null and is then taken here.
int burg_coefficients(const dcomplex* R, int p, dcomplex* a, const char** failure, dcomplex* work = nullptr);
size_t burg_coefficients_work(int p);

// The Levinson recursion for the general Toeplitz system sum_j r(N + i - j) x(j) = y(i),
// i = 1..N (N = p; r one-based over 1..2N-1, x and y over 1..N). `work` holds toeplz_work(p)
// values, or is null and is then taken here. 1 solved; 0 with *failure the reason: a singular principal
// minor ("toeplz-1/2/3 singular principal minor"), or p = 1 (no message; x(1) is solved).
// The unknowns solved before a failure stand; the others are left as they were.
int toeplz(const dcomplex* r, dcomplex* x, const dcomplex* y, int p, const char** failure,
           dcomplex* work = nullptr);
size_t toeplz_work(int p);
