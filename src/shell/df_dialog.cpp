/*
 * Edits the digital filter's cutoff and order on a local copy. The copy is filled from the current
 * settings when it is constructed, each edit changes only the copy, and OK alone passes it to the
 * setters, so Cancel has nothing to undo.
 */
#include "shell/df_dialog.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "data/services.h"
#include "platform/dialog.h"
#include "processing/digital_filter.h"
#include "resources/df_dialog.h"

namespace {

// The working copies the fields edit; OK stores them.
struct df_values {
    float cutoff = get_DF_cutoff();
    int order = get_DF_order();
};

// A negative value beeps and is taken positive.
template <class T>
T positive(T value) {
    // Only the returned number changes sign; the field keeps its text, so a typed -5 beeps and is
    // held as 5.
    if (value < 0) {
        message_beep(0);
        return -value;
    }
    return value;
}

void df_proc(HWND dialog, const dialog_event& event) {
    auto* values = dialog_context<df_values>(dialog, event);
    switch (event.kind) {
        case DIALOG_INIT: {
            char text[64];
            std::snprintf(text, sizeof text, "%6.1f", double(values->cutoff));
            set_dialog_text(dialog, DF_CUTOFF, text);
            std::snprintf(text, sizeof text, "%d", values->order);
            set_dialog_text(dialog, DF_ORDER, text);
            set_dialog_focus(dialog, DF_CUTOFF, true);
            break;
        }
        case DIALOG_EDIT_CHANGED: {
            // Text with no leading number converts to 0, so an emptied field holds 0 until
            // something is typed.
            const std::string text = get_dialog_text(dialog, event.id);
            if (event.id == DF_CUTOFF)
                values->cutoff = positive(float(std::atof(text.c_str())));
            else if (event.id == DF_ORDER)
                values->order = positive(std::atoi(text.c_str()));
            break;
        }
        case DIALOG_COMMAND:
            if (event.id == DIALOG_ID_OK) {
                set_DF_cutoff(values->cutoff);
                set_DF_order(values->order);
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

int show_DF_dialog(HWND window) {
    df_values values;
    // The copy lives on this stack frame, so it must outlast the dialog; run_dialog returns only
    // with the dialog's result.
    return run_dialog(window, DF_DIALOG, df_proc, &values);
}
