#include "shell/see_dialog.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "import/see.h"
#include "platform/dialog.h"
#include "resources/see_dialog.h"

namespace {

// The settings as the dialog found them, which Cancel puts back.
struct see_settings {
    int32_t skip = SEE_bytes_to_skip;
    int word_type = SEE_word_type;
    int complex_pairs = SEE_complex;
    int big_endian = SEE_big_endian;
};

constexpr int FIELD_LIMIT = 80;

// The leading decimal integer of the field, 0 when there is none.
int32_t skip_of(HWND dialog) {
    char text[FIELD_LIMIT + 1] = {};
    get_dialog_text(dialog, SEE_SKIP, text, sizeof text);
    return static_cast<int32_t>(std::clamp<long long>(std::strtoll(text, nullptr, 10), INT32_MIN, INT32_MAX));
}

void fill(HWND dialog) {
    char text[32];
    std::snprintf(text, sizeof text, "%d", SEE_bytes_to_skip);
    set_dialog_text(dialog, SEE_SKIP, text);
    check_dialog_button(dialog, SEE_TYPE_CHAR + std::clamp(SEE_word_type, 0, 4));
    check_dialog_button(dialog, SEE_complex == 1 ? SEE_COMPLEX : SEE_REAL);
    check_dialog_button(dialog, SEE_big_endian ? SEE_BIG : SEE_LITTLE);
    set_dialog_focus(dialog, SEE_SKIP, true);
}

void take_button(int id) {
    if (id >= SEE_TYPE_CHAR && id <= SEE_TYPE_DOUBLE)
        SEE_word_type = id - SEE_TYPE_CHAR;
    else if (id == SEE_REAL || id == SEE_COMPLEX)
        SEE_complex = id == SEE_COMPLEX ? 1 : 0;
    else if (id == SEE_BIG || id == SEE_LITTLE)
        SEE_big_endian = id == SEE_BIG ? 1 : 0;
}

void see_dlg_proc(HWND dialog, const dialog_event& event) {
    switch (event.kind) {
        case DIALOG_INIT:
            fill(dialog);
            break;
        case DIALOG_EDIT_CHANGED:
            if (event.id == SEE_SKIP) SEE_bytes_to_skip = skip_of(dialog);
            break;
        case DIALOG_COMMAND:
            if (event.id == DIALOG_ID_OK) {
                end_dialog(dialog, 1);
            } else if (event.id == DIALOG_ID_CANCEL) {
                const auto* kept = static_cast<const see_settings*>(dialog_param(dialog));
                SEE_bytes_to_skip = kept->skip;
                SEE_word_type = kept->word_type;
                SEE_complex = kept->complex_pairs;
                SEE_big_endian = kept->big_endian;
                end_dialog(dialog, 0);
            } else {
                take_button(event.id);
            }
            break;
        default:
            break;
    }
}

}  // namespace

int SEE_dialog(HWND window) {
    see_settings kept;
    return run_dialog(window, SEE_DIALOG, see_dlg_proc, &kept) == 1 ? 1 : 0;
}
