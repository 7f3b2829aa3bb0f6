// SEE: the layout of a raw binary file for the SEE command: bytes to skip, the type of the
// numbers, real or complex values and the byte order.
#pragma once

#include "platform/dialog.h"

enum : int {
    SEE_SKIP = 594,
    SEE_TYPE_CHAR = 595,  // to SEE_TYPE_CHAR + 4, double: the word types in order
    SEE_TYPE_SHORT = 596,
    SEE_TYPE_INT = 597,
    SEE_TYPE_FLOAT = 598,
    SEE_TYPE_DOUBLE = 599,
    SEE_REAL = 600,
    SEE_COMPLEX = 601,
    SEE_BIG = 602,
    SEE_LITTLE = 603,
    SEE_TYPE_GROUP = 604,
    SEE_COMPLEX_GROUP = 605,
    SEE_ENDIAN_GROUP = 606,
};

extern const dialog_template SEE_DIALOG;
