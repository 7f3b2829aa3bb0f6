// The peak list's files and clipboard tables as the DP keys reach them: G reads a peak-list file,
// S saves one, s writes the spreadsheet file, T and P copy the full and the short table. The three
// file dialogs share one path, so each starts with the name chosen last. A file is written whole
// or not at all (beside its name first), and a file that cannot be read or written is told.
#pragma once

#include "data/outcome.h"
#include "platform/window_handle.h"

// Done when the file was read or written; cancelled when no file was chosen; else failed with the
// reason (the box's text where one was shown).
outcome ask_peak_list_file(HWND window);
outcome save_peak_list_file(HWND window);
outcome export_peak_list_spreadsheet(HWND window);
// 1 when the clipboard took the table.
int peak_list_to_clipboard(HWND window, int full);
