// ID_RelValueBox: the value an integral should show. The raw sum of the integral beside the value
// it shows now, which the user changes.
#pragma once

#include "platform/dialog.h"

enum : int {
    REL_VALUE_ABSOLUTE = 19,  // the raw value (a text)
    REL_VALUE_CURRENT = 585,  // the value shown (an entry field)
};

extern const dialog_template INTEGRAL_VALUE_DIALOG;
