/*
 * Runs the INFO dialog on a state object built over headerA; any result but 1 undoes the edits,
 * and the command reports done either way.
 */
#include "shell/info_dialog.h"

#include "data/dataset.h"
#include "data/services.h"
#include "data/tailer.h"
#include "platform/dialog.h"
#include "resources/info_dialog.h"
#include "shell/field_dialog.h"

outcome info_dialog(HWND window) {
    info_dialog_state state(headerA);
    if (run_field_dialog(window, INFO_DIALOG, state, INFO_NAME1) == 1) {
        data_modified = 1;
        redraw_after_command(window);
    } else {
        state.cancel();  // also when the dialog went away without an answer
    }
    return outcome::done();
}
