/*
 * Rounds point counts up to powers of two, does basic integer and floating-point arithmetic,
 * groups digits with commas, and converts plane numbers to ppm and clock times to fractional
 * years. The functions keep no order of calls. Two touch shared state: format_with_commas returns
 * result_text_buffer, so its next call overwrites the text, and plane_to_ppm reads the third
 * dimension of headerA.
 */
#include "data/numbers.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "data/dataset.h"
#include "data/text_util.h"

int16_t is_power_of_two(int32_t n) {
    const auto u = static_cast<uint32_t>(n);
    return (u > 1 && (u & (u - 1)) == 0) ? 1 : 0;
}

int32_t next_power_of_two(int32_t n) {
    // 2^30 is the largest power of two an int32_t holds; a larger count gives 0 instead of
    // overflowing the doubling.
    if (n > (1 << 30)) return 0;
    int32_t power = 1;
    while (power < n) power *= 2;
    return power;
}

int32_t max_int(int32_t a, int32_t b) {
    return a > b ? a : b;
}
int32_t min_int(int32_t a, int32_t b) {
    return a < b ? a : b;
}
float abs_float(float x) {
    return std::fabs(x);
}
double abs_double(double x) {
    return std::fabs(x);
}
int32_t abs_int(int32_t n) {
    // Negating as unsigned avoids signed overflow: INT32_MIN comes back unchanged, still negative.
    return n < 0 ? static_cast<int32_t>(0u - static_cast<uint32_t>(n)) : n;
}
float sqrt_float(float x) {
    return std::sqrt(x);
}

char* format_with_commas(double x) {
    constexpr int WIDTH = 15;
    char printed[512];  // room for the 309 digits of the largest double
    std::snprintf(printed, sizeof printed, "%.0f", x);
    const char* digits = printed + (printed[0] == '-' ? 1 : 0);
    const size_t count = std::strlen(digits);
    const bool numeric = count > 0 && std::strspn(digits, "0123456789") == count;

    char grouped[700];
    size_t length = 0;
    if (digits != printed) grouped[length++] = '-';
    for (size_t i = 0; i < count; ++i) {
        grouped[length++] = digits[i];
        // 1234567 has 6 digits left after the 1 and 3 after the 4, giving 1,234,567 behind six
        // spaces.
        const size_t left = count - 1 - i;
        if (numeric && left > 0 && left % 3 == 0) grouped[length++] = ',';
    }
    const size_t pad = length < WIDTH ? WIDTH - length : 0;
    std::memset(result_text_buffer, ' ', pad);
    std::memcpy(result_text_buffer + pad, grouped, length);
    result_text_buffer[pad + length] = '\0';
    return result_text_buffer;
}

float plane_to_ppm(long n) {
    const int32_t points = headerA.points[2];
    const float step = points > 0 ? headerA.sweep_width[2] / static_cast<float>(points) : 0.0f;
    // With 64 points, sweep width 6400 and offset 0, plane 0 gives 3200 and plane 32 gives 0,
    // before the division by the frequency.
    float value =
        (static_cast<float>(points) / 2.0f * step + headerA.offset[2]) - static_cast<float>(n) * step;
    if (headerA.frequency[2] > 0.0f) value /= headerA.frequency[2];
    return value;
}

double get_stardate(const system_time& t) {
    static constexpr int month_days[11] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30};
    const bool leap = t.year % 4 == 0;
    // December, like a month outside 1 to 12, counts all eleven months of the table.
    const int months_before = (t.month >= 1 && t.month <= 11) ? t.month - 1 : 11;
    int day_of_year = t.day;
    for (int m = 0; m < months_before; ++m) day_of_year += (m == 1 && leap) ? 29 : month_days[m];
    const double fraction = (t.hour + t.minute / 60.0 + t.second / 3600.0) / 24.0;
    return t.year + (day_of_year + fraction) / (leap ? 366.0 : 365.0);
}
