/*
 * Paints the whole display: paint_display has one main view drawn according to the active mode,
 * then lays the overlays over it. paint_view tests the modes in a fixed order and falls back to
 * the 1D view; when it returns false the paint ends there, without overlays. The same path serves
 * window and paper, with view.on_paper leaving out screen-only parts. Apart from this,
 * show_wait_cursor and restore_cursor_after_wait swap the wait cursor in and out through
 * cursor_stored and saved_cursor.
 */
#include "display/display.h"

#include <cstdio>

#include "analysis/auto_integrate.h"
#include "analysis/relaxation.h"
#include "analysis/resonance.h"
#include "data/dataset.h"
#include "data/services.h"
#include "data/subroutine_state.h"
#include "data/view_range.h"
#include "data/window_state.h"
#include "display/ai_overlay.h"
#include "display/axes.h"
#include "display/buffer_display.h"
#include "display/compare_display.h"
#include "display/data_table_display.h"
#include "display/define_peaks.h"
#include "display/display_2d.h"
#include "display/dr_display.h"
#include "display/exchange_display.h"
#include "display/fb_view.h"
#include "display/fonts.h"
#include "display/geometry.h"
#include "display/image_display.h"
#include "display/inserts.h"
#include "display/look.h"
#include "display/mag_transfer.h"
#include "display/mapping.h"
#include "display/meta_objects.h"
#include "display/molecule_display.h"
#include "display/notes.h"
#include "display/parameter_listing.h"
#include "display/peak_labels.h"
#include "display/pens.h"
#include "display/ppm_lines.h"
#include "display/printing.h"
#include "display/readout.h"
#include "display/resonance_display.h"
#include "display/shell_views.h"
#include "display/shim_display.h"
#include "display/stacked_plot.h"
#include "display/text_metrics.h"
#include "display/trace1d.h"
#include "display/view_context.h"
#include "display/water_display.h"
#include "platform/cursor.h"
#include "processing/fit_baseline.h"
#include "processing/phase.h"
#include "simulation/molecules.h"
#include "simulation/shim_model.h"

namespace {

// ---- The views -------------------------------------------------------------------------------------

void paint_1D_view(view_context& view, HWND window, DC& dc, int width, int height) {
    // The spectrum goes down first, so that what follows is drawn over it.
    draw_spectrum_1D(view, dc, width, height);
    draw_axes(view, dc, window, width, height, headerA, show, 1);
    draw_inserts(view, window, dc, width, height);
    draw_notes(view, dc, width, height);
    draw_data_table(view, window, dc, width, height);
    if (get_molecule_show()) draw_molecules(view, dc, width, height);
    draw_Meta_objects(view, dc, width, height);
}

// Draws the view of the first sub-routine that holds; false for the views that own the window
// and leave no room for overlays.
bool paint_view(view_context& view, HWND window, DC& dc, int width, int height) {
    // The order of the tests is the priority when several modes hold at once; moving a branch
    // changes which view wins.
    if (is_DR_active()) {
        paint_DR(view, dc, 0, width, height);
        draw_notes(view, dc, width, height);
    } else if (is_PH_active()) {
        paint_PH(view, dc, width, height);
        return false;
    } else if (PE_active) {
        paint_PE(view, dc, width, height);
        return false;
    } else if (is_stacked_plot()) {
        paint_stacked_plot(view, window, dc, width, height);
        draw_notes(view, dc, width, height);
        draw_Meta_objects(view, dc, width, height);
    } else if (is_2D_display()) {
        paint_2D(view, window, dc, width, height);
        draw_notes(view, dc, width, height);
        draw_Meta_objects(view, dc, width, height);
        draw_PPM_lines(view, dc, width, height);
        draw_data_table(view, window, dc, width, height);
    } else if (is_LOOK_mode()) {
        draw_LOOK(view, dc, window);
        return false;
    } else if (is_RE_active()) {
        // The same picture as the fallback, but tested here so that this mode takes precedence
        // over the window, QEL and image views below.
        paint_1D_view(view, window, dc, width, height);
    } else if (in_window_view()) {
        // The calculation runs before the painting on each paint. Both hooks are optional, and the
        // axes are drawn even when neither is set.
        if (shell_views().window_view_calc) shell_views().window_view_calc();
        if (shell_views().window_view_paint) shell_views().window_view_paint(view, dc, width, height);
        draw_axes(view, dc, window, width, height, headerA, show, 1);
        draw_Meta_objects(view, dc, width, height);
    } else if (is_QEL_active()) {
        draw_QEL_picture(view, window, dc, width, height);
    } else if (is_image_display()) {
        paint_image(view, window, dc, width, height);
        draw_notes(view, dc, width, height);
        draw_Meta_objects(view, dc, width, height);
    } else {
        paint_1D_view(view, window, dc, width, height);
    }
    return true;
}

// ---- Overlays ------------------------------------------------------------------------------------------

void text_lines_in_cmdline_font(DC& dc) {
    // Sets the font, alignment and background mode itself, since the view drawn before may have
    // left others in the device context.
    select_cmdline_font(dc);
    dc.set_text_align(TA_LEFT | TA_TOP);
    dc.set_bk_mode(TRANSPARENT);
}

void draw_debug_text(DC& dc) {
    text_lines_in_cmdline_font(dc);
    // The three read-outs share message_buffer, so each must be written out before the next is
    // formatted.
    std::snprintf(message_buffer, MESSAGE_BUFFER_SIZE, "SizeOfY = %f", double(show.data_max - show.data_min));
    dc.text_out(5, 0, message_buffer);
    std::snprintf(message_buffer, MESSAGE_BUFFER_SIZE, "MaxOfY = %f", double(show.data_max));
    dc.text_out(5, line_height, message_buffer);
    std::snprintf(message_buffer, MESSAGE_BUFFER_SIZE, "MinOfY = %f", double(show.data_min));
    dc.text_out(5, 2 * line_height, message_buffer);
    dc.text_out(5, draw_height / 2, "Verbose Debug Mode");
}

void draw_dc_offset(DC& dc) {
    text_lines_in_cmdline_font(dc);
    std::snprintf(message_buffer, MESSAGE_BUFFER_SIZE, "%d", static_cast<int>(show.dc_offset));
    dc.text_out(2 * caps_width, 0, message_buffer);
}

void draw_overlays(const view_context& view, HWND window, DC& dc, int width, int height) {
    // Later overlays lie over earlier ones, so the order of these calls is the stacking order.
    if (is_MT_mode()) draw_MT_regions(view, window, &dc);
    if (is_BU_active() || get_buffers_outside_BU()) draw_buffers(view, dc, width, height);
    if (is_FB_active()) draw_FB_overlay(view, dc, width, height);
    if (is_RE_active()) draw_RE_resonance(view, dc);
    if (get_show_parameters()) draw_parameter_listing(view, dc, width, height);
    draw_compare_markers(view, dc);
    if (is_clipboard_text_on()) draw_clipboard_text(view, window, dc, width, height);
    if (is_DP_active() || get_PP_draw_flag()) {
        draw_peak_markers(view, window, &dc, width, height);
        // The flag lasts for one paint: after a peak listing the markers appear once, while in the
        // define-peaks mode they come back with every paint that reaches the overlays.
        set_PP_draw_flag(0);
        // The mouse position counts from the top of the client area, the view from below the tool bar.
        if (is_left_button_down()) draw_crosshair(window, dc, get_mouse_x(), get_mouse_y() - toolbar_height);
    }
    if (get_debug_messages() && !view.on_paper) draw_debug_text(dc);
    if (is_dc_scroll_on()) draw_dc_offset(dc);
    draw_water_data(view, dc, width, height);
    draw_exchange_data(view, dc, width, height);
    if (shell_views().paint_CSA) shell_views().paint_CSA(view, dc, width, height);
}

// ---- Wait cursor ----------------------------------------------------------------------------------------

bool cursor_stored = false;
// Meaningful only while cursor_stored is true.
cursor_kind saved_cursor = CURSOR_ARROW;

}  // namespace

// Returns 1 when the view and its overlays were drawn, and 0 when the view takes the window for
// itself. In that case the read-out marks and the zoom box are left as they were, too.
int paint_display(HWND window, DC& dc, int width, int height) {
    // The window, or the page or picture printing and the picture recorders have set up.
    view_context& view = ::view();
    get_drawing_size(window, dc);
    // Must come before any drawing that places text by the stored metrics, as draw_debug_text does
    // with line_height.
    store_text_metrics(dc);
    if (!paint_view(view, window, dc, width, height)) return 0;
    // The new picture has none of the read-out's marks; the overlays may draw the crosshair again.
    if (!view.on_paper) forget_readout_marks();
    draw_overlays(view, window, dc, width, height);
    // What follows belongs to the screen alone: the zoom region box and the AI segments never
    // reach a page or picture.
    if (view.on_paper) return 1;
    // The box marks the zoom region within the larger plot. In the zoom layout, or with the mode
    // off, there is none to show, so the remembered one is dropped.
    if (ZO_active && show.display_layout != LAYOUT_ZOOM)
        draw_region_box(window, show.zoom_x0, show.zoom_x1, show.zoom_y0, show.zoom_y1);
    else
        forget_zoom_box();
    if (get_AI_show()) draw_AI_segments(dc);
    return 1;
}

// Calls do not nest: a second one returns early, which keeps the wait cursor itself from being
// saved as the cursor to go back to. The first restore therefore ends the wait however many calls
// came before it.
void show_wait_cursor() {
    if (cursor_stored) return;
    // During a macro nothing is stored, so the matching restore does nothing either and the cursor
    // does not change with each command.
    if (macro_running) return;
    saved_cursor = set_cursor(CURSOR_WAIT);
    cursor_stored = true;
}

void restore_cursor_after_wait() {
    if (!cursor_stored) return;
    // If a macro has started since the cursor was stored, the cursor is left alone, but the flag
    // is still cleared so that a later wait can store afresh.
    if (!macro_running) set_cursor(saved_cursor);
    cursor_stored = false;
}
