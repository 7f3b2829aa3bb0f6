/*
 * Runs the shared integer-setting dialog on the baseline code's getter and setter; the command
 * ignores the dialog's answer and reports success either way.
 */
#include "shell/pts2ave_dialog.h"

#include "processing/baseline.h"
#include "resources/pts2ave_dialog.h"
#include "shell/dialog_values.h"

int show_PTS2AVE(HWND window) {
    return run_integer_setting_dialog(window, PTS2AVE_DIALOG, PTS2AVE_POINTS, get_points_to_average,
                                      set_points_to_average);
}

outcome pts2ave_command(HWND window, const char*) {
    show_PTS2AVE(window);
    return outcome::done();
}
