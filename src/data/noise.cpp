#include "data/noise.h"

#include <immintrin.h>

#include <cmath>
#include <utility>

#include "platform/vector_units.h"

namespace {
constexpr long MOST_SEGMENTS = 64;
constexpr long NARROWEST_SEGMENT = 16;
constexpr long FEWEST_POINTS = 8;
}  // namespace

double std_dev(const fcomplex* v, long first, long last) {
    if (!v) return -1.0;
    if (last < first) std::swap(first, last);
    const long n = last - first + 1;
    if (n < FEWEST_POINTS) return -1.0;
    double sum = 0.0;
    for (long i = first; i <= last; ++i) sum += v[i].real();
    const double mean = sum / static_cast<double>(n);
    double squares = 0.0;
    for (long i = first; i <= last; ++i) {
        const double d = v[i].real() - mean;
        squares += d * d;
    }
    return std::sqrt(squares / static_cast<double>(n - 1));
}

namespace {

// std_dev of GROUP neighbouring segments of `width` points from v at once: each sum runs over its
// segment in the same order as std_dev's, so the results are the same to the bit; the sums of the
// different segments go side by side instead of one after another.
constexpr long GROUP = 8;
void group_std_devs(const fcomplex* v, long width, double* out) {
    double sum[GROUP] = {};
    for (long i = 0; i < width; ++i)
        for (long g = 0; g < GROUP; ++g) sum[g] += v[g * width + i].real();
    double mean[GROUP], squares[GROUP] = {};
    for (long g = 0; g < GROUP; ++g) mean[g] = sum[g] / static_cast<double>(width);
    for (long i = 0; i < width; ++i)
        for (long g = 0; g < GROUP; ++g) {
            const double d = v[g * width + i].real() - mean[g];
            squares[g] += d * d;
        }
    for (long g = 0; g < GROUP; ++g) out[g] = std::sqrt(squares[g] / static_cast<double>(width - 1));
}

// The real parts of points i .. i + 3 of the eight segments `stride` floats apart from f (f at
// point i of the first), in double precision: x[k][h] holds point i + k of segments 4h .. 4h + 3.
// Four points of each segment come in one load; two rounds of shuffles turn the eight loads so
// that each vector holds one point of four segments.
[[gnu::target("avx2")]] inline void eight_segments_4_points(const float* f, long stride, __m256d x[4][2]) {
    __m256 a[GROUP];
    for (long g = 0; g < GROUP; ++g) a[g] = _mm256_loadu_ps(f + g * stride);
    __m256 pairs[4];  // each 128-bit half: points 0 and 1 (2 and 3) of segments 2p and 2p + 1
    for (int p = 0; p < 4; ++p) pairs[p] = _mm256_shuffle_ps(a[2 * p], a[2 * p + 1], _MM_SHUFFLE(2, 0, 2, 0));
    for (int h = 0; h < 2; ++h) {
        // point 0 | point 2 and point 1 | point 3 of segments 4h .. 4h + 3
        const __m256 even = _mm256_shuffle_ps(pairs[2 * h], pairs[2 * h + 1], _MM_SHUFFLE(2, 0, 2, 0));
        const __m256 odd = _mm256_shuffle_ps(pairs[2 * h], pairs[2 * h + 1], _MM_SHUFFLE(3, 1, 3, 1));
        x[0][h] = _mm256_cvtps_pd(_mm256_castps256_ps128(even));
        x[1][h] = _mm256_cvtps_pd(_mm256_castps256_ps128(odd));
        x[2][h] = _mm256_cvtps_pd(_mm256_extractf128_ps(even, 1));
        x[3][h] = _mm256_cvtps_pd(_mm256_extractf128_ps(odd, 1));
    }
}

// The real part of point i of segments 4h .. 4h + 3, one at a time, for the last points of a
// width that is not a multiple of four.
[[gnu::target("avx2")]] inline __m256d four_segments_1_point(const float* f, long stride, int h) {
    return _mm256_set_pd(f[(4 * h + 3) * stride], f[(4 * h + 2) * stride], f[(4 * h + 1) * stride],
                         f[4 * h * stride]);
}

[[gnu::target("avx2")]] inline void add_square(__m256d& squares, __m256d x, __m256d mean) {
    const __m256d d = _mm256_sub_pd(x, mean);
    squares = _mm256_add_pd(squares, _mm256_mul_pd(d, d));
}

// group_std_devs on processors with four-double vectors: the eight segments' sums lie in the lanes
// of two vectors, each lane adding its segment's points in the segment's order with the same
// roundings as std_dev, so the results are again the same to the bit.
[[gnu::target("avx2")]] void group_std_devs_8_lanes(const fcomplex* v, long width, double* out) {
    const float* f = reinterpret_cast<const float*>(v);
    const long stride = 2 * width;
    __m256d sum[2] = {_mm256_setzero_pd(), _mm256_setzero_pd()};
    long i = 0;
    for (; i + 4 <= width; i += 4) {
        __m256d x[4][2];
        eight_segments_4_points(f + 2 * i, stride, x);
        for (int k = 0; k < 4; ++k)
            for (int h = 0; h < 2; ++h) sum[h] = _mm256_add_pd(sum[h], x[k][h]);
    }
    for (; i < width; ++i)
        for (int h = 0; h < 2; ++h)
            sum[h] = _mm256_add_pd(sum[h], four_segments_1_point(f + 2 * i, stride, h));
    const __m256d count = _mm256_set1_pd(static_cast<double>(width));
    const __m256d mean[2] = {_mm256_div_pd(sum[0], count), _mm256_div_pd(sum[1], count)};
    __m256d squares[2] = {_mm256_setzero_pd(), _mm256_setzero_pd()};
    for (i = 0; i + 4 <= width; i += 4) {
        __m256d x[4][2];
        eight_segments_4_points(f + 2 * i, stride, x);
        for (int k = 0; k < 4; ++k)
            for (int h = 0; h < 2; ++h) add_square(squares[h], x[k][h], mean[h]);
    }
    for (; i < width; ++i)
        for (int h = 0; h < 2; ++h)
            add_square(squares[h], four_segments_1_point(f + 2 * i, stride, h), mean[h]);
    double sq[GROUP];
    _mm256_storeu_pd(sq, squares[0]);
    _mm256_storeu_pd(sq + 4, squares[1]);
    for (long g = 0; g < GROUP; ++g) out[g] = std::sqrt(sq[g] / static_cast<double>(width - 1));
}

}  // namespace

float noise_rms(const fcomplex* v, long n) {
    if (n <= MOST_SEGMENTS) return static_cast<float>(std_dev(v, 0, n - 1));
    long segments = MOST_SEGMENTS;
    long width = n / segments;
    while (width < NARROWEST_SEGMENT && segments > 1) {
        segments /= 2;
        width = n / segments;
    }
    const auto group_std_devs_of = eight_float_lanes() ? group_std_devs_8_lanes : group_std_devs;
    float smallest = 0.0f;
    for (long j = 0; j < segments;) {
        double group[GROUP];
        const bool grouped = v && width >= FEWEST_POINTS && segments - j >= GROUP;
        if (grouped) group_std_devs_of(v + j * width, width, group);
        const long count = grouped ? GROUP : 1;
        for (long g = 0; g < count; ++g, ++j) {
            const float s =
                static_cast<float>(grouped ? group[g] : std_dev(v, j * width, j * width + width - 1));
            if (s != 0.0f && (smallest == 0.0f || s < smallest)) smallest = s;
        }
    }
    return smallest;
}
