// FILENEWBOX: the acquisition parameters and texts of a new, empty data set (control ids in
// data/new_file.h), with OK and Cancel.
#pragma once

#include "platform/dialog.h"

extern const dialog_template FILENEWBOX;
