// Numbers typed into dialog fields.
#pragma once

#include "platform/window_handle.h"

struct dialog_template;

// The integer at the start of field `id` (at most its first 80 characters): leading blanks and a
// sign allowed, no number 0, a value beyond the range of int held at the nearer end.
int dialog_integer(HWND dialog, int id);
// The decimal number at the start of field `id` (at most its first `most` characters); text that is
// no number gives 0.
float dialog_float(HWND dialog, int id, int most = 80);
// Shows `value` in field `id` with "%d".
void set_dialog_integer(HWND dialog, int id, int value);

// Runs a dialog of one integer field `id` over a setting: the field opens with get(), every change
// is stored with set() at once, and Cancel (or a dialog gone without an answer) puts back the value
// it opened with. 1 after OK, else 0.
int run_integer_setting_dialog(HWND window, const dialog_template& dialog, int id, int (*get)(),
                               void (*set)(int));
