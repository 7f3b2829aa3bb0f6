/*
 * Converts between field text and numbers, and builds on that a dialog that edits one integer
 * setting live. The runner hands the field id and the accessors to the procedure as its context,
 * the procedure writes every edit through set(), and the runner restores the opening value unless
 * the result is 1.
 */
#include "shell/dialog_values.h"

#include <climits>
#include <cstdio>
#include <cstdlib>

#include "platform/dialog.h"

namespace {

constexpr int FIELD_TEXT = 80;

struct integer_setting {
    int id;
    int (*get)();
    void (*set)(int);
};

void integer_setting_proc(HWND dialog, const dialog_event& event) {
    const auto* setting = dialog_context<const integer_setting>(dialog, event);
    switch (event.kind) {
        case DIALOG_INIT:
            set_dialog_integer(dialog, setting->id, setting->get());
            set_dialog_focus(dialog, setting->id, true);
            break;
        case DIALOG_EDIT_CHANGED:
            // Intermediate values reach set() too: typing 120 can store 1, 12 and 120 in turn, and
            // an emptied field stores 0.
            if (event.id == setting->id) setting->set(dialog_integer(dialog, setting->id));
            break;
        case DIALOG_COMMAND:
            if (event.id == DIALOG_ID_OK) {
                end_dialog(dialog, 1);
            } else if (event.id == DIALOG_ID_CANCEL) {
                end_dialog(dialog, 0);
            }
            break;
        default:
            break;
    }
}

}  // namespace

int dialog_integer(HWND dialog, int id) {
    char text[FIELD_TEXT + 1] = "";
    get_dialog_text(dialog, id, text, sizeof text);
    // strtoll itself stops at the ends of long long, so even a longer number is still clamped
    // correctly below.
    const long long value = std::strtoll(text, nullptr, 10);
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

float dialog_float(HWND dialog, int id, int most) {
    char text[FIELD_TEXT + 1] = "";
    // The extra 1 is for the terminating null; a `most` that is negative or too large falls back
    // to the whole buffer.
    get_dialog_text(dialog, id, text, most >= 0 && most < FIELD_TEXT ? most + 1 : FIELD_TEXT + 1);
    return static_cast<float>(std::strtod(text, nullptr));
}

void set_dialog_integer(HWND dialog, int id, int value) {
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    set_dialog_text(dialog, id, text);
}

int run_integer_setting_dialog(HWND window, const dialog_template& dialog, int id, int (*get)(),
                               void (*set)(int)) {
    const int kept = get();
    integer_setting setting{id, get, set};
    if (run_dialog(window, dialog, &integer_setting_proc, &setting) == 1) return 1;
    set(kept);  // Cancel, or gone without an answer
    return 0;
}
