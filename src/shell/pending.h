// Entries of the shell's own commands and dialogs that other parts and the shell's own tables call
// before they are built. Each action says "<feature> is not available yet" (not_available_yet)
// and fails; ending what cannot exist yet does nothing. The module that builds an entry deletes
// it here.
#pragma once

#include "platform/window_handle.h"
