// ROTATION, the data rotation control that rotate_data asks before it removes a decay's group
// delay (registered with the processing at start).
#pragma once

#include "platform/window_handle.h"

// Shows the dialog on RD_points, RD_direction and the decimation and firmware version of
// headerA; every change is stored at once. OK gives 1; Cancel (or a dialog gone without an
// answer) puts the four values back and gives 0; "Save Changes" keeps them and gives 0.
int show_rotation_dialog(HWND window);
