// The shimming simulator as a sub-routine of the shell: `qel` and `SM` enter it, Return leaves it.
// While it runs the window shows the model's picture, the keys of its table drive the model, the
// tool bar is hidden and the scroll bars are the simulator's own (the vertical one scales the
// picture).
#pragma once

#include "data/outcome.h"
#include "platform/window_handle.h"

// Enters the sub-routine, building the model on the first entry; when the model's
// buffers cannot be had the sub-routine is not entered and the command fails.
outcome enter_QEL_mode(HWND window);
// Leaves it: title, menu, tool bar, the data set's domain and the main scroll positions back.
void exit_shim_sim_mode(HWND window);

// The scroll positions kept while the sub-routine runs or rests (tests).
void reset_shim_mode_state();
