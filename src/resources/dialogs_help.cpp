/*
 * Lays out the About box and the window-size dialog as two constant tables of controls, each
 * wrapped into its template with a fixed size.
 */
#include "resources/dialogs_help.h"

#include "resources/dialog_layout.h"

namespace {

// The trailing group number is left out here and takes its default. OK and Cancel span 60 to 180,
// centred in the width of 240.
constexpr dialog_control ABOUT_CONTROLS[] = {
    {CONTROL_STATIC, -1, "Kavo", 10, 8, 220, 10, DLG_CENTER},
    {CONTROL_STATIC, -1, "A workbench for NMR data: processing, display, analysis and simulation", 10, 20,
     220, 18, DLG_CENTER},
    {CONTROL_EDIT, ABOUT_OS_FIELD, "", 10, 44, 220, 12, DLG_READ_ONLY},
    {CONTROL_EDIT, ABOUT_COMPILE_FIELD, "", 10, 60, 220, 12, DLG_READ_ONLY},
    ok_button(60, 80),
    cancel_button(130, 80),
};

// The frame covers 6 to 134 across and 4 to 54 down, so a third field row would need a taller
// frame and lower buttons.
constexpr dialog_control WINDOW_SIZE_CONTROLS[] = {
    {CONTROL_GROUP_BOX, -1, "Window Size in Pixels", 6, 4, 128, 50},
    {CONTROL_STATIC, -1, "Size X", 14, 18, 40, 10},
    {CONTROL_EDIT, WINDOW_SIZE_X_FIELD, "", 60, 16, 64, 12},
    {CONTROL_STATIC, -1, "Size Y", 14, 36, 40, 10},
    {CONTROL_EDIT, WINDOW_SIZE_Y_FIELD, "", 60, 34, 64, 12},
    ok_button(14, 62),
    cancel_button(76, 62),
};

}  // namespace

const dialog_template ABOUT_BOX = dialog_over("AboutBox", "About Kavo", 240, 102, ABOUT_CONTROLS);
const dialog_template WINDOW_SIZE_DIALOG =
    dialog_over("WINDOW_SIZE", "Window Size", 140, 84, WINDOW_SIZE_CONTROLS);
