// The line fit's two boxes: FRACTIONL_BOX, the fraction Lorentzian of new lines, and LFBOX ("LF
// Parameters"), every value of the current line with its Iterate switches and the buttons that
// move through the lines.
#pragma once

#include "platform/dialog.h"

enum : int {
    FRACTIONL_FIELD = 374,
    LF_ITERATE_FRACTION = 154,
    LF_ITERATE_SHIFT = 155,
    LF_ITERATE_HEIGHT = 156,
    LF_ITERATE_WIDTH = 157,
    LF_APPLY = 449,
    LF_AREA = 450,
    LF_REL_AREA = 451,
    LF_DELETE = 452,
    LF_FRACTION = 453,
    LF_LINE_NUMBER = 454,
    LF_REL_HEIGHT = 455,
    LF_HEIGHT = 456,
    LF_NEXT = 457,
    LF_PREVIOUS = 458,
    LF_HZ = 459,
    LF_PPM = 460,
    LF_WIDTH = 461,
};

extern const dialog_template FRACTIONL_DIALOG;
extern const dialog_template LF_PARAMETERS_DIALOG;
