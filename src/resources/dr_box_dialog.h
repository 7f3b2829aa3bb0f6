// DR_Box: the relaxation and kinetics fit's function, how a slice is measured, the plot's X scale
// and the fit parameters.
#pragma once

#include "platform/dialog.h"

enum : int {
    DR_BOX_MAXIMUM_AMP = 335,
    DR_BOX_RELAXATION_TIME = 336,
    DR_BOX_INVERSION = 337,
    DR_BOX_X_SCALE = 338,
    DR_BOX_RATE_CONSTANT = 1367,
};

extern const dialog_template DR_BOX_DIALOG;
