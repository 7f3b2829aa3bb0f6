// The command interpreter: one typed line becomes one command. It saves an undo step, takes the
// first word of the line (ended by blank, CR, LF or "="), runs the first entry of the command
// table that holds the word, and otherwise the two-character command the line begins with.
#pragma once

#include "data/outcome.h"
#include "platform/window_handle.h"

// Runs the command line and gives how it ended: done (its reply standing in the command line when
// it appended one), or refused ("Not a Valid Command" for a word the table does not know), failed
// or cancelled with the reason.
outcome interpret_command(HWND window);
