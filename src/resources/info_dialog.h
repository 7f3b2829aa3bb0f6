// The INFO dialog: the descriptive texts of the data set, one field each (control ids in
// data/tailer.h), with OK and Cancel.
#pragma once

#include "platform/dialog.h"

extern const dialog_template INFO_DIALOG;
