// Entries of the shell's own commands and dialogs that other parts and the shell's own tables call
// before they are built. Each action says "<feature> is not available yet" (not_available_yet)
// and fails; ending what cannot exist yet does nothing. The module that builds an entry deletes
// it here.
#pragma once

#include "platform/window_handle.h"

// ---- File commands: deleting a file (DE, DO DELETEFILE) ---------------------------------------------
// Deletes the named file as the file-delete command does (an empty name lets the user choose); 1 or 0.
int delete_file_dialog(HWND window, const char* name);

// ---- Views the sub-routine tables open --------------------------------------------------------------
// WindowView: its Ctrl+Z recalculation, and leaving it (keep: the result stays).
void window_view_recalc();
void exit_window_view(HWND window, int keep);

// ---- Mail (EF) ---------------------------------------------------------------------------------------
// Hands the file to the mail library: 1 sent, 0 not sent or no library, -1 entry missing.
int email_file(HWND window, const char* path);

// ---- Shut-down: the CSA pattern ----------------------------------------------------------------------
void free_CSA();

// ---- Menu commands: the NetTime command -------------------------------------------------------------
// The NetTime command; 1 when the clock was set.
int do_NetTime(HWND window);
