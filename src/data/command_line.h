// The typed command line as every subsystem reads it: the prompt ">" and what was typed,
// zero-terminated. The shell's key road builds, draws and runs it; the command log writes it
// beside each command's log line; commands read their words from it through the interpreter.
#pragma once

#include "data/state.h"

char* get_command_line();
// Copies `text` over the line (cut to fit).
void set_command_line(const char* text);
