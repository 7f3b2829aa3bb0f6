// INSERT: the axis of the current insert, its tick density, the printer's width correction and
// the Hz per cm on paper, and the buttons that delete it or choose its font.
#pragma once

#include "platform/dialog.h"

enum : int {
    INSERT_AXIS_NONE = 435,
    INSERT_AXIS_POINTS = 436,
    INSERT_AXIS_HZ = 437,
    INSERT_AXIS_PPM = 438,
    INSERT_TICK_DENSITY = 145,
    INSERT_PRINTER_FUDGE = 146,
    INSERT_HZ_PER_CM = 147,
    INSERT_DELETE = 121,
    INSERT_CHOOSE_FONT = 148,
};

extern const dialog_template INSERT_DIALOG;
