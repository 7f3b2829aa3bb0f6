// Entries of the processing that the rest of the program calls before the processing builds them.
// Each action says "<feature> is not available yet" (not_available_yet) and fails; a query gives
// the true answer while its feature is missing; ending or clearing what cannot exist yet does
// nothing. The module that builds an entry deletes it here.
#pragma once

#include "data/memory.h"
#include "platform/dc.h"
#include "platform/window_handle.h"

// ---- Shut-down: the digital filter's buffer ------------------------------------------------------------
// Non-zero when something was held.
int free_DF_buffer();
