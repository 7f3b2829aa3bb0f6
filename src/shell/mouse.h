// The mouse handlers of the main window. Each button and move is offered to the active
// sub-routines in a fixed order (the first that applies takes it, a few let it go on) and falls
// back to the read-out cursor, which shows a crosshair and the position under it while the left
// button is held. Double clicks switch between the zoom region and the full spectrum; the middle
// button is Enter.
#pragma once

#include "platform/messages.h"
#include "platform/window_handle.h"
#include "shell/state.h"

// lparam: x in the low word, y in the high word, client pixels (y not less the tool bar).
void WM_LButtonDown(HWND window, msg_lparam lparam);
void WM_LButtonUp(HWND window, msg_lparam lparam);
void WM_RButtonDown(HWND window, msg_lparam lparam);
void WM_RButtonUp(HWND window, msg_lparam lparam);
void WM_MouseMove(HWND window, msg_lparam lparam);
void WM_LButtonDblClk(HWND window, msg_wparam wparam, msg_lparam lparam);
void WM_RButtonDblClk(HWND window, msg_wparam wparam, msg_lparam lparam);
void WM_MButtonDown(HWND window, msg_wparam wparam, msg_lparam lparam);

// PH's window: the cross cursor from entering PH (on the window and for the application), the
// cursors put back and a size message for a new layout when it ends. install_PH_window hands them
// to PH at start-up.
void PH_window_entered(HWND window);
void PH_window_left(HWND window);
void install_PH_window();

// The zoom region as it was before the last mouse zoom (the ZoomFBox dialog sets them too).
int get_saved_zoom_x0();
int get_saved_zoom_x1();
void set_saved_zoom_x0(int x);
void set_saved_zoom_x1(int x);

// PE: phase change per pixel of mouse movement (configuration MOUSE_SCALING_PE): a negative value
// is made positive, 0 becomes 1; 10 at start.
void set_mouse_scaling_PE(int scaling);
int get_mouse_scaling_PE();
// A double click asked for the zoom operation at the next release of the left button.
// dblclick_zoom_pending: shell state (shell/state.h).
