// Stand-ins for services of subsystems that are not built yet, as the window and phase commands
// call them. Each goes when its owner lands. The platform functions that core code calls (key
// state, cursors, mouse capture, the size message) also get weak definitions in
// standins_window.cpp, because the processing tests link no Qt: wherever the platform's own
// implementation is linked, it takes over.
#pragma once

#include "platform/window_handle.h"

// Shell: the last mouse position in the drawing area; the drawing size; the processing parameter
// dialog opened at the total-phase fields.
int get_mouse_x();
int get_mouse_y();
extern int draw_width;
extern int draw_height;
void select_proc_TP();
int open_ProcessBox(HWND window);

// What the stand-ins answer or recorded; tests set and read these.
void standin_set_keys(int shift, int control);  // the key state is_key_down reports
void standin_set_mouse(int x, int y);
int standin_process_box_opened();
