// "LinkBox", the ten stored link strings and the link count limit, whose Execute buttons choose a
// link to start once the dialog has closed; and "LvlArray" and "ColorArray", the contour level
// multipliers and level colours of the 2D display, reached through the display's accessors. Each
// stores an edit at once and puts back what it found when cancelled.
#pragma once

#include "data/outcome.h"
#include "platform/dialog.h"
#include "platform/window_handle.h"
#include "shell/state.h"

// The link chosen with the Execute buttons: 0-9, or -1 for none. Reset at every opening of LinkBox
// and by Cancel.
// link_to_run: shell state (shell/state.h).

// Pending-focus selectors: LinkBox opens with that link's field focused.
void select_link_L1();
void select_link_L2();
void select_link_L3();
void select_link_L4();
void select_link_L5();
void select_link_L6();
void select_link_L7();
void select_link_L8();
void select_link_L9();
void select_link_L0();

// Starts the link link_to_run names and returns 0; with none chosen starts nothing and returns 1.
int run_link_string();

// The dialog procedures. LinkBox ends with 0 on OK and Cancel; LvlArray and ColorArray with 1 on
// OK, 0 on Cancel.
void LinkBox_proc(HWND dialog, const dialog_event& event);
void LvlArray_proc(HWND dialog, const dialog_event& event);
void ColorArray_proc(HWND dialog, const dialog_event& event);

// Command-table actions. L0-L9 and LI: link n's selector, LinkBox, then the link chosen runs (the
// window is drawn again when none was). LV and CR: their dialog over the 2D display's level count;
// done whether it was confirmed or cancelled.
outcome link_box_action(HWND window, const char* word, int n);
outcome level_array_action(HWND window, const char* word, int argument);
outcome color_array_action(HWND window, const char* word, int argument);

// The flags and link_to_run at their start values.
void reset_link_dialogs();
