// PPMLine: the pen of one PPM line: width, style and colour components.
#pragma once

#include "platform/dialog.h"

enum : int {
    PPM_PEN_WIDTH = 540,
    PPM_PEN_STYLE = 539,
    PPM_RED = 538,
    PPM_GREEN = 537,
    PPM_BLUE = 536,
    PPM_GUI_COLOR = 535,
};

extern const dialog_template PPM_LINE_DIALOG;
