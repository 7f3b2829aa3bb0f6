/*
 * Moves numbers between dialog fields and variables: the setters format into a local buffer, and
 * the numeric getters parse what get_field_text returns.
 */
#include "display/dialog_fields.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "platform/dialog.h"

namespace {
constexpr int FIELD_CHARS = 80;
}

// The format must take exactly one double; text beyond 63 characters is cut off.
void set_field_real(HWND dialog, int id, const char* format, double value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    set_dialog_text(dialog, id, text);
}

void set_field_long(HWND dialog, int id, long value) {
    char text[32];
    std::snprintf(text, sizeof text, "% 6ld", value);
    set_dialog_text(dialog, id, text);
}

void set_field_int(HWND dialog, int id, long value) {
    char text[32];
    std::snprintf(text, sizeof text, "%ld", value);
    set_dialog_text(dialog, id, text);
}

std::string get_field_text(HWND dialog, int id) {
    // One more than the character limit, for the terminating zero.
    char text[FIELD_CHARS + 1] = {};
    get_dialog_text(dialog, id, text, sizeof text);
    return text;
}

double get_field_real(HWND dialog, int id) {
    return std::atof(get_field_text(dialog, id).c_str());
}

int32_t get_field_int(HWND dialog, int id) {
    // Parsed wider than the result so that it can be clamped: 3000000000 gives 2147483647. Parsing
    // stops at the first non-digit, so "12.7" gives 12.
    const long long v = std::strtoll(get_field_text(dialog, id).c_str(), nullptr, 10);
    return static_cast<int32_t>(
        std::clamp<long long>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}
