// Entries of the spectrum analysis that the rest of the program calls before the analysis builds
// them. Each action says "<feature> is not available yet" (not_available_yet) and fails; a query
// gives the true answer while its feature is missing (none found, not dragging); ending or
// clearing what cannot exist yet does nothing. The module that builds an entry deletes it here.
#pragma once

#include <cstdint>

#include "platform/dc.h"
#include "platform/messages.h"
#include "platform/window_handle.h"

// ---- Sub-routine modes of the analysis: their tables' operations, Return and leaving -------------
// A mode that cannot be entered yet is never active, and leaving it does nothing; every other
// operation says so and fails.
// DR relaxation
int is_DR_active();
void exit_DR(HWND window);
void show_DR_box(HWND window);
void optimize_DR_fit(HWND window);
void DR_to_clipboard(HWND window);

// ---- Key road and shut-down: integrals, peaks, histograms ------------------------------------------
void free_AI_segments();
// The releases at shut-down that say whether they held something: non-zero when they did.
int free_histogram_list();

// ---- What the paint dispatcher and the 1D painter draw of the analysis. Nothing of it exists
// yet (no peaks or fits), so each draws nothing and each switch is off.
void paint_DR(DC& dc, int unused, int width, int height);
int get_AI_show();
void draw_AI_segments(DC& dc);
