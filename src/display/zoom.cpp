/*
 * Runs the zoom mode and its two dialogs, which edit the shown region, the vertical scale and the
 * stored regions. Both dialogs write each edit straight into the shared state (show, zoom_store),
 * so each takes a copy when it opens and Cancel writes that copy back. Entering the mode remembers
 * the cursor that leaving it puts back. The Hz and ppm values of the region's edges are kept in
 * one shared table, which zoom_region_to_hz refills from the region.
 */
#include "display/zoom.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "data/dataset.h"
#include "data/services.h"
#include "data/subroutine_state.h"
#include "data/units.h"
#include "data/view_range.h"
#include "display/dialog_fields.h"
#include "display/mapping.h"
#include "display/vrange.h"
#include "platform/cursor.h"
#include "platform/dialog.h"
#include "platform/window.h"
#include "resources/zoom_dialogs.h"

// The x edges from before the last ZoomFBox closed with OK; Cancel puts back the earlier pair.
int saved_zoom_x0 = 0, saved_zoom_x1 = 0;

namespace {

int light_cursors = 0;
// The cursor set_cursor handed back on entering the mode, for leave_zoom to restore.
cursor_kind kept_cursor = CURSOR_ARROW;
int zoom_f_focus = 0;  // the field ZoomFBox focuses next, 0 for its own choice
zoom_edge_values edge_values;

// Hz over SF less the offset in MHz; the sign of SF decides otherwise (0 below, -1 at 0).
float edge_ppm(float hz, int d) {
    const float sf = headerA.frequency[d];
    if (sf > 0.0f) return static_cast<float>(hz_to_ppm(headerA, d, hz));
    return sf < 0.0f ? 0.0f : -1.0f;
}

float edge_hz(int index, int d) {
    return point_to_hz(static_cast<float>(index), headerA.sweep_width[d], headerA.points[d],
                       headerA.offset[d]);
}

// ---- ZoomFBox -------------------------------------------------------------------------------------

struct zoomf_opening {
    int x0, x1, y0, y1;
    float vscale;
    int saved_x0, saved_x1;
};
zoomf_opening opening;

// A typed index, 1-based: as an int, 0 when it does not parse, held within the int range.
int field_index(HWND dialog, int id) {
    const std::string text = get_field_text(dialog, id);
    errno = 0;
    // The result is 0-based: a typed 1 gives 0, and text without a number gives strtol's 0 and so
    // -1.
    long value = std::strtol(text.c_str(), nullptr, 10);
    if (value > INT_MAX) value = INT_MAX;
    // The lower limit is one above INT_MIN so that the subtraction below cannot overflow an int.
    if (value < INT_MIN + 1L) value = INT_MIN + 1L;
    return static_cast<int>(value) - 1;
}

float typed_ppm_to_hz(double ppm, int d) {
    return static_cast<float>(ppm_to_hz(headerA, d, ppm));
}

void fill_zoomf(HWND dialog) {
    // Refreshes edge_values, which the Hz and ppm fields below are filled from.
    zoom_region_to_hz();
    set_field_long(dialog, ZOOMF_POINT_X0, show.zoom_x0 + 1L);
    set_field_long(dialog, ZOOMF_POINT_X1, show.zoom_x1 + 1L);
    set_field_long(dialog, ZOOMF_SLICE_Y0, show.zoom_y0 + 1L);
    set_field_long(dialog, ZOOMF_SLICE_Y1, show.zoom_y1 + 1L);
    // The four Hz ids, and likewise the four ppm ids, must be consecutive and in the edge order of
    // region_edge.
    for (int e = 0; e < 4; ++e) {
        set_field_real(dialog, ZOOMF_HZ_X0 + e, "% 6.1f", edge_values.hz[e]);
        set_field_real(dialog, ZOOMF_PPM_X0 + e, "% 6.2f", edge_values.ppm[e]);
    }
    set_field_long(dialog, ZOOMF_TOTAL_POINTS, headerA.points[0]);
    set_field_long(dialog, ZOOMF_TOTAL_SLICES, headerA.points[1]);
    set_field_real(dialog, ZOOMF_VSCALE, "% 12.3f", show.vscale);
}

// The member of the region an edge field sets: 0 zoom_x0, 1 zoom_x1, 2 zoom_y0, 3 zoom_y1.
int& region_edge(int e) {
    // Returned by reference so that callers can assign to the edge; e must be 0 to 3, as it is not
    // checked.
    int* edges[] = {&show.zoom_x0, &show.zoom_x1, &show.zoom_y0, &show.zoom_y1};
    return *edges[e];
}

// Hz of an edge to its index in its dimension (rounded and held within the data).
int hz_to_edge(float hz, int e) {
    return e < 2 ? hz_to_point(hz) : hz_to_slice(hz);
}

// Applies one edited field to the region or the vertical scale at once. The other fields are not
// refreshed, so after typing a point the Hz and ppm fields still show their earlier values. Order
// and limits of typed points are left to check_zoom_region on OK.
void apply_zoomf_field(HWND dialog, int id) {
    if (id >= ZOOMF_POINT_X0 && id <= ZOOMF_SLICE_Y1) {
        region_edge(id - ZOOMF_POINT_X0) = field_index(dialog, id);
    } else if (id >= ZOOMF_HZ_X0 && id <= ZOOMF_HZ_Y1) {
        const int e = id - ZOOMF_HZ_X0;
        region_edge(e) = hz_to_edge(static_cast<float>(get_field_real(dialog, id)), e);
    } else if (id >= ZOOMF_PPM_X0 && id <= ZOOMF_PPM_Y1) {
        const int e = id - ZOOMF_PPM_X0;
        // A ppm value goes through Hz to an index. For ZOOMF_PPM_Y0, e is 2, so the second
        // dimension's reference is used and hz_to_edge looks up a slice.
        region_edge(e) = hz_to_edge(typed_ppm_to_hz(get_field_real(dialog, id), e < 2 ? 0 : 1), e);
    } else if (id == ZOOMF_VSCALE) {
        show.vscale = static_cast<float>(get_field_real(dialog, id));
        set_scale_scrollbar();
    }
}

void zoomf_proc(HWND dialog, const dialog_event& event) {
    switch (event.kind) {
        case DIALOG_INIT:
            // Taken before any edit can reach the region, since Cancel depends on it.
            opening = {show.zoom_x0, show.zoom_x1,  show.zoom_y0, show.zoom_y1,
                       show.vscale,  saved_zoom_x0, saved_zoom_x1};
            fill_zoomf(dialog);
            set_dialog_focus(dialog, zoom_f_focus ? zoom_f_focus : ZOOMF_HZ_X0, true);
            // The focus request holds for one opening; the next starts at the Hz field unless it
            // is asked for again.
            zoom_f_focus = 0;
            break;
        case DIALOG_EDIT_CHANGED:
            apply_zoomf_field(dialog, event.id);
            break;
        case DIALOG_COMMAND:
            if (event.id == DIALOG_ID_OK) {
                // The region shown before the dialog becomes the mouse-zoom memory.
                saved_zoom_x0 = opening.x0;
                saved_zoom_x1 = opening.x1;
                // The region is put in order first, so that edge_values describes the corrected
                // edges and not the typed ones.
                check_zoom_region();
                zoom_region_to_hz();
                end_dialog(dialog, 1);
            } else if (event.id == DIALOG_ID_CANCEL) {
                // Edits have already changed the region and scale, so they are undone here.
                // edge_values needs no undoing: edits do not recompute it, and it still describes
                // the opening region.
                show.zoom_x0 = opening.x0;
                show.zoom_x1 = opening.x1;
                show.zoom_y0 = opening.y0;
                show.zoom_y1 = opening.y1;
                show.vscale = opening.vscale;
                saved_zoom_x0 = opening.saved_x0;
                saved_zoom_x1 = opening.saved_x1;
                set_scale_scrollbar();
                end_dialog(dialog, 0);
            }
            break;
        default:
            break;
    }
}

// ---- ZOOMREGIONS ------------------------------------------------------------------------------------

zoom_store_tables regions_opening;

void regions_proc(HWND dialog, const dialog_event& event) {
    switch (event.kind) {
        case DIALOG_INIT:
            // Cancel restores from this copy and not from the fields, whose text is rounded to
            // three decimals.
            regions_opening = zoom_store;
            for (int n = 0; n < ZOOM_STORE_COUNT; ++n) {
                set_field_real(dialog, ZOOMREGIONS_START + n, "%9.3f", get_zoom_store_x0(n));
                set_field_real(dialog, ZOOMREGIONS_END + n, "%9.3f", get_zoom_store_x1(n));
            }
            set_dialog_focus(dialog, ZOOMREGIONS_START, true);
            break;
        case DIALOG_EDIT_CHANGED:
            // The offset from the first id of a column is the number of the stored region:
            // ZOOMREGIONS_START + 3 sets the start of region 3.
            if (event.id >= ZOOMREGIONS_START && event.id < ZOOMREGIONS_START + ZOOM_STORE_COUNT)
                set_zoom_store_x0(event.id - ZOOMREGIONS_START,
                                  static_cast<float>(get_field_real(dialog, event.id)));
            else if (event.id >= ZOOMREGIONS_END && event.id < ZOOMREGIONS_END + ZOOM_STORE_COUNT)
                set_zoom_store_x1(event.id - ZOOMREGIONS_END,
                                  static_cast<float>(get_field_real(dialog, event.id)));
            break;
        case DIALOG_COMMAND:
            // Nothing to store on OK, because each edit is already in zoom_store.
            if (event.id == DIALOG_ID_OK) {
                end_dialog(dialog, 1);
            } else if (event.id == DIALOG_ID_CANCEL) {
                for (int n = 0; n < ZOOM_STORE_COUNT; ++n) {
                    zoom_store.x0[n] = regions_opening.x0[n];
                    zoom_store.x1[n] = regions_opening.x1[n];
                }
                end_dialog(dialog, 0);
            }
            break;
        default:
            break;
    }
}

}  // namespace

// ---- The sub-routine ----------------------------------------------------------------------------------

void enter_zoom(HWND window) {
    // The other sub-routines are left before ZO_active is set, so their exit does not run with
    // this mode already marked active.
    exit_all_subroutines(window);
    ZO_active = 1;
    const cursor_kind zoom_cursor = light_cursors ? CURSOR_ZOOM_LIGHT : CURSOR_ZOOM;
    kept_cursor = set_cursor(zoom_cursor);
    set_window_cursor(window, zoom_cursor);
    set_mode_menu(window, MODE_MENU_ZO);
    if (show.display_layout != LAYOUT_ZOOM)
        draw_region_box(window, show.zoom_x0, show.zoom_x1, show.zoom_y0, show.zoom_y1);
    show_subroutine_title("Zoom");
    send_size(window);
}

void leave_zoom(HWND window) {
    ZO_active = 0;
    restore_main_menu(window);
    // The region box is an XOR drawing, so it is erased only while one is up.
    if (is_zoom_box_shown() && show.display_layout != LAYOUT_ZOOM) erase_zoom_box(window);
    set_window_cursor(window, CURSOR_ARROW);
    // If the mode was entered with a zoom cursor already set, kept_cursor is itself a zoom cursor;
    // the arrow is used then, so that it does not outlast the mode.
    set_cursor(kept_cursor == CURSOR_ZOOM || kept_cursor == CURSOR_ZOOM_LIGHT ? CURSOR_ARROW : kept_cursor);
    // An active integral mode takes precedence over the window view when both apply.
    if (ID_active)
        show_subroutine_title("Integral");
    else if (in_window_view())
        show_subroutine_title("WV");
    else
        show_base_title();
    send_size(window);
}

void set_light_cursors(int flag) {
    // Takes effect at the next enter_zoom; a cursor already set is not changed.
    light_cursors = flag ? 1 : 0;
}
int get_light_cursors() {
    return light_cursors;
}

// Refills the shared table from the current region and returns a reference to it, so a caller that
// needs the old values after another call must copy them. Edges 0 and 1 use dimension index 0,
// edges 2 and 3 index 1, and each ppm is derived from the Hz just stored.
const zoom_edge_values& zoom_region_to_hz() {
    for (int e = 0; e < 4; ++e) {
        const int d = e < 2 ? 0 : 1;
        edge_values.hz[e] = edge_hz(region_edge(e), d);
        edge_values.ppm[e] = edge_ppm(edge_values.hz[e], d);
    }
    return edge_values;
}

void set_zoom_f_focus() {
    zoom_f_focus = ZOOMF_PPM_X0;
}

int open_ZoomFBox(HWND window) {
    // Any dialog result other than 1 counts as Cancel.
    return run_dialog(window, ZOOMF_DIALOG, zoomf_proc) == 1 ? 1 : 0;
}

int zoom_regions_dialog(HWND window) {
    return run_dialog(window, ZOOMREGIONS_DIALOG, regions_proc) == 1 ? 1 : 0;
}

outcome enter_zoom_action(HWND window, const char*, int) {
    enter_zoom(window);
    return outcome::done();
}
outcome recall_zoom_region_action(HWND, const char*, int n) {
    // The stored edges are checked before the recall, so a refused region leaves the current one
    // as it is; for n = 3 the check is given the word "Z3".
    if (const outcome edges = stored_edges_finite(n, formatted_text("Z%d", n).c_str()); !edges) return edges;
    recall_zoom_region(n);
    return outcome::done();
}
// EZ: confirmed or cancelled, the regions dialog is done.
outcome zoom_regions_action(HWND window, const char*, int) {
    zoom_regions_dialog(window);
    return outcome::done();
}

// Resets only this module's own state and the mouse-zoom memory; the shown region, the stored
// regions and ZO_active stay as they are.
void reset_zoom_state() {
    saved_zoom_x0 = saved_zoom_x1 = 0;
    light_cursors = 0;
    kept_cursor = CURSOR_ARROW;
    zoom_f_focus = 0;
    edge_values = {};
}
