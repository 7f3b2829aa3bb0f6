// Stand-ins for services of subsystems that are not built yet, as the window and phase commands
// call them. Each goes when its owner lands. The platform functions that core code calls (key
// state, cursors, mouse capture, the size message) also get weak definitions in
// standins_window.cpp, because the processing tests link no Qt: wherever the platform's own
// implementation is linked, it takes over.
#pragma once

#include "data/window_state.h"
#include "platform/window_handle.h"

// Shell: the processing parameter dialog opened at the total-phase fields.
void select_proc_TP();
int open_ProcessBox(HWND window);

// What the stand-ins answer or recorded; tests set and read these.
void standin_set_keys(int shift, int control);  // the key state is_key_down reports
int standin_process_box_opened();
