// SP_Box, the stacked plot's offsets: the horizontal room of the stack in percent (SP_BOX_X) and
// the vertical offset factor between planes (SP_BOX_Y), OK and Cancel.
#pragma once

#include "platform/dialog.h"

enum : int { SP_BOX_X = 617, SP_BOX_Y = 618 };

extern const dialog_template SP_BOX_DIALOG;
