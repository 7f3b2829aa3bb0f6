#include "shell/info_dialog.h"

#include "data/dataset.h"
#include "data/services.h"
#include "data/tailer.h"
#include "platform/dialog.h"
#include "resources/info_dialog.h"

namespace {

void fill_fields(HWND dialog, const info_dialog_state& state) {
    int count = 0;
    const int* ids = info_dialog_state::field_ids(&count);
    for (int i = 0; i < count; ++i) set_dialog_text(dialog, ids[i], state.text(ids[i]).c_str());
    set_dialog_focus(dialog, INFO_NAME1, true);
}

void info_proc(HWND dialog, const dialog_event& event) {
    auto* state =
        static_cast<info_dialog_state*>(event.kind == DIALOG_INIT ? event.param : dialog_param(dialog));
    switch (event.kind) {
        case DIALOG_INIT:
            fill_fields(dialog, *state);
            break;
        case DIALOG_EDIT_CHANGED:
            state->edit(event.id, get_dialog_text(dialog, event.id).c_str());
            break;
        case DIALOG_COMMAND:
            if (event.id == DIALOG_ID_OK) {
                end_dialog(dialog, 1);
            } else if (event.id == DIALOG_ID_CANCEL) {
                state->cancel();
                end_dialog(dialog, 0);
            }
            break;
        default:
            break;
    }
}

}  // namespace

int info_dialog(HWND window) {
    info_dialog_state state(headerA);
    if (run_dialog(window, INFO_DIALOG, &info_proc, &state) == 1) {
        data_modified = 1;
        redraw_after_command(window);
    } else {
        state.cancel();  // also when the dialog went away without an answer
    }
    return 1;
}
