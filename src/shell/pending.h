// Entries of the shell's own commands and dialogs that other parts and the shell's own tables call
// before they are built. Each action says "<feature> is not available yet" (not_available_yet)
// and fails; ending what cannot exist yet does nothing. The module that builds an entry deletes
// it here.
#pragma once

#include "platform/window_handle.h"

// ---- Views the sub-routine tables open --------------------------------------------------------------
// WindowView: its Ctrl+Z recalculation, and leaving it (keep: the result stays).
void window_view_recalc();
void exit_window_view(HWND window, int keep);

