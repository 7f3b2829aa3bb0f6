/*
 * Sets a header's process type, either from the word typed after the command or through a modal
 * dialog. The command checks the word, then that nothing follows it, and only then writes the
 * header. The dialog works through a state object opened on the header: the procedure passes
 * button clicks to it, and the result of the run decides whether its changes stay or are
 * cancelled.
 */
#include "shell/process_type_dialog.h"

#include "data/command_args.h"
#include "data/dataset.h"
#include "data/process_type.h"
#include "data/services.h"
#include "platform/dialog.h"
#include "resources/process_type_dialog.h"

namespace {

void process_type_proc(HWND dialog, const dialog_event& event) {
    auto* state = dialog_context<process_type_dialog_state>(dialog, event);
    switch (event.kind) {
        case DIALOG_INIT: {
            const int control = state->checked_control();
            check_dialog_button(dialog, control);
            set_dialog_focus(dialog, control);
            break;
        }
        case DIALOG_COMMAND:
            if (event.id == DIALOG_ID_OK) {
                end_dialog(dialog, 1);
            } else if (event.id == DIALOG_ID_CANCEL) {
                end_dialog(dialog, 0);
            } else if (state->click(event.id)) {
                // The mark moves only when click() accepts the id, so a command from another
                // control leaves the buttons as they are.
                check_dialog_button(dialog, event.id);
            }
            break;
        default:
            break;
    }
}

}  // namespace

outcome process_type_command(HWND window, cdff_header& header) {
    const char* word = next_command_token(" ,\r\n");
    if (!word) {
        if (process_type_dialog(window, header)) return outcome::done();
        return outcome::failed("PT: the process type was not set.", told_by::status);
    }
    if (process_type_index(word) < 0)
        return refuse_reply(
            "   PT %s: the process types are 1D, 2D_MAGNITUDE, 2D_TPPI, 2D_HYPERCOMPLEX, "
            "2D_ECHOANTIECHO, 2D_STATESTPPI, 3D_GENERIC and 4D_GENERIC.",
            word);
    // Tested before the header is written, so a surplus word leaves the old type in place.
    if (const outcome more = no_word_left("PT", " ,\r\n"); !more) return more;
    header.set_process_type(word);
    return outcome::done();
}

int process_type_dialog(HWND window, cdff_header& header) {
    process_type_dialog_state state;
    state.open(header, headerA);
    // `state` is a local that outlasts the modal run, so the pointer given to the procedure stays
    // valid throughout.
    if (run_dialog(window, PROCESS_TYPE_DIALOG, &process_type_proc, &state) != 1) {
        state.cancel();  // Cancel, or gone without an answer
        return 0;
    }
    redraw_after_command(window);
    return 1;
}
