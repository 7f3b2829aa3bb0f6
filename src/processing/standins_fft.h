// Stand-ins for services of other subsystems that the transforms and the point-count edits call
// and whose owners have not landed yet. Each definition is weak, so the owner's real one takes
// over as soon as it is linked; the standin_* setters exist only for the stand-ins and go with them.
#pragma once

#include <cstdint>

#include "platform/window_handle.h"

// 2D display: non-zero while the 2D intensity or contour display is on.
int is_2D_display();
// Shell: 1 while the worksheet view (WindowView) is active.
int16_t in_window_view();

void standin_set_2D_display(int on);
void standin_set_window_view(int on);
