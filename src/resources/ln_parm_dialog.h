// LN_Parm, the parameters of linear prediction (LN): the points to back predict, the points used
// for the prediction and the largest number of signals as entry fields, the direction as two
// radio buttons, and Cancel and OK.
#pragma once

#include "platform/dialog.h"

enum : int {
    LN_PARM_POINTS = 630,
    LN_PARM_MDIM = 631,
    LN_PARM_NSIG = 632,
    LN_PARM_FORWARD = 633,
    LN_PARM_BACKWARD = 634,
};

extern const dialog_template LN_PARM_DIALOG;
