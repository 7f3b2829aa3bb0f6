/*
 * Edits the raw binary reader's settings in a modal dialog that writes each change straight into
 * the SEE_ globals. A snapshot made before the run travels to the dialog procedure as its
 * parameter, and Cancel writes it back. OK merely closes the dialog, since the globals already
 * hold the choices.
 */
#include "shell/see_dialog.h"

#include <algorithm>

#include "import/see.h"
#include "platform/dialog.h"
#include "resources/see_dialog.h"
#include "shell/dialog_values.h"

namespace {

// The settings as the dialog found them, which Cancel puts back.
struct see_settings {
    int32_t skip = SEE_bytes_to_skip;
    int word_type = SEE_word_type;
    int complex_pairs = SEE_complex;
    int big_endian = SEE_big_endian;

    void restore() const {
        SEE_bytes_to_skip = skip;
        SEE_word_type = word_type;
        SEE_complex = complex_pairs;
        SEE_big_endian = big_endian;
    }
};

void fill(HWND dialog) {
    set_dialog_integer(dialog, SEE_SKIP, SEE_bytes_to_skip);
    // Relies on consecutive control ids from SEE_TYPE_CHAR on. A stored type outside 0 to 4 is
    // shown as the nearest one, 7 as 4, while the setting keeps its value.
    check_dialog_button(dialog, SEE_TYPE_CHAR + std::clamp(SEE_word_type, 0, 4));
    check_dialog_button(dialog, SEE_complex == 1 ? SEE_COMPLEX : SEE_REAL);
    check_dialog_button(dialog, SEE_big_endian ? SEE_BIG : SEE_LITTLE);
    set_dialog_focus(dialog, SEE_SKIP, true);
}

// Reverses the id arithmetic of fill: the control at SEE_TYPE_CHAR + 2 stores type 2. An id
// outside the three groups changes nothing.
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
            if (event.id == SEE_SKIP) SEE_bytes_to_skip = dialog_integer(dialog, SEE_SKIP);
            break;
        case DIALOG_COMMAND:
            if (event.id == DIALOG_ID_OK) {
                end_dialog(dialog, 1);
            } else if (event.id == DIALOG_ID_CANCEL) {
                // The cast depends on SEE_dialog passing a see_settings pointer to run_dialog;
                // both places must change together.
                static_cast<const see_settings*>(dialog_param(dialog))->restore();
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
