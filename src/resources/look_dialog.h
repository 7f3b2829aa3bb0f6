// LOOKPARMS, the file viewer's settings: the starting position, the number of lines and the file
// type (one radio button per layout), OK and Cancel.
#pragma once

#include "platform/dialog.h"

enum : int {
    LOOK_PARMS_POSITION = 365,
    LOOK_PARMS_LINES = 506,
    LOOK_PARMS_BINARY = 160,
    LOOK_PARMS_CDFF = 161,
    LOOK_PARMS_UNIX = 162,
    LOOK_PARMS_MACINTOSH = 163,
    LOOK_PARMS_ASPECT = 164,
    LOOK_PARMS_1280 = 165,
};

extern const dialog_template LOOK_PARMS_DIALOG;
