// SH_Parm, the shrink settings of S@: three lines of text, the number of points (SH_PARM_POINTS),
// OK and Cancel. Its caption is empty.
#pragma once

#include "platform/dialog.h"

enum : int { SH_PARM_POINTS = 610 };

extern const dialog_template SH_PARM_DIALOG;
