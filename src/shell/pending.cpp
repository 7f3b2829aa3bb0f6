// See pending.h.
#include "shell/pending.h"

#include "data/pending.h"
#include "processing/standins_window.h"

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

// ---- The processing dialog's total-phase field (TP without a value), declared with the phase
// commands that call it ---------------------------------------------------------------------------------
void select_proc_TP() {
    not_available_yet("ProcessBox");
}
