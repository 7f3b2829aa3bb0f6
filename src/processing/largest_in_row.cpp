#include "processing/largest_in_row.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <limits>

#include "platform/vector_units.h"

namespace {

// The scan over Width floats at a time (4: two points, 8: four points), on the floats' bits: with
// the sign bit cleared, the bits of a magnitude read as an integer order as the magnitudes do, an
// infinity (0x7f800000) above every finite float and every NaN above an infinity. So one integer
// maximum a lane finds the largest magnitude and shows a NaN at once, four vectors of running
// maxima side by side in independent chains. Negating flips the sign bits of the odd points (the
// second of each pair of points), which leaves every magnitude as it was. `to` may be `f` itself:
// each vector is read before it is written.
template <int Width, bool Copy>
[[gnu::always_inline]] inline float largest_of(const float* f, float* to, long m, bool negate_odd) {
    using ints = typename float_lanes<Width>::ints;
    constexpr int32_t SIGN = int32_t(0x80000000u), MAGNITUDE = 0x7fffffff, INFINITE = 0x7f800000;
    ints second_point = {};
    if (negate_odd)
        for (int lane = 2; lane < Width; lane += 4) second_point[lane] = second_point[lane + 1] = SIGN;
    ints a[4] = {};
    long i = 0;
    for (; i + 4 * Width <= m; i += 4 * Width)
        for (int c = 0; c < 4; ++c) {
            ints u;
            std::memcpy(&u, f + i + c * Width, sizeof u);
            if constexpr (Copy) {
                const ints nu = u ^ second_point;
                std::memcpy(to + i + c * Width, &nu, sizeof nu);
            }
            u &= MAGNITUDE;
            a[c] = u > a[c] ? u : a[c];
        }
    a[0] = a[1] > a[0] ? a[1] : a[0];
    a[2] = a[3] > a[2] ? a[3] : a[2];
    a[0] = a[2] > a[0] ? a[2] : a[0];
    int32_t largest = 0;
    for (int lane = 0; lane < Width; ++lane) largest = std::max(largest, a[0][lane]);
    for (; i < m; ++i) {
        int32_t bits;
        std::memcpy(&bits, f + i, sizeof bits);
        largest = std::max(largest, bits & MAGNITUDE);
        if constexpr (Copy) to[i] = negate_odd && (i / 2) % 2 == 1 ? -f[i] : f[i];
    }
    return largest > INFINITE ? std::numeric_limits<float>::quiet_NaN() : std::bit_cast<float>(largest);
}

template <bool Copy>
float largest_of_4(const float* f, float* to, long m, bool negate_odd) {
    return largest_of<4, Copy>(f, to, m, negate_odd);
}

// The same eight floats at a time on processors that have them: the pass is bound by the
// instructions it issues, not by memory, so it takes about half the time.
template <bool Copy>
[[gnu::target("avx2")]] float largest_of_8(const float* f, float* to, long m, bool negate_odd) {
    return largest_of<8, Copy>(f, to, m, negate_odd);
}

// The points of the m floats at f (m even) of which a part is not a finite number, Width floats
// at a time on their bits: a part is NaN or infinite when its exponent bits are all set; a point is
// counted once whichever of its parts is. Four vectors of running counts side by side.
template <int Width>
struct point_lanes {
    typedef int64_t pairs __attribute__((vector_size(4 * Width)));  // a lane a point
};

template <int Width>
[[gnu::always_inline]] inline long nonfinite_of(const float* f, long m) {
    using ints = typename float_lanes<Width>::ints;
    using pairs = typename point_lanes<Width>::pairs;
    constexpr int32_t EXPONENT = 0x7f800000;
    pairs counts[4] = {};
    long i = 0;
    for (; i + 4 * Width <= m; i += 4 * Width)
        for (int c = 0; c < 4; ++c) {
            ints u;
            std::memcpy(&u, f + i + c * Width, sizeof u);
            const ints part = (u & EXPONENT) == EXPONENT;  // -1 where the part is not finite
            pairs point;
            std::memcpy(&point, &part, sizeof point);
            counts[c] += point != 0;  // -1 a point
        }
    long bad = 0;
    for (int c = 0; c < 4; ++c)
        for (int lane = 0; lane < Width / 2; ++lane) bad -= long(counts[c][lane]);
    for (; i + 1 < m; i += 2) {
        uint32_t re, im;
        std::memcpy(&re, f + i, sizeof re);
        std::memcpy(&im, f + i + 1, sizeof im);
        bad += (re & EXPONENT) == EXPONENT || (im & EXPONENT) == EXPONENT ? 1 : 0;
    }
    return bad;
}

long nonfinite_of_4(const float* f, long m) {
    return nonfinite_of<4>(f, m);
}

[[gnu::target("avx2")]] long nonfinite_of_8(const float* f, long m) {
    return nonfinite_of<8>(f, m);
}

}  // namespace

long nonfinite_in_row(const fcomplex* row, long n) {
    const float* f = reinterpret_cast<const float*>(row);
    return eight_float_lanes() ? nonfinite_of_8(f, 2 * n) : nonfinite_of_4(f, 2 * n);
}

float largest_in_row(const fcomplex* row, long n, fcomplex* copy, bool negate_odd) {
    const float* f = reinterpret_cast<const float*>(row);
    float* to = reinterpret_cast<float*>(copy);
    if (eight_float_lanes())
        return copy ? largest_of_8<true>(f, to, 2 * n, negate_odd)
                    : largest_of_8<false>(f, to, 2 * n, negate_odd);
    return copy ? largest_of_4<true>(f, to, 2 * n, negate_odd)
                : largest_of_4<false>(f, to, 2 * n, negate_odd);
}
