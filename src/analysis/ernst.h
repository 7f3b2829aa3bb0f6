// The Ernst angle calculator: the flip angle that gives the most signal per unit time for a
// recycle time and a T1, answered on the command line.
#pragma once

#include "data/services.h"

// Reads "<recycle time> <T1>" (seconds) from the command words and appends the answer or the
// reason it cannot be given. Always 2 (a reply was appended).
outcome ERNST_command(HWND window, const char* word);
