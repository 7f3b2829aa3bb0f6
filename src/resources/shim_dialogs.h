// The shimming simulator's three dialogs: the nine shim settings, their key-press increments and
// the simulation's parameters.
#pragma once

#include "platform/dialog.h"

enum : int {
    SHIM_SETTING_Z0 = 136,    // edits 136 to 144: Z0 to Z8
    SHIM_ZERO_ALL = 1272,     // "Zero All"
    SHIM_INCREMENT_Z0 = 208,  // edits 208 to 216: Z0 to Z8
    SHIM_LINE_WIDTH = 180,
    SHIM_SAMPLE_LENGTH = 181,
    SHIM_MINISAMPLES = 182,
    SHIM_POINTS = 183,
    SHIM_RANDOMIZE_LEVEL = 184,
    SHIM_SWEEP_WIDTH = 185,
};

extern const dialog_template QEL_SET_GRADIENTS_DIALOG;
extern const dialog_template QEL_SET_INCREMENTS_DIALOG;
extern const dialog_template QEL_PARAMETERS_DIALOG;
