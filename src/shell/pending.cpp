// See pending.h.
#include "shell/pending.h"

#include "data/pending.h"

// ---- File commands ----------------------------------------------------------------------------------
int delete_file_dialog(HWND, const char*) {
    return not_available_yet("Delete file");
}

// ---- Dialogs and views the sub-routine tables open --------------------------------------------------
int open_AC_Box(HWND) {
    return not_available_yet("AC_Box");
}
void select_proc_MH() {
    not_available_yet("ProcessBox");
}
int open_ProcessBox(HWND) {
    return not_available_yet("ProcessBox");
}
void window_view_recalc() {
    not_available_yet("WV");
}
// WindowView cannot be entered yet, so there is nothing to leave.
void exit_window_view(HWND, int) {}

// ---- The processing dialog ------------------------------------------------------------------------
void select_proc_LB() {
    not_available_yet("ProcessBox");
}
void select_proc_PA() {
    not_available_yet("ProcessBox");
}
void select_proc_PB() {
    not_available_yet("ProcessBox");
}
void select_proc_PC() {
    not_available_yet("ProcessBox");
}

// ---- Mail --------------------------------------------------------------------------------------------
int email_file(HWND, const char*) {
    return not_available_yet("EF");
}

// ---- Shut-down -----------------------------------------------------------------------------------------
// No CSA pattern is computed yet, so there is none to release.
void free_CSA() {}

// ---- Menu commands ------------------------------------------------------------------------------------
int open_DisplayBox(HWND) {
    return not_available_yet("DisplayBox");
}
int do_NetTime(HWND) {
    return not_available_yet("NetTime");
}
