#include "processing/ft.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <numbers>
#include <optional>

#include "data/dataset.h"
#include "data/numbers.h"
#include "data/services.h"
#include "data/view_range.h"
#include "platform/fft.h"
#include "platform/vector_units.h"
#include "processing/data_walk.h"
#include "processing/largest_in_row.h"
#include "processing/zero_fill.h"

fcomplex* ft_temp = nullptr;

namespace {

template <typename T>
void exchange_halves_of(T* v, long n) {
    std::swap_ranges(v, v + n / 2, v + n / 2);
}

// Dimension d now holds a complex spectrum with no phase applied.
void mark_transformed(int d) {
    const int i = d - 1;
    headerA.domain[i] = 1;
    headerA.acquisition_mode[i] = 1;
    headerA.phase_A[i] = 0;
    headerA.phase_B[i] = 0;
    data_modified = 1;
}

// fn(row) on every row up to max_level; above it, the warning with the level and its failure.
template <class Fn>
outcome on_every_row(int max_level, const char* refusal, Fn&& fn) {
    if (for_each_row(max_level, [&](fcomplex* row, const row_position&) { fn(row); }) >= 0)
        return outcome::done();
    return fail_level(refusal, get_arrayed_level());
}

const char* const NO_DATA_SET = "FT: there is no data set to transform.";

// A transform along a dimension of m points sums m values into each point: data near the top of
// the float range would come out infinite, and then NaN. Such data are refused with a warning and
// left as they are.
outcome stays_finite(double largest, long m) {
    if (largest * 2.0 * double(std::max(m, 1L)) <= double(FLT_MAX)) return outcome::done();
    // A NaN or an infinity would fill the whole row it is transformed with.
    if (!std::isfinite(largest)) return refuse_nonfinite_in_set("FT");
    return fail_with_box(
        formatted_text(
            "The data are too large to transform: their largest value, %g, times the %ld points\n"
            "would lie beyond the range of floats. Scale them down first (DIVIDE).\nFT process aborted.",
            largest, m)
            .c_str());
}

// The length a transform along dimension 1 of n points runs at: n brought up to a power of two.
long transform_length(long n) {
    if (n < 1 || n > (1L << 30) || is_power_of_two(int32_t(n))) return n;
    return next_power_of_two(int32_t(n));
}

// Brings dimension 1 to a power of two before a transform; the zero filling's failure when it fails.
outcome power_of_two_points() {
    if (is_power_of_two(headerA.points[0])) return outcome::done();
    return do_zero_fill();
}

// As power_of_two_points, also ending a running link when the zero filling fails.
outcome power_of_two_points_or_end_link() {
    const outcome filled = power_of_two_points();
    if (!filled && link_running) end_link(get_main_window());
    return filled;
}

}  // namespace

namespace {

// The largest component of the set as run_transform found it in its check of every point, before
// the transform changed any: the first range check of that transform takes it instead of reading
// the set again. Empty outside that window.
std::optional<double> checked_largest;

}  // namespace

outcome transform_stays_finite(long m) {
    const double largest = checked_largest ? *checked_largest : largest_component();
    checked_largest.reset();
    return stays_finite(largest, m);
}

outcome check_set_before_transform(const char* command) {
    checked_largest.reset();
    const double largest = largest_component();
    // NaN when a part is NaN, infinite when a part is: then the points that are not finite are
    // counted for the refusal.
    if (!std::isfinite(largest))
        if (const outcome finite = refuse_nonfinite_in_set(command); !finite) return finite;
    checked_largest = largest;
    return outcome::done();
}

void forget_checked_set() {
    checked_largest.reset();
}

outcome dimension_1_stays_finite() {
    const double largest = checked_largest ? *checked_largest : largest_component();
    if (const outcome finite = stays_finite(largest, transform_length(headerA.points[0])); !finite)
        return finite;
    // The rotation of a delay moves whole points and a zero fill adds zeros: the largest stays.
    checked_largest = largest;
    return outcome::done();
}

namespace {

// Point k times (-1)^k. For an even count, the transform of the result is the transform of v with
// its halves exchanged; a second call restores v exactly.
template <typename T>
void negate_odd_points(std::complex<T>* v, long n) {
    for (long k = 1; k < n; k += 2) v[k] = -v[k];
}

// The same for floats, two points at a time: negating flips the sign bits and nothing else.
template <>
void negate_odd_points(fcomplex* v, long n) {
    typedef uint32_t bits4 __attribute__((vector_size(16)));
    constexpr uint32_t SIGN = 0x80000000u;
    const bits4 second_point = {0, 0, SIGN, SIGN};
    for (long k = 0; k + 1 < n; k += 2) {
        bits4 pair;
        std::memcpy(&pair, v + k, sizeof pair);
        pair ^= second_point;
        std::memcpy(static_cast<void*>(v + k), &pair, sizeof pair);
    }
}

// The first-point step, v[0] := the mean of the first and the last point, with the halves
// exchange of an even count folded into the same pass (no pass over the result is needed).
template <typename T>
void before_forward(std::complex<T>* v, long n, bool exchange_halves) {
    v[0] = (v[0] + v[n - 1]) / T(2);
    if (exchange_halves && n % 2 == 0) negate_odd_points(v, n);
}

// The first-point step, the library's forward transform and the optional halves exchange.
// When the library cannot transform, only the first-point step stays. `negated`: the odd points
// of the vector (an even count, with exchange_halves) come negated already.
template <typename T, typename Transform>
outcome forward_with(int32_t n, std::complex<T>* v, int32_t exchange_halves, Transform transform,
                     const char* failure, bool negated = false) {
    const bool folded = v && n >= 2 && n % 2 == 0 && exchange_halves;
    if (folded && negated)
        v[0] = (v[0] - v[n - 1]) / T(2);  // the last point's value is taken back
    else if (v && n >= 1)
        before_forward(v, n, folded);
    if (!transform(v, n, -1)) {
        if (folded) negate_odd_points(v, n);
        return fail_with_box(failure);
    }
    if (exchange_halves && !folded) exchange_halves_of(v, n);
    return outcome::done();
}

}  // namespace

int forward_fft(int32_t n, fcomplex* v, int32_t exchange_halves) {
    return forward_with(n, v, exchange_halves, float_fft_4_2, "Forward FT routine failed").result();
}

int forward_fft_d(int32_t n, dcomplex* v, int32_t exchange_halves) {
    return forward_with(n, v, exchange_halves, fft_4_2, "Forward FT on doubles routine failed").result();
}

int inverse_fft(int32_t n, fcomplex* v) {
    if (v && n >= 1) exchange_halves_of(v, n);
    if (!float_fft_4_2(v, n, 1)) {
        if (v && n >= 1) exchange_halves_of(v, n);
        warning_box("Inverse FT routine failed");
        return 0;
    }
    return 1;
}

long hilbert_ift(fcomplex* v, long n) {
    if (!v || n < 1) return n;
    for (long i = 0; i < n; ++i) v[i].imag(0.0f);
    inverse_fft(int32_t(n), v);
    const long h = n / 2;
    const long m = h >= 257 ? 256 : h - 1;
    // Fewer than four points leave nothing below the half to average.
    if (m < 1) return n;
    fcomplex sum = 0;
    for (long i = h - m; i < h; ++i) sum += v[i];
    const fcomplex mean = sum / float(m);
    std::fill(v + h, v + n, mean);
    return n;
}

outcome complex_ft_1D(int exchange_halves) {
    if (!show.cvNMRdata) return outcome::failed(NO_DATA_SET, told_by::status);
    // Data that are refused are not zero filled first: the range is checked at the length the
    // zero fill gives (the zeros change no largest), and not again.
    const bool checked = !is_power_of_two(headerA.points[0]);
    if (checked) {
        const double largest = checked_largest ? *checked_largest : largest_component();
        checked_largest.reset();
        if (const outcome finite = stays_finite(largest, transform_length(headerA.points[0])); !finite)
            return finite;
    }
    if (const outcome filled = power_of_two_points(); !filled) return filled;
    const int32_t n = headerA.points[0];
    const long rows = count_rows(LEVEL_4D);
    if (rows < 0) return fail_level("Complex FT not supported in Arrayed mode level %d", get_arrayed_level());
    const bool folded = exchange_halves && n % 2 == 0;
    // One row is transformed in place, as forward_fft does it, the library's plan of one vector in
    // place: its range check takes the odd points' signs for the halves exchange in the same pass,
    // and a row refused gets them back, so that it stays as it was to the bit.
    if (rows == 1) {
        forget_checked_set();  // the row's own check reads it
        outcome done = outcome::failed(NO_DATA_SET, told_by::status);
        for_each_row(LEVEL_4D, [&](fcomplex* row, const row_position&) {
            done = stays_finite(double(largest_in_row(row, n, row, folded)), n);
            if (done)
                done =
                    forward_with(n, row, exchange_halves, float_fft_4_2, "Forward FT routine failed", folded);
            else if (folded)
                negate_odd_points(row, n);
        });
        if (!done) return done;
        mark_transformed(1);
        return outcome::done();
    }
    // More rows are checked in a pass of their own first, so that nothing is written before the
    // whole set has passed. Then each row is copied into a work vector, the odd points' signs taken
    // as it is copied, the first-point step follows, and the library's transform from the work
    // vector writes the row.
    const std::unique_ptr<fcomplex, decltype(&std::free)> work(
        static_cast<fcomplex*>(std::malloc(sizeof(fcomplex) * size_t(n))), &std::free);
    if (!work) return fail_with_box("Temporary memory allocation failure in FT module");
    if (!checked)
        if (const outcome finite = transform_stays_finite(n); !finite) return finite;
    fcomplex* w = work.get();
    // A transform that fails (the library cannot be opened) fails on the first row: the command
    // then fails with one warning, and the other rows are left alone; the failed row keeps its
    // first-point step, as forward_fft leaves it.
    bool failed = false;
    for_each_row(LEVEL_4D, [&](fcomplex* row, const row_position&) {
        if (failed) return;
        // The copying pass of the range check (the set has passed it already).
        largest_in_row(row, n, w, folded);
        // The last point of an even count is negated already: its value is taken back.
        const fcomplex last = folded ? -w[n - 1] : w[n - 1];
        w[0] = (w[0] + last) / 2.0f;
        if (!float_fft_rows_into(w, row, n, 1, -1)) {
            row[0] = w[0];
            failed = true;
        }
    });
    if (failed) return fail_with_box("Forward FT routine failed");
    if (exchange_halves && !folded)
        for_each_row(LEVEL_4D, [&](fcomplex* row, const row_position&) { exchange_halves_of(row, n); });
    mark_transformed(1);
    return outcome::done();
}

namespace {

// forward_fft on each of the count lines of m points of a gathered block, the block handed to the
// library as one batch that writes the transforms into `results`. With exchange_halves the lines
// come with their odd points negated already (gathered so), and the first-point step takes the
// last point's sign back. When the library cannot transform, only the first-point step stays in
// the lines, as in forward_fft, and the result is null.
const fcomplex* forward_lines(fcomplex* lines, fcomplex* results, long m, long count, int exchange_halves) {
    const bool last_negated = exchange_halves && m % 2 == 0;
    for (long i = 0; i < count; ++i) {
        fcomplex* v = lines + i * m;
        const fcomplex last = last_negated ? -v[m - 1] : v[m - 1];
        v[0] = (v[0] + last) / 2.0f;
    }
    if (float_fft_rows_into(lines, results, int32_t(m), int32_t(count), -1)) return results;
    if (exchange_halves)
        for (long i = 0; i < count; ++i) negate_odd_points(lines + i * m, m);
    return nullptr;
}

// Complex transform along dimension d = 2, 3 or 4 (m, a power of two, points along it), a block of
// lines at a time.
outcome complex_ft_along(int d, int exchange_halves) {
    const int32_t m = headerA.points[d - 1];
    if (!is_power_of_two(m)) {
        return fail_with_box(
            formatted_text("Data must be power of 2 in the %s dimension", dimension_ordinal(d)).c_str());
    }
    if (const outcome finite = transform_stays_finite(m); !finite) return finite;
    // A transform that fails (the library cannot be opened) fails on the first block: the command
    // then fails with one warning, and the other blocks are left alone: they go back as they
    // came, their odd points turned back.
    bool failed = false;
    const bool negated = exchange_halves && m % 2 == 0;
    const line_walk_result r = for_each_line_block(
        d,
        [&](fcomplex* lines, fcomplex* results, long points, long count) -> const fcomplex* {
            if (!failed) {
                if (const fcomplex* done = forward_lines(lines, results, points, count, exchange_halves))
                    return done;
                failed = true;
            } else if (negated)
                for (long i = 0; i < count; ++i) negate_odd_points(lines + i * points, points);
            return lines;
        },
        negated);
    char function[32];
    std::snprintf(function, sizeof function, "complex_ft_%dD", d);
    if (const outcome walked = line_walk_done(r, d, "Complex FT", function); !walked) return walked;
    if (failed) return fail_with_box("Forward FT routine failed");
    mark_transformed(d);
    return outcome::done();
}

}  // namespace

outcome complex_ft_2D(int exchange_halves) {
    return complex_ft_along(2, exchange_halves);
}
outcome complex_ft_3D(int exchange_halves) {
    return complex_ft_along(3, exchange_halves);
}
outcome complex_ft_4D(int exchange_halves) {
    return complex_ft_along(4, exchange_halves);
}

outcome do_inverse_ft() {
    if (!show.cvNMRdata) return outcome::failed(NO_DATA_SET, told_by::status);
    if (const outcome finite = transform_stays_finite(transform_length(headerA.points[0])); !finite)
        return finite;
    if (const outcome filled = power_of_two_points(); !filled) return filled;
    const int32_t n = headerA.points[0];
    bool failed = false;  // as in complex_ft_1D
    if (const outcome walked = on_every_row(LEVEL_3D, "Inverse FT not supported in Arrayed mode level %d",
                                            [&](fcomplex* row) { failed = failed || !inverse_fft(n, row); });
        !walked)
        return walked;
    // inverse_fft told it in its box.
    if (failed) return outcome::failed("Inverse FT routine failed").as_shown();
    data_modified = 1;
    headerA.domain[0] = 0;
    return outcome::done();
}

outcome do_hilbert_ft() {
    if (!show.cvNMRdata) return outcome::failed(NO_DATA_SET, told_by::status);
    const long n = headerA.points[0];
    // The inverse transform serves powers of two only: any other count would lose its imaginary
    // parts and half its points to the averaging below without being transformed.
    if (!is_power_of_two(int32_t(n)))
        return refuse_reply("   HT: Data must be a power of 2 in size, do ZF first.");
    if (const outcome finite = transform_stays_finite(n); !finite) return finite;
    if (const outcome walked = on_every_row(LEVEL_3D, "Hilbert FT not supported in Arrayed mode level %d",
                                            [&](fcomplex* row) { hilbert_ift(row, n); });
        !walked)
        return walked;
    data_modified = 1;
    return outcome::done();
}

namespace {

// The split below of an n-point transform into that of 2n readings needs the factors
// W^k = exp(-i pi k / n) for k = 0 .. n/2 - 1; f[k] holds W^k / 2, made once for a size in double
// precision.
void fill_split_factors(fcomplex* f, long n) {
    for (long k = 0; k < n / 2; ++k) {
        const double angle = std::numbers::pi * double(k) / double(n);
        f[k] = fcomplex(float(0.5 * std::cos(angle)), float(-0.5 * std::sin(angle)));
    }
}

// z holds Z, the n-point transform (negative exponent) of z[k] = x[2k] + i x[2k+1] for 2n real
// readings x; it becomes X[0 .. n-1], the first n points of their 2n-point transform:
// X[k] = E[k] + W^k O[k], E[k] = (Z[k] + conj Z[n-k]) / 2, O[k] = (Z[k] - conj Z[n-k]) / 2i.
// Points k and n - k are made together, X[n-k] = conj(E[k] - W^k O[k]). With D = Z[k] - conj Z[n-k]
// and f[k] = W^k / 2 = (c, s): W^k O[k] = (s Re D + c Im D, s Im D - c Re D).
//
// The points 0 and n/2, which are their own partners; false when there is no other point.
bool split_ends(fcomplex* z, long n) {
    const fcomplex z0 = z[0];
    z[0] = fcomplex(z0.real() + z0.imag(), 0.0f);
    if (n < 2) return false;
    z[n / 2] = std::conj(z[n / 2]);
    return true;
}

// The points k .. n/2 - 1 and their partners, two k at a time in vector registers, the last odd
// one alone.
void split_points_from(fcomplex* z, long n, const fcomplex* f, long k) {
    const long h = n / 2;
    typedef float float4 __attribute__((vector_size(16)));
    const auto load = [](const fcomplex* at) {
        float4 v;
        std::memcpy(&v, at, sizeof v);
        return v;
    };
    const auto store = [](fcomplex* at, float4 v) { std::memcpy(static_cast<void*>(at), &v, sizeof v); };
    const float4 conjugate = {1.0f, -1.0f, 1.0f, -1.0f};
    for (; k + 1 < h; k += 2) {
        const float4 a = load(z + k);
        const float4 b_up = load(z + n - k - 1);  // Z[n-k-1], Z[n-k]
        const float4 b = __builtin_shufflevector(b_up, b_up, 2, 3, 0, 1) * conjugate;
        const float4 e = 0.5f * (a + b);
        const float4 d = a - b;
        const float4 w = load(f + k);
        const float4 t =
            __builtin_shufflevector(w, w, 1, 1, 3, 3) * d +
            __builtin_shufflevector(w, w, 0, 0, 2, 2) * conjugate * __builtin_shufflevector(d, d, 1, 0, 3, 2);
        store(z + k, e + t);
        const float4 x = (e - t) * conjugate;
        store(z + n - k - 1, __builtin_shufflevector(x, x, 2, 3, 0, 1));
    }
    for (; k < h; ++k) {
        const fcomplex a = z[k], b = std::conj(z[n - k]);
        const fcomplex e = 0.5f * (a + b), d = a - b;
        const float c = f[k].real(), s = f[k].imag();
        const fcomplex t(s * d.real() + c * d.imag(), s * d.imag() - c * d.real());
        z[k] = e + t;
        z[n - k] = std::conj(e - t);
    }
}

void split_readings_transform(fcomplex* z, long n, const fcomplex* f) {
    if (split_ends(z, n)) split_points_from(z, n, f, 1);
}

// One sequentially sampled vector of n points holds 2n readings, two to a point. With every second
// pair negated and the first reading halved, the first n points of their transform replace the
// vector: the vector itself is transformed as n complex points and split (w: fill_split_factors).
// When the library cannot transform, the vector is left as it was.
template <void (*NegateOdd)(fcomplex*, long), void (*Split)(fcomplex*, long, const fcomplex*)>
inline bool sequential_ft_row_with(fcomplex* v, long n, const fcomplex* w) {
    const fcomplex first = v[0];
    NegateOdd(v, n);
    v[0] = fcomplex(first.real() / 2, first.imag());
    if (!float_fft_4_2(v, int32_t(n), -1)) {
        NegateOdd(v, n);
        v[0] = first;
        return false;
    }
    Split(v, n, w);
    return true;
}

bool sequential_ft_row(fcomplex* v, long n, const fcomplex* w) {
    return sequential_ft_row_with<negate_odd_points, split_readings_transform>(v, n, w);
}

// The same on processors with eight-float registers: the signs and the split four points at a
// time. Every part is made by the same operations in the same order as above (no fused
// multiply-add), so the results are the same to the bit.
[[gnu::target("avx2")]] void negate_odd_points_8(fcomplex* v, long n) {
    typedef uint32_t bits8 __attribute__((vector_size(32)));
    constexpr uint32_t SIGN = 0x80000000u;
    const bits8 odd_points = {0, 0, SIGN, SIGN, 0, 0, SIGN, SIGN};
    long k = 0;
    for (; k + 3 < n; k += 4) {
        bits8 points;
        std::memcpy(&points, v + k, sizeof points);
        points ^= odd_points;
        std::memcpy(static_cast<void*>(v + k), &points, sizeof points);
    }
    negate_odd_points(v + k, n - k);  // k is even: the rest keeps its places' parity
}

[[gnu::target("avx2")]] void split_readings_transform_8(fcomplex* z, long n, const fcomplex* f) {
    if (!split_ends(z, n)) return;
    const long h = n / 2;
    const float8 conjugate = {1.0f, -1.0f, 1.0f, -1.0f, 1.0f, -1.0f, 1.0f, -1.0f};
    long k = 1;
    for (; k + 3 < h; k += 4) {
        const float8 a = load_8(z + k);
        const float8 b_up = load_8(z + n - k - 3);  // Z[n-k-3] .. Z[n-k]
        const float8 b = __builtin_shufflevector(b_up, b_up, 6, 7, 4, 5, 2, 3, 0, 1) * conjugate;
        const float8 e = 0.5f * (a + b);
        const float8 d = a - b;
        const float8 w = load_8(f + k);
        const float8 t = __builtin_shufflevector(w, w, 1, 1, 3, 3, 5, 5, 7, 7) * d +
                         __builtin_shufflevector(w, w, 0, 0, 2, 2, 4, 4, 6, 6) * conjugate *
                             __builtin_shufflevector(d, d, 1, 0, 3, 2, 5, 4, 7, 6);
        store_8(z + k, e + t);
        const float8 x = (e - t) * conjugate;
        store_8(z + n - k - 3, __builtin_shufflevector(x, x, 6, 7, 4, 5, 2, 3, 0, 1));
    }
    split_points_from(z, n, f, k);
}

[[gnu::target("avx2")]] bool sequential_ft_row_8(fcomplex* v, long n, const fcomplex* w) {
    return sequential_ft_row_with<negate_odd_points_8, split_readings_transform_8>(v, n, w);
}

}  // namespace

outcome do_sequential_ft() {
    if (!show.cvNMRdata) return outcome::failed(NO_DATA_SET, told_by::status);
    // The n points hold 2n readings, and the split of their transform adds two sums of n points.
    if (const outcome finite = transform_stays_finite(2 * transform_length(headerA.points[0])); !finite)
        return finite;
    if (const outcome filled = power_of_two_points_or_end_link(); !filled) return filled;
    const long n = headerA.points[0];
    const int level = get_arrayed_level();
    if (level > LEVEL_3D) return fail_level("TPPI FT not supported in Arrayed mode level %d", level);
    fcomplex* w = alloc_cvector(std::max(n / 2, 1L));
    if (!w) return outcome::failed("FT: there is no memory for the transform's factors.", told_by::status);
    fill_split_factors(w, n);
    bool ok = true;
    for_each_row(LEVEL_3D, [&](fcomplex* row, const row_position&) {
        if (ok) ok = eight_float_lanes() ? sequential_ft_row_8(row, n, w) : sequential_ft_row(row, n, w);
    });
    free_cvector(&w);
    if (!ok) return fail_with_box("Bruker FT routine failed");
    return outcome::done();
}

outcome do_real_ft() {
    if (!show.cvNMRdata) return outcome::failed(NO_DATA_SET, told_by::status);
    if (const outcome finite = transform_stays_finite(transform_length(headerA.points[0])); !finite)
        return finite;
    if (const outcome filled = power_of_two_points_or_end_link(); !filled) return filled;
    const long n = headerA.points[0];
    const long h = n / 2;
    const int level = get_arrayed_level();
    if (level > LEVEL_3D) return fail_level("Real FT not supported in Arrayed mode level %d", level);
    const char* const NO_MEMORY = "FT: there is no memory for the real transform.";
    fcomplex* w = alloc_cvector(n);
    if (!w) {
        if (level == LEVEL_NONE) return fail_with_box("Memory alloction failure for cvdata in do_real_ft");
        return outcome::failed(NO_MEMORY, told_by::status);
    }
    // The new half-length rows are all allocated before the old ones go. Point i holds bin h - i,
    // from half the sampling rate at point 0 down to the first bin above zero at the last point:
    // the points lie SW/h apart and the zero frequency is the low edge, one step past the end.
    const resize_result r = replace_rows(h, LEVELS_0_TO_3, new_current::at_position,
                                         [&](const fcomplex* old_row, fcomplex* new_row) {
                                             for (long i = 0; i < n; ++i) w[i] = old_row[i].real();
                                             float_fft_4_2(w, int32_t(n), -1);
                                             std::reverse_copy(w + 1, w + h + 1, new_row);
                                         });
    free_cvector(&w);
    if (r != RESIZE_DONE) {
        if (level == LEVEL_NONE && r == RESIZE_NO_MEMORY)
            return fail_with_box("Memory alloction failure for show.cvNMRdata in do_real_ft");
        return outcome::failed(r == RESIZE_NO_MEMORY ? NO_MEMORY : NO_DATA_SET, told_by::status);
    }
    headerA.points[0] = int32_t(h);
    return outcome::done();
}

int alloc_ft_temp(long n) {
    free_ft_temp();
    ft_temp = alloc_cvector(n);
    if (ft_temp) return 1;
    warning_box("Temporary memory allocation failure in FT module");
    return 0;
}

void free_ft_temp() {
    free_cvector(&ft_temp);
}
