// ROTATION, the data rotation control of RD: the number of rotations, the decimation and the
// firmware version as entry fields, the direction as two radio buttons, and OK, Cancel and
// "Save Changes".
#pragma once

#include "platform/dialog.h"

enum : int {
    ROTATION_POINTS = 620,
    ROTATION_DECIMATION = 621,
    ROTATION_FIRMWARE = 622,
    ROTATION_RIGHT = 623,
    ROTATION_LEFT = 624,
    ROTATION_SAVE = 625,
};

extern const dialog_template ROTATION_DIALOG;
