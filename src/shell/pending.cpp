// See pending.h.
#include "shell/pending.h"

#include "data/pending.h"

// ---- File commands ----------------------------------------------------------------------------------
int delete_file_dialog(HWND, const char*) {
    return not_available_yet("Delete file");
}

// ---- Views the sub-routine tables open --------------------------------------------------------------
void window_view_recalc() {
    not_available_yet("WV");
}
// WindowView cannot be entered yet, so there is nothing to leave.
void exit_window_view(HWND, int) {}

// ---- Mail --------------------------------------------------------------------------------------------
int email_file(HWND, const char*) {
    return not_available_yet("EF");
}

// ---- Shut-down -----------------------------------------------------------------------------------------
// No CSA pattern is computed yet, so there is none to release.
void free_CSA() {}

// ---- Menu commands ------------------------------------------------------------------------------------
int do_NetTime(HWND) {
    return not_available_yet("NetTime");
}
