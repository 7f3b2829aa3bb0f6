#include "shell/pts2ave_dialog.h"

#include "platform/dialog.h"
#include "processing/baseline.h"
#include "resources/pts2ave_dialog.h"
#include "shell/dialog_values.h"

namespace {

void pts2ave_proc(HWND dialog, const dialog_event& event) {
    switch (event.kind) {
        case DIALOG_INIT:
            set_dialog_integer(dialog, PTS2AVE_POINTS, get_points_to_average());
            set_dialog_focus(dialog, PTS2AVE_POINTS, true);
            break;
        case DIALOG_EDIT_CHANGED:
            if (event.id == PTS2AVE_POINTS) set_points_to_average(dialog_integer(dialog, PTS2AVE_POINTS));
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

int show_PTS2AVE(HWND window) {
    const int kept = get_points_to_average();
    if (run_dialog(window, PTS2AVE_DIALOG, &pts2ave_proc) == 1) return 1;
    set_points_to_average(kept);  // Cancel, or gone without an answer
    return 0;
}

int pts2ave_command(HWND window, const char*) {
    show_PTS2AVE(window);
    return 1;
}
