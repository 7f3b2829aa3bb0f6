// Stand-ins for services of subsystems that are not built yet, as the window and phase commands
// call them. Each goes when its owner lands.
#pragma once

#include "data/window_state.h"
#include "platform/window_handle.h"

// Shell: the processing parameter dialog opened at the total-phase fields.
void select_proc_TP();
int open_ProcessBox(HWND window);

// What the stand-ins answer or recorded; tests set and read these.
int standin_process_box_opened();
