/*
 * Runs the shared integer dialog on the shrink points through a getter and setter; the command
 * reports done even after Cancel.
 */
#include "shell/shrink_dialog.h"

#include "processing/zero_fill.h"
#include "resources/shrink_dialog.h"
#include "shell/dialog_values.h"

int show_SH_Parm(HWND window) {
    return run_integer_setting_dialog(window, SH_PARM_DIALOG, SH_PARM_POINTS, get_shrink_points,
                                      set_shrink_points);
}

outcome sh_parm_command(HWND window, const char*) {
    show_SH_Parm(window);
    return outcome::done();
}
