#include "data/sine_table.h"

#include <array>

namespace {

// pi in two parts: the nearest long double, and what is left of pi beyond it.
constexpr long double PI_HIGH = 3.14159265358979323846264338327950288L;
constexpr long double PI_LOW = -5.01655761266833202345e-20L;

// sin(x) for 0 <= x <= pi, rounded to double: its Taylor series in long double over the first
// half of the arc, so that every entry is the nearest double to the sine, as the C library gives.
constexpr double sine_of(double x) {
    long double y = x;
    if (y > PI_HIGH / 2) y = (PI_HIGH - y) + PI_LOW;  // the subtraction is exact there
    const long double y2 = y * y;
    long double term = y, sum = y;
    for (int n = 1; n < 16; ++n) {
        term *= -y2 / static_cast<long double>((2 * n) * (2 * n + 1));
        sum += term;
    }
    return static_cast<double>(sum);
}

constexpr std::array<int32_t, SINE_TABLE_SIZE> make_sine_table() {
    const double step = static_cast<double>(static_cast<float>(3.14159265358979323846)) / SINE_TABLE_SIZE;
    std::array<int32_t, SINE_TABLE_SIZE> table{};
    for (int i = 0; i < SINE_TABLE_SIZE; ++i) table[i] = static_cast<int32_t>(sine_of(i * step) * 1000000.0);
    return table;
}

constexpr std::array<int32_t, SINE_TABLE_SIZE> TABLE = make_sine_table();

}  // namespace

// The entries written out, so that the table is part of the program's data and costs nothing at start.
#define KAVO_E10(i)                                                                               \
    TABLE[i], TABLE[i + 1], TABLE[i + 2], TABLE[i + 3], TABLE[i + 4], TABLE[i + 5], TABLE[i + 6], \
        TABLE[i + 7], TABLE[i + 8], TABLE[i + 9]
#define KAVO_E100(i)                                                                                       \
    KAVO_E10(i), KAVO_E10(i + 10), KAVO_E10(i + 20), KAVO_E10(i + 30), KAVO_E10(i + 40), KAVO_E10(i + 50), \
        KAVO_E10(i + 60), KAVO_E10(i + 70), KAVO_E10(i + 80), KAVO_E10(i + 90)
static_assert(SINE_TABLE_SIZE == 1800);
int32_t sine_table[SINE_TABLE_SIZE] = {
    KAVO_E100(0),    KAVO_E100(100),  KAVO_E100(200),  KAVO_E100(300),  KAVO_E100(400),  KAVO_E100(500),
    KAVO_E100(600),  KAVO_E100(700),  KAVO_E100(800),  KAVO_E100(900),  KAVO_E100(1000), KAVO_E100(1100),
    KAVO_E100(1200), KAVO_E100(1300), KAVO_E100(1400), KAVO_E100(1500), KAVO_E100(1600), KAVO_E100(1700)};
#undef KAVO_E100
#undef KAVO_E10

int32_t isin_mdeg(int32_t angle) {
    int32_t a = angle % 360000;
    bool negate = false;
    if (a < 0) {
        a = -a;
        negate = true;
    }
    if (a >= 180000) {
        a -= 180000;
        negate = !negate;
    }
    const int32_t i = a / 100;
    const int32_t f = a % 100;
    const int32_t low = sine_table[i];
    const int32_t high = (i + 1 == SINE_TABLE_SIZE) ? 0 : sine_table[i + 1];
    const int32_t v = low + f * (high - low) / 100;
    return negate ? -v : v;
}

int32_t icos_mdeg(int32_t angle) {
    return isin_mdeg(angle % 360000 + 90000);
}
