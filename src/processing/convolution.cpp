/*
 * Convolves or deconvolves a real signal by multiplying or dividing spectra, with a test that
 * prints the result beside a direct sum. convlv checks its input, wraps the response in place,
 * gets both spectra from one two_real_fft call, combines them frequency by frequency in answer and
 * transforms that back. Arrays are one-based, so frequency k sits in elements 2k + 1 and 2k + 2.
 */
#include "processing/convolution.h"

#include <complex>
#include <vector>

#include "data/memory.h"
#include "data/services.h"
#include "processing/fft_core.h"

void two_real_fft(const float* data1, const float* data2, float* fft1, float* fft2, long n) {
    for (long j = 1; j <= n; ++j) {
        fft1[2 * j - 1] = data1[j];
        fft1[2 * j] = data2[j];
    }
    complex_fft_core_f(fft1, n, 1);
    using cd = std::complex<double>;
    auto at = [fft1](long k) { return cd(fft1[2 * k + 1], fft1[2 * k + 2]); };
    auto put = [](float* f, long k, cd v) {
        f[2 * k + 1] = float(v.real());
        f[2 * k + 2] = float(v.imag());
    };
    // Frequency 0 is its own partner, so it is split outside the loop: its real part belongs to
    // data1 and its imaginary part to data2. It is read before fft1, which still holds the
    // combined spectrum, is overwritten.
    const cd c0 = at(0);
    put(fft2, 0, cd(c0.imag(), 0.0));
    put(fft1, 0, cd(c0.real(), 0.0));
    // Each pair k, n - k is read before either is written.
    for (long k = 1; k <= n / 2; ++k) {
        const long j = n - k;
        const cd ck = at(k), cj = std::conj(at(j));
        // Both inputs are real, so the combined spectrum C has C[k] = F1[k] + i F2[k] and conj(C[n
        // - k]) = F1[k] - i F2[k]. Half the sum leaves F1, and -i/2 times the difference leaves
        // F2.
        const cd f1 = (ck + cj) * 0.5;
        const cd f2 = (ck - cj) * cd(0.0, -0.5);
        put(fft1, k, f1);
        put(fft1, j, std::conj(f1));
        put(fft2, k, f2);
        put(fft2, j, std::conj(f2));
    }
}

namespace {

bool power_of_two_count(long n) {
    return n >= 2 && (n & (n - 1)) == 0;
}

}  // namespace

int convlv(const float* data, long n, float* response, long m, int direction, float* answer) {
    if (!data || !response || !answer || !power_of_two_count(n) || m < 1 || m % 2 == 0 || m > n) {
        warning_box("Data must be a power of 2 and the response odd and no longer in convlv");
        return 0;
    }
    if (direction != 1 && direction != -1) {
        warning_box("No meaning for isign in convlv");
        return 0;
    }
    float* work = static_cast<float*>(alloc_mem(sizeof(float) * size_t(2 * n + 1)));
    if (!work) return 0;
    const long half = (m - 1) / 2;
    // With n = 16 and m = 9, elements 9, 8, 7, 6 go to 16, 15, 14, 13. Working down from the end
    // reads each element before it can be overwritten when m is close to n.
    for (long i = 1; i <= half; ++i) response[n + 1 - i] = response[m + 1 - i];
    for (long i = (m + 3) / 2; i <= n - half; ++i) response[i] = 0.0f;
    two_real_fft(data, response, work, answer, n);
    const double h = double(n / 2);
    bool warned = false;
    for (long i = 2; i <= n + 2; i += 2) {
        const std::complex<double> d(work[i - 1], work[i]), r(answer[i - 1], answer[i]);
        std::complex<double> result;
        if (direction == 1) {
            result = d * r / h;
        } else {
            // Dividing by r is done as conj(r) / |r|^2, so a zero response shows up as a zero
            // power.
            const double power = std::norm(r);
            if (power == 0.0) {
                // Nothing of the signal passed at this frequency: nothing to restore.
                if (!warned) warning_box("Deconvolving at response zero in convlv");
                warned = true;
                result = 0.0;
            } else {
                result = d * std::conj(r) / power / h;
            }
        }
        answer[i - 1] = float(result.real());
        answer[i] = float(result.imag());
    }
    // The spectrum of a real signal is real at frequencies 0 and n/2, so the value at n/2 travels
    // in the unused imaginary slot of frequency 0, and answer[1..n] holds all the inverse needs.
    answer[2] = answer[n + 1];
    real_fft_core_f(answer, n, -1);
    free_mem(work);
    return 1;
}

int convlv_selftest(std::FILE* out) {
    constexpr long N = 16, M = 9;
    std::vector<float> data(N + 1, 0.0f), response(N + 1, 0.0f), copy(N + 1, 0.0f), answer(2 * N + 1, 0.0f);
    for (long i = 6; i <= 10; ++i) data[size_t(i)] = 1.0f;
    // convlv rearranges the response it is given, so it gets the copy and the direct sum reads the
    // original. With M = 9, elements 3 to 5 are times 2 to 4 and element 6 is time -4.
    for (long i = 3; i <= 6; ++i) response[size_t(i)] = copy[size_t(i)] = 1.0f;
    convlv(data.data(), N, copy.data(), M, 1, answer.data());
    // Point x of the circular signal, one-based.
    auto wrapped = [&](long x) { return data[size_t((((x - 1) % N) + N) % N + 1)]; };
    std::fprintf(out, "%3s %14s %13s\n", "i", "CONVLV", "Expected");
    for (long i = 1; i <= N; ++i) {
        double expected = double(data[size_t(i)]) * response[1];
        for (long j = 1; j <= (M - 1) / 2; ++j)
            expected += double(wrapped(i - j)) * response[size_t(j + 1)] +
                        double(wrapped(i + j)) * response[size_t(M + 1 - j)];
        std::fprintf(out, "%3ld %15.6f %12.6f\n", i, double(answer[size_t(i)]), expected);
    }
    return 0;
}

int convlv_selftest() {
    return convlv_selftest(stdout);
}
