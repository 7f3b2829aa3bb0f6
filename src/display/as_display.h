// The add/subtract buffer (analysis/as_buffer.h) on the 1D plot, and its AS_Parm_Box dialog.
#pragma once

#include "data/outcome.h"
#include "platform/dc.h"
#include "platform/window_handle.h"

struct view_context;

// After the spectrum while the dual display is on: the buffer's real parts (shifted by the
// offset, times the multiplier) above the spectrum's baseline by the vertical offset, or in
// difference mode the spectrum minus the buffer. A missing buffer, or one of another size, is
// reported once: the dual display goes off. In AS the offset and the mode are written at the top.
void draw_AS_buffer(const view_context& view, DC& dc, int width, int height);

// AS_Parm_Box: multiplier (26), horizontal offset (27), vertical offset (25), each stored as it is
// typed; the focus goes to the field last asked for. Cancel puts the three back and beeps. 1.
int open_AS_Parm_Box(HWND window);
// AM: the dialog with the multiplier focused, then a redraw.
outcome AM_command(HWND window);
