// Entries of the display that the rest of the program calls before the display builds them.
// Each action says "<feature> is not available yet" (not_available_yet) and fails; a query gives
// the true answer while its feature is missing (nothing shown, none found); ending or clearing
// what cannot exist yet does nothing. The module that builds an entry deletes it here.
#pragma once

#include "display/geometry.h"
#include "platform/dc.h"
#include "platform/window_handle.h"

// ---- Mouse and scroll handlers of the shell: Meta Objects -----------------------------------------------
void set_Meta_object_rect(const drag_rect_record& rect);

// ---- Sub-routine modes of the display: their tables' operations, Return and leaving ---------------
// A mode that cannot be entered yet is never active, and leaving it does nothing; every other
// operation says so and fails.
// MO Meta Objects
int is_MO_mode();
void leave_MO(HWND window);
void add_MO_view(HWND window);
void paste_Meta_object(HWND window);
void delete_Meta_object(HWND window);
void load_Meta_object(int ask);
void previous_Meta_object();
void next_Meta_object();
void frame_Meta_object(HWND window);

// ---- Configuration and macro settings: the 2D intensity levels, Meta Objects ------------------------
// Loads the Meta Object a configuration line names; 1, or 0.
int read_MO_ini_entry(HWND window, const char* line);

// ---- Key road and shut-down: PPM lines, Meta Objects, edge projections ----------------------------
void free_Meta_list();

// ---- Overlays of the paint dispatcher. No Meta Object exists yet: each switch is off and each
// painter draws nothing.
void draw_Meta_objects(DC& dc, int width, int height);
// Meta-Object recording, which the fonts and axes ask about: none in progress.
DC* get_MO_reference_dc();
