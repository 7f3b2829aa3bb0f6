// Entries of the spectrum analysis that the rest of the program calls before the analysis builds
// them. Each action says "<feature> is not available yet" (not_available_yet) and fails; a query
// gives the true answer while its feature is missing (none found, not dragging); ending or
// clearing what cannot exist yet does nothing. The module that builds an entry deletes it here.
#pragma once

#include <cstdint>

#include "platform/dc.h"
#include "platform/messages.h"
#include "platform/window_handle.h"
