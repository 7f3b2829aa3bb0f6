// DF_Box, the settings of the digital filters DL and DH: the cutoff in Hz and the filter order.
#pragma once

#include "platform/dialog.h"

enum : int {
    DF_CUTOFF = 640,
    DF_ORDER = 641,
};

extern const dialog_template DF_DIALOG;
