// The modal dialog over a set of edit fields that each write their header field at once: the
// fields are filled from the state on opening (`focus` gets the focus with its text selected),
// every edit is stored as it is typed, Cancel (or a dialog that goes away without an answer) puts
// the opening values back, and OK ends with 1, or with the state's accept() when it has one.
#pragma once

#include "platform/dialog.h"

// State: static const int* field_ids(int* count); std::string text(int id) const;
// bool edit(int id, const char* text); void cancel(); optionally int accept().
template <class State>
int run_field_dialog(HWND window, const dialog_template& tmpl, State& state, int focus) {
    struct context {
        State* state;
        int focus;
    } ctx{&state, focus};
    auto proc = [](HWND dialog, const dialog_event& event) {
        auto* c = dialog_context<context>(dialog, event);
        if (event.kind == DIALOG_INIT) {
            int count = 0;
            const int* ids = State::field_ids(&count);
            for (int i = 0; i < count; ++i) set_dialog_text(dialog, ids[i], c->state->text(ids[i]).c_str());
            set_dialog_focus(dialog, c->focus, true);
        } else if (event.kind == DIALOG_EDIT_CHANGED) {
            c->state->edit(event.id, get_dialog_text(dialog, event.id).c_str());
        } else if (event.kind == DIALOG_COMMAND && event.id == DIALOG_ID_OK) {
            if constexpr (requires { c->state->accept(); })
                end_dialog(dialog, c->state->accept() ? 1 : 0);
            else
                end_dialog(dialog, 1);
        } else if (event.kind == DIALOG_COMMAND && event.id == DIALOG_ID_CANCEL) {
            c->state->cancel();
            end_dialog(dialog, 0);
        }
    };
    const int result = run_dialog(window, tmpl, proc, &ctx);
    if (result < 0) state.cancel();  // gone without an answer
    return result;
}
