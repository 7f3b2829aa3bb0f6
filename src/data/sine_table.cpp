#include "data/sine_table.h"

#include <cmath>

int32_t sine_table[SINE_TABLE_SIZE];

void init_sine_table() {
    const double step = static_cast<double>(static_cast<float>(M_PI)) / SINE_TABLE_SIZE;
    for (int i = 0; i < SINE_TABLE_SIZE; ++i) {
        sine_table[i] = static_cast<int32_t>(std::sin(i * step) * 1000000.0);
    }
}

namespace {
[[maybe_unused]] const bool table_filled_at_start = (init_sine_table(), true);
}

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
