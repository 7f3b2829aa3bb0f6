// The shell targets: the program's layers at their start values, a headless main window whose
// procedure swallows the keys it is sent (a command line a macro types goes no further), and the
// program's idle step, so that macros run as they do in the program. The working folder is the
// process's private folder.
#pragma once

#include "platform/window_handle.h"

namespace kavo_fuzz {

// Puts every layer back to its start values and returns the main window (made once).
HWND fresh_shell();

}  // namespace kavo_fuzz
