// CALC, the calculator ("KAVO Calculator"), and CALCULATION, the calculation type.
#pragma once

#include "platform/dialog.h"

enum : int {
    CALC_COMMENT = 236,         // "Calculation Comment"
    CALC_DECIMALS = 237,        // "Decimal Places"
    CALC_FIRST_INTEGRAL = 242,  // integral values 0..9: 242..251
    CALC_FIRST_MEMORY = 254,    // memories 0..9: 254..263
    CALC_FIRST_REGISTER = 268,  // registers 0..9: 268..277
    CALC_ENTER = 280,
    CALC_ADD,
    CALC_SUBTRACT,
    CALC_MULTIPLY,
    CALC_DIVIDE,
    CALC_CLEAR_ALL,
    CALC_SWAP,
    CALC_POWER,
    CALC_RECIPROCAL,
    CALC_LN,
    CALC_LOG10,
    CALC_EXP,
    CALC_ZOOM_INTEGRALS,
    CALC_ANSWER_TO_NOTE,
};

enum : int {
    CALCULATION_NATIVE = 301,
    CALCULATION_WIN32 = 302,
};

extern const dialog_template CALC_DIALOG;
extern const dialog_template CALCULATION_DIALOG;
