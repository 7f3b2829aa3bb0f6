#include "processing/fft_core.h"

#include <strings.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <complex>
#include <cstdio>
#include <numbers>

#include "data/command_args.h"
#include "data/dataset.h"
#include "data/numbers.h"
#include "data/services.h"
#include "data/sub_words.h"
#include "data/wait_cursor.h"
#include "platform/fft.h"
#include "processing/data_walk.h"
#include "processing/ft.h"
#include "processing/largest_in_row.h"
#include "processing/zero_fill.h"

namespace {

bool power_of_two_count(long n) {
    return n >= 1 && (n & (n - 1)) == 0;
}

int library_fft(double* values, int32_t m, int16_t direction) {
    return fft_4_2(reinterpret_cast<std::complex<double>*>(values), m, direction);
}
int library_fft(float* values, int32_t m, int16_t direction) {
    return float_fft_4_2(reinterpret_cast<std::complex<float>*>(values), m, direction);
}

// The library's forward transform has the negative exponent and its inverse the positive one,
// scaled by 1/m; undoing that scale (by a power of two) is exact.
template <typename T>
int complex_core(T* a, long m, int direction) {
    if (!a || !power_of_two_count(m) || (direction != 1 && direction != -1)) return 0;
    T* values = a + 1;
    if (!library_fft(values, int32_t(m), int16_t(direction))) return 0;
    if (direction == 1 && m > 1) {
        const T scale = T(m);
        for (long i = 0; i < 2 * m; ++i) values[i] *= scale;
    }
    return 1;
}

// Splits the transform of n reals taken as n/2 complex values into the transform of the reals
// (direction +1), or joins a packed half spectrum back into the transform of n/2 complex values
// (direction -1, before the inverse complex transform). The twiddle factor exp(i pi k / (n/2))
// comes from a recurrence in double precision.
template <typename T>
void separate_halves(T* a, long n, int direction) {
    const double c1 = 0.5;
    const double c2 = direction == 1 ? -0.5 : 0.5;
    const double theta = (direction == 1 ? 1.0 : -1.0) * std::numbers::pi / double(n >> 1);
    const double half_sine = std::sin(0.5 * theta);
    const double wpr = -2.0 * half_sine * half_sine;
    const double wpi = std::sin(theta);
    double wr = 1.0 + wpr;
    double wi = wpi;
    const long np3 = n + 3;
    for (long i = 2; i <= (n >> 2); ++i) {
        const long i1 = i + i - 1, i2 = i1 + 1, i3 = np3 - i2, i4 = i3 + 1;
        const double h1r = c1 * (double(a[i1]) + double(a[i3]));
        const double h1i = c1 * (double(a[i2]) - double(a[i4]));
        const double h2r = -c2 * (double(a[i2]) + double(a[i4]));
        const double h2i = c2 * (double(a[i1]) - double(a[i3]));
        a[i1] = T(h1r + wr * h2r - wi * h2i);
        a[i2] = T(h1i + wr * h2i + wi * h2r);
        a[i3] = T(h1r - wr * h2r + wi * h2i);
        a[i4] = T(-h1i + wr * h2i + wi * h2r);
        const double w = wr;
        wr = w * wpr - wi * wpi + wr;
        wi = wi * wpr + w * wpi + wi;
    }
    const double first = a[1];
    if (direction == 1) {
        a[1] = T(first + double(a[2]));
        a[2] = T(first - double(a[2]));
    } else {
        a[1] = T(c1 * (first + double(a[2])));
        a[2] = T(c1 * (first - double(a[2])));
    }
}

template <typename T>
int real_core(T* a, long n, int direction) {
    if (!a || !power_of_two_count(n) || n < 2 || (direction != 1 && direction != -1)) return 0;
    if (direction == 1) {
        if (!complex_core(a, n >> 1, 1)) return 0;
        separate_halves(a, n, 1);
        return 1;
    }
    separate_halves(a, n, -1);
    return complex_core(a, n >> 1, -1);
}

}  // namespace

int complex_fft_core(double* a, long m, int direction) {
    return complex_core(a, m, direction);
}
int complex_dft_core(double* a, long m, int direction) {
    if (power_of_two_count(m)) return complex_core(a, m, direction);
    if (!a || m < 1 || m > INT32_MAX || (direction != 1 && direction != -1)) return 0;
    auto* values = reinterpret_cast<std::complex<double>*>(a + 1);
    if (!fft_any_length(values, int32_t(m), int16_t(direction))) return 0;
    if (direction == 1)
        for (long i = 0; i < m; ++i) values[i] *= double(m);
    return 1;
}
int complex_fft_core_f(float* a, long m, int direction) {
    return complex_core(a, m, direction);
}
int real_fft_core(double* a, long n, int direction) {
    return real_core(a, n, direction);
}
int real_fft_core_f(float* a, long n, int direction) {
    return real_core(a, n, direction);
}

int real_ft_vector(const fcomplex* source, long n, fcomplex* target, double* work) {
    double* a = work;
    if (!a) {
        a = static_cast<double*>(alloc_mem(sizeof(double) * size_t(n + 1)));
        if (!a) return 0;
    }
    a[0] = 0;
    for (long j = 1; j <= n; ++j) a[j] = source[j - 1].real();
    const long h = n / 2;
    const int done = real_fft_core(a, n, 1);
    if (done)
        for (long k = 0; k < h; ++k) target[h - 1 - k] = fcomplex(float(a[2 * k + 1]), float(a[2 * k + 2]));
    if (!work) free_mem(a);
    return done;
}

void load_packed_reversed(const fcomplex* v, long n, double* a) {
    a[0] = 0;
    for (long k = 0; k < n; ++k) {
        a[2 * k + 1] = v[n - 1 - k].real();
        a[2 * k + 2] = v[n - 1 - k].imag();
    }
}

void store_sample_pairs(fcomplex* v, long n, const double* a) {
    for (long i = 0; i < n; ++i) v[i] = fcomplex(float(a[2 * i + 1]), float(a[2 * i + 2]));
}

namespace {

constexpr const char* REALFT_USAGE = "   Usage:  REALFT [forward / inverse]";

// The work array of n + 1 doubles, released on every way out.
struct work_array {
    explicit work_array(long count) : a(static_cast<double*>(alloc_mem(sizeof(double) * size_t(count)))) {}
    ~work_array() {
        if (a) free_mem(a);
    }
    double* a;
};

outcome realft_no_memory(int level) {
    static const char* const NO_MEMORY[] = {
        "Memory alloction failure for cvdata in real_ft", "Memory alloction failure for cvmxdata in real_ft",
        "Memory alloction failure for pwdata in real_ft", "Memory alloction failure for CV3Ddata in real_ft"};
    if (level >= LEVEL_NONE && level <= LEVEL_3D) return fail_with_box(NO_MEMORY[level]);
    return outcome::failed("realft: there is no memory for the transformed data set.", told_by::status);
}

// Every vector of n points becomes the n/2 points of its real transform.
outcome realft_forward(long n, double* work) {
    const int level = get_arrayed_level();
    if (level < LEVEL_NONE || level > LEVEL_4D)
        return fail_level("Real FT not supported in Arrayed mode level %d", level);
    const resize_result r = replace_rows(
        n / 2, LEVELS_0_TO_4, new_current::at_position,
        [&](const fcomplex* old_row, fcomplex* new_row) { real_ft_vector(old_row, n, new_row, work); });
    if (r == RESIZE_NO_MEMORY) return realft_no_memory(level);
    if (r != RESIZE_DONE)
        return outcome::failed("realft: there is no data set to transform.", told_by::status);
    headerA.points[0] = int32_t(n / 2);
    headerA.domain[0] = 1;
    return outcome::done();
}

// The current slice read as a packed half spectrum becomes the 2n samples it came from, two to a
// point; the number of points stays.
void realft_inverse(fcomplex* v, long n, double* a) {
    load_packed_reversed(v, n, a);
    real_fft_core(a, 2 * n, -1);
    const double scale = 1.0 / double(n);
    for (long j = 1; j <= 2 * n; ++j) a[j] *= scale;
    store_sample_pairs(v, n, a);
    headerA.domain[0] = 0;
}

enum realft_sub_word_code { REALFT_FORWARD, REALFT_INVERSE };

constexpr sub_word REALFT_SUB_WORDS[] = {
    {{"f", "forward"}, REALFT_FORWARD, sub_word_takes::nothing, ""},
    {{"i", "inverse"}, REALFT_INVERSE, sub_word_takes::nothing, ""},
};

}  // namespace

std::span<const sub_word> realft_sub_words() {
    return REALFT_SUB_WORDS;
}

outcome realft_command(HWND window, const char*) {
    return run_transform(window, "realft", [] {
        const long n = headerA.points[0];
        if (!is_power_of_two(int32_t(n)))
            return refuse_reply("   Data must be a power of 2 in size, do ZF first.");
        const char* word = next_command_token(ARG_SEPARATORS);
        bool forward = true;
        if (word) {
            const sub_word* s = find_sub_word(REALFT_SUB_WORDS, word);
            if (!s) return refuse_reply("%s", REALFT_USAGE);
            forward = s->code == REALFT_FORWARD;
            if (const outcome more = no_word_after("realft", *s); !more) return more;
        }
        // The forward transform sums the n points into each point of its result; the inverse
        // works in doubles and scales its sums back by 1/n.
        if (forward)
            if (const outcome finite = transform_stays_finite(n); !finite) return finite;
        // The inverse weighs the parts of each point by at most 1 + sqrt 2 as it joins the halves,
        // then sums the n points and scales the sums by 1/n: a sample may come out 3.4 times the
        // largest part of the slice (1.3 times where the points turn in step with it).
        if (!forward)
            if (const double largest = largest_in_row(show.cvNMRdata, n); largest * 4.0 > double(FLT_MAX))
                return fail_with_box(
                    formatted_text("The data are too large for the inverse real transform: their largest "
                                   "value, %g,\nwould give samples beyond the range of floats. Scale them "
                                   "down first (DIVIDE).",
                                   largest)
                        .c_str());
        // The inverse makes 2n samples of the n points of the slice.
        work_array work(forward ? n + 1 : 2 * n + 1);
        if (!work.a) return outcome::failed("realft: not enough memory for the transform.");
        if (forward) return realft_forward(n, work.a);
        realft_inverse(show.cvNMRdata, n, work.a);
        return outcome::done();
    });
}
