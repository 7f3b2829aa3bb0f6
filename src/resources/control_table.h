// A dialog's controls laid out by a loop at compile time, so that the template built on them is a
// constant like every other dialog's: at most N controls, `count` of them filled.
#pragma once

#include "platform/dialog.h"

template <int N>
struct control_table {
    dialog_control controls[N] = {};
    int count = 0;

    // A control past N stops the compilation of the table that holds it.
    constexpr void add(const dialog_control& control) { controls[count++] = control; }
};
