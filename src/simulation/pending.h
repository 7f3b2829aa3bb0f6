// Entries of the simulation that the rest of the program calls before the simulation builds them.
// Each action says "<feature> is not available yet" (not_available_yet) and fails; a query gives
// the true answer while its feature is missing (not active); ending or clearing what cannot exist
// yet does nothing. The module that builds an entry deletes it here.
#pragma once

#include "platform/window_handle.h"

// ---- Mouse and scroll handlers of the shell: shim simulator, molecules ------------------------------
int is_QEL_active();
void set_QEL_vertical_scale(int position);
void set_molecule_mouse_position(int x, int y);
// The current molecule fitted into the rubber band's rectangle (client pixels below the tool bar).
void fit_molecule_to_rect(int left, int right, int top, int bottom);
void pattern_search_at_point(HWND window, int x, int y);
