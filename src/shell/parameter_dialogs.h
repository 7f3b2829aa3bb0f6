// The processing parameter dialog "ProcessBox" and the display parameter dialog "DisplayBox". Both
// store every change at once and put back what they found when cancelled; both end with 0 on OK
// and on Cancel alike, so callers simply redraw. A command opens "ProcessBox" on one field by
// calling that field's selector first; the dialog takes the flag when it opens.
#pragma once

#include "data/outcome.h"
#include "platform/dialog.h"
#include "platform/window_handle.h"

// Pending-focus selectors of "ProcessBox".
void select_proc_SN();  // S#
void select_proc_LB();
void select_proc_GF();
void select_proc_PA();
void select_proc_PB();
void select_proc_PC();
void select_proc_MH();
void select_proc_RM();
void select_proc_T1();
void select_proc_T2();
void select_proc_TP();  // the total of phase A, a field that is only shown

// The dialog procedures.
void ProcessBox_proc(HWND dialog, const dialog_event& event);
void DisplayBox_proc(HWND dialog, const dialog_event& event);

// Run the dialogs modally over `window`; 0 whether OK or Cancel closed them.
int open_ProcessBox(HWND window);
int open_DisplayBox(HWND window);
// TP without a value: "ProcessBox" on the phase A total; 1 (the shell installs it for the core).
int open_ProcessBox_on_phases(HWND window);

// Command-table action of S#, GF, RM, T1 and T2: the field's selector, then "ProcessBox".
template <void (*select)()>
outcome processing_field_action(HWND window, const char*, int) {
    select();
    open_ProcessBox(window);  // closed with Cancel is no failure
    return outcome::done();
}

// The pending-focus flags at their start values.
void reset_parameter_dialogs();
