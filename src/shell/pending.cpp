// See pending.h.
#include "shell/pending.h"

#include "data/pending.h"

// ---- Views the sub-routine tables open --------------------------------------------------------------
void window_view_recalc() {
    not_available_yet("WV");
}
// WindowView cannot be entered yet, so there is nothing to leave.
void exit_window_view(HWND, int) {}

