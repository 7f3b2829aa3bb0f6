// Entries of the shell's own commands that other parts call before they are built. Each action
// says "<feature> is not available yet" (not_available_yet) and fails. The module that builds an
// entry deletes it here.
#pragma once

#include "platform/window_handle.h"

// ---- File commands: deleting a file (DE, DO DELETEFILE) ---------------------------------------------
// Deletes the named file as the file-delete command does (an empty name lets the user choose); 1 or 0.
int delete_file_dialog(HWND window, const char* name);
