// WORKSHEET: a modeless note pad with one multi-line field, "Exit WorkSheet" (keeps the text) and
// "Cancel" (puts back the text it opened with).
#pragma once

#include "platform/dialog.h"

enum : int { WORKSHEET_TEXT = 207 };

extern const dialog_template WORKSHEET_DIALOG;
