#include "data/noise.h"

#include <cmath>
#include <utility>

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

}  // namespace

float noise_rms(const fcomplex* v, long n) {
    if (n <= MOST_SEGMENTS) return static_cast<float>(std_dev(v, 0, n - 1));
    long segments = MOST_SEGMENTS;
    long width = n / segments;
    while (width < NARROWEST_SEGMENT && segments > 1) {
        segments /= 2;
        width = n / segments;
    }
    float smallest = 0.0f;
    for (long j = 0; j < segments;) {
        double group[GROUP];
        const bool grouped = v && width >= FEWEST_POINTS && segments - j >= GROUP;
        if (grouped) group_std_devs(v + j * width, width, group);
        const long count = grouped ? GROUP : 1;
        for (long g = 0; g < count; ++g, ++j) {
            const float s =
                static_cast<float>(grouped ? group[g] : std_dev(v, j * width, j * width + width - 1));
            if (s != 0.0f && (smallest == 0.0f || s < smallest)) smallest = s;
        }
    }
    return smallest;
}
