// Entries of the processing that the rest of the program calls before the processing builds them.
// Each action says "<feature> is not available yet" (not_available_yet) and fails; a query gives
// the true answer while its feature is missing; ending or clearing what cannot exist yet does
// nothing. The module that builds an entry deletes it here.
#pragma once

#include "data/memory.h"

#include "platform/dc.h"
#include "platform/window_handle.h"

// ---- Sub-routine modes of the processing: their tables' operations, Return and leaving -----------
// PE two-region phasing: leaving clears PE_active; the two regions come from the zoom keys.
void exit_PE(HWND window);
void set_PE_region(int n, int x0, int x1);

// ---- Shut-down: the digital filter's buffer ------------------------------------------------------------
// Non-zero when something was held.
int free_DF_buffer();

// ---- What the paint dispatcher draws of the processing: the two-region phasing view (it cannot be
// entered yet).
void paint_PE(DC& dc, int width, int height);
