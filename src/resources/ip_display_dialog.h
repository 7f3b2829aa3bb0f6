// IP_DISPLAY: the amplitudes of the four edge spectra of the 2D display and the four margins of
// its plot, as fractions of the whole drawing.
#pragma once

#include "platform/dialog.h"

enum : int {
    IP_AMPLITUDE_TOP = 447,
    IP_AMPLITUDE_BOTTOM = 439,
    IP_AMPLITUDE_LEFT = 441,
    IP_AMPLITUDE_RIGHT = 446,
    IP_MARGIN_TOP = 445,
    IP_MARGIN_BOTTOM = 442,
    IP_MARGIN_LEFT = 443,
    IP_MARGIN_RIGHT = 444,
};

extern const dialog_template IP_DISPLAY_DIALOG;
