#include "shell/shrink_dialog.h"

#include "platform/dialog.h"
#include "processing/zero_fill.h"
#include "resources/shrink_dialog.h"
#include "shell/dialog_values.h"

namespace {

void sh_parm_proc(HWND dialog, const dialog_event& event) {
    switch (event.kind) {
        case DIALOG_INIT:
            set_dialog_integer(dialog, SH_PARM_POINTS, get_shrink_points());
            set_dialog_focus(dialog, SH_PARM_POINTS, true);
            break;
        case DIALOG_EDIT_CHANGED:
            if (event.id == SH_PARM_POINTS) set_shrink_points(dialog_integer(dialog, SH_PARM_POINTS));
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

int show_SH_Parm(HWND window) {
    const int kept = get_shrink_points();
    if (run_dialog(window, SH_PARM_DIALOG, &sh_parm_proc) == 1) return 1;
    set_shrink_points(kept);  // Cancel, or gone without an answer
    return 0;
}

int sh_parm_command(HWND window, const char*) {
    show_SH_Parm(window);
    return 1;
}
