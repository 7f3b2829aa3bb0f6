// The command interpreter: one typed line becomes one command. It saves an undo step, takes the
// first word of the line (ended by blank, CR, LF or "="), runs the first entry of the command
// table that holds the word, and otherwise the two-character command the line begins with.
#pragma once

#include "platform/window_handle.h"

// Runs the command line: 1 done, 2 a reply stands in the command line, 0 not a command or failed.
int interpret_command(HWND window);
