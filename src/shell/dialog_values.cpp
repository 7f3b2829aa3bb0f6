#include "shell/dialog_values.h"

#include <climits>
#include <cstdio>
#include <cstdlib>

#include "platform/dialog.h"

namespace {
constexpr int FIELD_TEXT = 80;
}  // namespace

int dialog_integer(HWND dialog, int id) {
    char text[FIELD_TEXT + 1] = "";
    get_dialog_text(dialog, id, text, sizeof text);
    const long long value = std::strtoll(text, nullptr, 10);
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

void set_dialog_integer(HWND dialog, int id, int value) {
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    set_dialog_text(dialog, id, text);
}
