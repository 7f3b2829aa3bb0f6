// The About box and the window-size dialog of the WS command.
#pragma once

#include "platform/dialog.h"

// "AboutBox": the program's name and purpose, the system line (field 709) and the build line
// (field 619), with OK and Cancel.
extern const dialog_template ABOUT_BOX;
// "WINDOW_SIZE": the size of the window in pixels, width in field 707 and height in field 708.
extern const dialog_template WINDOW_SIZE_DIALOG;

enum : int {
    ABOUT_COMPILE_FIELD = 619,
    ABOUT_OS_FIELD = 709,
    WINDOW_SIZE_X_FIELD = 707,
    WINDOW_SIZE_Y_FIELD = 708,
};
