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

}  // namespace

float largest_in_row(const fcomplex* row, long n, fcomplex* copy, bool negate_odd) {
    const float* f = reinterpret_cast<const float*>(row);
    float* to = reinterpret_cast<float*>(copy);
    if (eight_float_lanes())
        return copy ? largest_of_8<true>(f, to, 2 * n, negate_odd)
                    : largest_of_8<false>(f, to, 2 * n, negate_odd);
    return copy ? largest_of_4<true>(f, to, 2 * n, negate_odd)
                : largest_of_4<false>(f, to, 2 * n, negate_odd);
}
