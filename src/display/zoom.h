// The ZO sub-routine: entering and leaving it, its cursor, and the two dialogs of the zoom region:
// ZoomFBox (the region by point, Hz or ppm, and the vertical scale) and ZOOMREGIONS (the ten
// stored regions, data/zoom_store.h). The rule that keeps the region in order is
// check_zoom_region (data/view_range.h); the XOR region box is drawn by mapping.h.
#pragma once

#include "data/outcome.h"
#include "data/zoom_store.h"
#include "display/state.h"
#include "platform/window_handle.h"

// The mouse-zoom memory (saved_zoom_x0, saved_zoom_x1) is display state (display/state.h).

// Leaves the other sub-routines, sets ZO_active, puts up the zoom cursor, the ZO menu, the region
// box (unless the zoom region is what is shown) and the title "Zoom", and lays the display out again.
void enter_zoom(HWND window);
// Clears ZO_active, puts back the main menu, the cursor and the title of the mode underneath
// ("Integral", "WV" or the base title) and erases the region box.
void leave_zoom(HWND window);

// LIGHT_COLOR_CURSORS: the light-coloured zoom cursor when on.
void set_light_cursors(int flag);
int get_light_cursors();

// The ZoomFBox values of the current region: the Hz of its four edges (zoom_x0, zoom_x1 in
// dimension 1, zoom_y0, zoom_y1 in dimension 2) and their ppm, Hz / (SF - offset / 1e6) of the
// edge's dimension; 0 when that SF is negative, -1 when it is 0.
struct zoom_edge_values {
    float hz[4] = {};
    float ppm[4] = {};
};
const zoom_edge_values& zoom_region_to_hz();

// The ZO key F: ZoomFBox opens with the ppm start field of dimension 1 focused.
void set_zoom_f_focus();
// ZoomFBox, modal. 1 on OK (the region put in order), 0 on Cancel (the region, vscale and the
// mouse-zoom memory as they were).
int open_ZoomFBox(HWND window);
// EZ: ZOOMREGIONS, modal. 1 on OK; 0 on Cancel with both edge tables as they were.
int zoom_regions_dialog(HWND window);

// The command table's entries: ZO, Z0-Z9 (the digit is the argument) and EZ; each answers 1.
outcome enter_zoom_action(HWND window, const char* word, int argument);
outcome recall_zoom_region_action(HWND window, const char* word, int n);
outcome zoom_regions_action(HWND window, const char* word, int argument);

// No mouse-zoom memory, ZoomFBox focus request or light cursor.
void reset_zoom_state();
