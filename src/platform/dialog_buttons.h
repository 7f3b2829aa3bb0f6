// A dialog's buttons as one table: for each button id, what pressing it does and the result it
// then ends the dialog with. A procedure hands its DIALOG_COMMAND events to press_dialog_button
// instead of spelling out a switch over its buttons.
#pragma once

#include <climits>
#include <span>

#include "platform/dialog.h"

// The result of a button that leaves the dialog open (a radio button, Choose Font ...).
inline constexpr int DIALOG_STAYS_OPEN = INT_MIN;

struct dialog_button {
    int id = 0;
    // What the dialog ends with once the button is pressed; DIALOG_STAYS_OPEN keeps it open.
    int result = DIALOG_STAYS_OPEN;
    // Done first, with the dialog and the button's id; false keeps the dialog open whatever
    // `result` says (a Delete with nothing to delete). Null: nothing to do but end.
    bool (*press)(HWND dialog, int id) = nullptr;
};

// Presses the row of `id`: its action, then the end of the dialog with its result. False when no
// row has that id (the dialog is left as it is).
inline bool press_dialog_button(HWND dialog, int id, std::span<const dialog_button> buttons) {
    for (const dialog_button& b : buttons) {
        if (b.id != id) continue;
        const bool done = b.press ? b.press(dialog, id) : true;
        if (done && b.result != DIALOG_STAYS_OPEN) end_dialog(dialog, b.result);
        return true;
    }
    return false;
}

// The procedure of a dialog whose fields are filled as it opens and stored as each one changes,
// and whose buttons are a table.
template <void (*fill)(HWND dialog), void (*store)(HWND dialog, int id), const auto& buttons>
void fields_and_buttons_proc(HWND dialog, const dialog_event& event) {
    switch (event.kind) {
        case DIALOG_INIT:
            fill(dialog);
            break;
        case DIALOG_EDIT_CHANGED:
            store(dialog, event.id);
            break;
        case DIALOG_COMMAND:
            press_dialog_button(dialog, event.id, buttons);
            break;
        default:
            break;
    }
}
