// "AC_Box", the factor AC multiplies the vertical scale by, and "CX_Setup", how CX reinterprets the
// 32-bit words of the current slice.
#pragma once

#include "platform/dialog.h"

enum : int {
    AC_FACTOR_FIELD = 20,
    CX_SWAP_FLOATS = 200,       // mode 0
    CX_INTEGER_TO_FLOAT = 149,  // mode 1
    CX_SWAPPED_INTEGER = 150,   // mode 2
};

extern const dialog_template AC_BOX;
extern const dialog_template CX_SETUP;
