// What every subsystem reads of the main window: the size of the drawing area, the height of the
// tool bar that lies over its top, and the mouse as the window last saw it. The shell's size,
// tool-bar and mouse handlers keep these up to date. The size and the tool bar's height are globals
// of data/state.h.
#pragma once

#include "data/state.h"

// The last mouse position in client pixels (y not less the tool bar).
int get_mouse_x();
int get_mouse_y();
void set_mouse_position(int x, int y);

// While suspended the main window's vertical scroll bar does nothing (child bars still reach their
// owners).
void set_vscroll_suspended(int on);
int is_vscroll_suspended();

// Whether the left or right button is held (set on its button-down, cleared on its button-up).
int is_left_button_down();
void set_left_button_down(int down);
int is_right_button_down();
void set_right_button_down(int down);
