/*
 * Joins the built-in year, month and day as text and reads that back as one decimal number.
 */
#include "data/version.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

// The built-in date.
constexpr int16_t VERSION_YEAR = 2010;
constexpr int8_t VERSION_MONTH = 1;
constexpr int8_t VERSION_DAY = 28;

// A month or day as two digits.
void two_digits(char* out, size_t size, int value) {
    // Without the padding, month 1 would join as 2010128 instead of 20100128.
    std::snprintf(out, size, value > 9 ? "%d" : "0%d", value);
}

}  // namespace

int get_version_number() {
    char year[8], month[8], day[8], joined[32];
    std::snprintf(year, sizeof year, "%d", VERSION_YEAR);
    two_digits(month, sizeof month, VERSION_MONTH);
    two_digits(day, sizeof day, VERSION_DAY);
    std::snprintf(joined, sizeof joined, "%s%s%s", year, month, day);
    return static_cast<int>(std::strtol(joined, nullptr, 10));
}
