// PTS2AVE, the points averaged at each end by BF and FR (2A): two lines of text, the count
// (PTS2AVE_POINTS), OK and Cancel.
#pragma once

#include "platform/dialog.h"

enum : int { PTS2AVE_POINTS = 551 };

extern const dialog_template PTS2AVE_DIALOG;
