// Stand-ins for services of other subsystems that the window and phase commands call and whose
// owners have not landed yet. Each definition is weak, so the owner's real one takes over as
// soon as it is linked; the standin_* accessors exist only for the stand-ins and go with them.
#pragma once

#include <string>

// Command log (data model): log_command writes the current command line, a blank, the text and
// CR LF while logging is on; rewind_command_log steps back over the last line end.
int log_command(const char* text);
int rewind_command_log();

// Keyboard state at this moment (platform): 1 while the key is held.
int shift_key_held();
int control_key_held();

// What the stand-ins recorded or answer; tests set and read these.
std::string& standin_command_log();
void standin_set_keys(int shift, int control);
