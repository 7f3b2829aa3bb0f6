// Entries of the simulation that the rest of the program calls before the simulation builds them.
// Each action says "<feature> is not available yet" (not_available_yet) and fails; a query gives
// the true answer while its feature is missing (not active); ending or clearing what cannot exist
// yet does nothing. The module that builds an entry deletes it here.
//
// Every entry is built: the list is empty.
#pragma once

#include "platform/dc.h"
#include "platform/window_handle.h"
