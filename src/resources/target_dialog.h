// TargetBox: the point (and slice) under the read-out cursor with its Hz and ppm, which the user
// retypes to reference the spectrum there, and the two peak-selection check boxes.
#pragma once

#include "platform/dialog.h"

enum : int {
    TARGET_HZ_1 = 512,
    TARGET_HZ_2 = 513,
    TARGET_PPM_1 = 515,
    TARGET_PPM_2 = 516,
    TARGET_POINT = 518,
    TARGET_SLICE = 519,
    TARGET_INTERPOLATE = 151,
    TARGET_SNAP = 173,
    TARGET_EXIT = 32779,
    TARGET_OFFSET_GROUP = 520,
    TARGET_PEAK_GROUP = 521,
};

extern const dialog_template TARGET_DIALOG;
