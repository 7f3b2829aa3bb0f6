// The PROCESSTYPE dialog: one radio button per process type (controls 541 to 548, in the order
// of process_type_dialog_state::buttons) in a group "&Type", with OK and Cancel. Its caption is
// empty.
#pragma once

#include "platform/dialog.h"

extern const dialog_template PROCESS_TYPE_DIALOG;
