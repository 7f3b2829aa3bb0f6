// AS_Parm_Box: the add/subtract buffer's multiplier, horizontal offset (points) and vertical
// offset (percent of the plot height).
#pragma once

#include "platform/dialog.h"

enum : int {
    AS_PARM_VERTICAL = 25,
    AS_PARM_MULTIPLIER = 26,
    AS_PARM_OFFSET = 27,
};

extern const dialog_template AS_PARM_DIALOG;
