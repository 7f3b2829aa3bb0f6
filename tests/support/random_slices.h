// Slices of every kind a scan of the points meets, drawn from a fixed seed: noise of any size
// (down to denormals), lines over noise, noise on a large offset, constant slices (zeros of either
// sign among them), slices of one sign with zeros, NaN and infinities anywhere (the first point
// too), and lengths from one point, fewer than any vector holds, to some thousands.
#pragma once

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "data/memory.h"
#include "platform/vector_units.h"

namespace kavo_test {

class random_slices {
   public:
    explicit random_slices(uint32_t seed) : draw_(seed) {}

    std::vector<fcomplex> next() {
        const long n = length();
        std::vector<fcomplex> v(static_cast<size_t>(n));
        const float scale = std::ldexp(1.0f, pick(-140, 100));  // -140: denormals
        std::normal_distribution<float> noise(0.0f, scale);
        const int kind = pick(0, 6);
        const fcomplex constant{pick(0, 2) == 0 ? -0.0f : noise(draw_),
                                pick(0, 2) == 0 ? 0.0f : noise(draw_)};
        const long line_at = pick(0, static_cast<int>(n - 1));
        const float offset = std::ldexp(scale, pick(8, 22));
        for (long i = 0; i < n; ++i) {
            fcomplex& z = v[static_cast<size_t>(i)];
            z = {noise(draw_), noise(draw_)};
            if (kind == 1) z += 1000.0f * scale / (1.0f + std::pow((i - line_at) / 7.0f, 2.0f));
            if (kind == 2) z = constant;
            if (kind == 3)
                z = {-std::fabs(z.real()) * (pick(0, 9) != 0), std::fabs(z.imag()) * (pick(0, 9) != 0)};
            if (kind == 3 && pick(0, 20) == 0) z = {i % 2 ? 0.0f : -0.0f, i % 2 ? -0.0f : 0.0f};
            if (kind == 4 && pick(0, 50) == 0) z = {odd_value(), odd_value()};
            if (kind == 6) z += offset;  // the sums' roundings reach the noise level's last bit
        }
        if (kind == 5) v[0] = {odd_value(), odd_value()};
        return v;
    }

   private:
    int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(draw_); }
    long length() {
        switch (pick(0, 3)) {
            case 0:
                return pick(1, 20);
            case 1:
                return pick(60, 300);
            default:
                return pick(300, 5000);
        }
    }
    float odd_value() {
        constexpr float values[] = {std::numeric_limits<float>::quiet_NaN(),
                                    -std::numeric_limits<float>::quiet_NaN(),
                                    std::numeric_limits<float>::infinity(),
                                    -std::numeric_limits<float>::infinity(),
                                    std::numeric_limits<float>::denorm_min(),
                                    -0.0f,
                                    0.0f,
                                    1.0f};
        return values[pick(0, 7)];
    }

    std::mt19937 draw_;
};

// Two figures the same to the bit, or both NaN: which NaN operand an addition passes on (and so the
// result's sign and payload) is the compiler's choice of operand order, not the code's.
inline bool same_bits_or_both_nan(float a, float b) {
    return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b) || (std::isnan(a) && std::isnan(b));
}

// "<got> against <want>", to the last digit.
inline std::string against(float got, float want) {
    char text[64];
    std::snprintf(text, sizeof text, "%.9g against %.9g", got, want);
    return text;
}

// `count` slices from `seed` through `differs` (which tells how a slice's figures differ from the
// reference, or nothing), once with the processor's widest lanes and once with four-float lanes
// alone: the first difference is reported, and no slice may differ.
template <typename Differs>
void check_random_slices(uint32_t seed, int count, Differs differs) {
    for (const bool eight : {true, false}) {
        SCOPED_TRACE(eight ? "eight lanes where the processor has them" : "four lanes");
        allow_eight_float_lanes(eight);
        random_slices slices(seed);
        int differ = 0;
        for (int k = 0; k < count; ++k) {
            const std::vector<fcomplex> v = slices.next();
            const std::string how = differs(v);
            if (!how.empty() && differ++ == 0)
                ADD_FAILURE() << "slice " << k << " of " << v.size() << " points: " << how;
        }
        EXPECT_EQ(differ, 0);
    }
    allow_eight_float_lanes(true);
}

}  // namespace kavo_test
