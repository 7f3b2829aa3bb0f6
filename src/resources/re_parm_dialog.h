// RE_Parm: the five parameters of the resonance that RE extracts.
#pragma once

#include "platform/dialog.h"

enum : int {
    RE_AMPLITUDE = 581,
    RE_FREQUENCY = 582,
    RE_WIDTH_GAUSSIAN = 583,
    RE_WIDTH_LORENTZIAN = 584,
    RE_PHASE = 586,
};

extern const dialog_template RE_PARM_DIALOG;
