// Numbers typed into dialog fields.
#pragma once

#include "platform/window_handle.h"

// The integer at the start of field `id` (at most its first 80 characters): leading blanks and a
// sign allowed, no number 0, a value beyond the range of int held at the nearer end.
int dialog_integer(HWND dialog, int id);
// Shows `value` in field `id` with "%d".
void set_dialog_integer(HWND dialog, int id, int value);
