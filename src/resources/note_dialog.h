// NOTE: the text of the current note, its vertical flag, and the buttons that delete it or choose
// its font.
#pragma once

#include "platform/dialog.h"

enum : int {
    NOTE_TEXT = 176,
    NOTE_VERTICAL = 1364,
    NOTE_DELETE = 122,
    NOTE_CHOOSE_FONT = 170,
};

extern const dialog_template NOTE_DIALOG;
