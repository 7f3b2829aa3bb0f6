#include "shell/subroutines.h"

#include <iterator>

#include "analysis/as_buffer.h"
#include "analysis/line_fit.h"
#include "analysis/relaxation.h"
#include "analysis/resonance.h"
#include "data/command_line.h"
#include "data/dataset.h"
#include "data/numbered_forms.h"
#include "data/services.h"
#include "data/view_range.h"
#include "data/view_slices.h"
#include "display/axes.h"
#include "display/buffer_display.h"
#include "display/define_peaks.h"
#include "display/dr_display.h"
#include "display/fonts.h"
#include "display/geometry.h"
#include "display/inserts.h"
#include "display/integral_display.h"
#include "display/look.h"
#include "display/mag_transfer.h"
#include "display/mapping.h"
#include "display/meta_objects.h"
#include "display/molecule_display.h"
#include "display/notes.h"
#include "display/peak_labels.h"
#include "display/ppm_lines.h"
#include "display/stacked_plot.h"
#include "display/trace1d.h"
#include "display/vrange.h"
#include "display/zoom.h"
#include "import/tranauto.h"
#include "platform/cursor.h"
#include "platform/menu.h"
#include "platform/window.h"
#include "processing/baseline.h"
#include "processing/fit_baseline.h"
#include "processing/phase.h"
#include "processing/phase_expanded.h"
#include "shell/shim_mode.h"
#include "shell/startup.h"
#include "shell/state.h"
#include "shell/subroutine_keys.h"
#include "shell/window_view.h"
#include "simulation/ns_mode.h"
#include "simulation/shim_model.h"

namespace {

// The loaded menus, in the order of mode_menu.
constexpr HMENU* MODE_MENUS[] = {
    &hMainMenu, &hMenu_AS, &hMenu_Note, &hMenu_Insert, &hMenu_Mole, &hMenu_DP,  &hMenu_FB,
    &hMenu_LF,  &hMenu_VW, &hMenu_NS,   &hMenu_DR,     &hMenu_ID,   &hMenu_ZO,  &hMenu_MO,
    &hMenu_SP,  &hMenu_RE, &hMenu_MT,   &hMenu_BU,     &hMenu_IP,   &hMenu_QEL, &hMenu_PPMLines,
};
static_assert(std::size(MODE_MENUS) == MODE_MENU_PPM_LINES + 1);

void redraw(HWND window) {
    redraw_after_command(window);
}

void arrow_cursor(HWND window) {
    set_window_cursor(window, CURSOR_ARROW);
    set_cursor(CURSOR_ARROW);
}

// One step of a fixed order: when the test holds, the action runs.
struct mode_step {
    int (*applies)();
    void (*action)(HWND window);
};
// A step of Return's order, whose action ends as the key's outcome.
struct return_step {
    int (*applies)();
    outcome (*action)(HWND window);
};

// The modes exit_all_subroutines leaves, in this order. DP stays under a zoom, so that the zoom
// leaves first and the peaks come back with their own Return.
constexpr mode_step LEAVE_ORDER[] = {
    {[] { return 1; }, leave_SP},  // SP returns at once when it is off
    {[] { return int(is_DP_active() && !ZO_active); }, exit_DP},
    {[] { return ZO_active; }, leave_zoom},
    {is_NS_active, [](HWND w) { exit_NS_mode(w); }},
    {is_MT_mode, leave_MT},
    {[] { return dc_scroll_on; },
     [](HWND w) {
         leave_dc_scroll(w);
         dc_scroll_on = 0;
     }},
    // The integral scroll bars and menu are left as they are.
    {[] { return ID_active; },
     [](HWND) {
         ID_active = 0;
         cursor_mode = 0;
     }},
    // Applies the phase found. PH starts only where its phase can be applied; a phase that no
    // longer can (the data set changed under PH) belongs to data that are gone, and the command
    // that leaves every mode goes on with the data as they are.
    {is_PH_active, [](HWND w) { (void)exit_PH(w); }},
    {[] { return PE_active; }, exit_PE},
    {is_view_slices_active, [](HWND) { clear_view_slices(); }},
    {is_AS_active, exit_AS},
    {is_DR_active, exit_DR},
    {[] { return int(get_LF_state() != 0); }, exit_LF},
};

// Return leaves one layer: the first of these that applies is all Enter does.
constexpr return_step RETURN_ORDER[] = {
    {is_shim_sim_active, acts<exit_shim_sim_mode>},
    {is_BU_active, acts<+[](HWND w) {
         exit_BU(w);
         redraw(w);
     }>},
    {is_LOOK_mode, acts<+[](HWND w) {
         leave_LOOK(w);
         redraw(w);
     }>},
    {is_inserts_mode, acts<+[](HWND w) {
         leave_inserts(w);
         redraw(w);
     }>},
    {is_molecule_active, acts<+[](HWND w) {
         exit_molecule_mode(w);
         redraw(w);
     }>},
    {is_PPM_line_mode, acts<+[](HWND w) {
         leave_PPM_lines(w);
         redraw(w);
     }>},
    {is_note_mode, acts<+[](HWND w) {
         leave_notes(w);
         redraw(w);
     }>},
    {is_SP_mode, acts<leave_SP>},
    {[] { return int(in_window_view()); }, acts<+[](HWND w) {
         exit_window_view(w, 1);
         // What was typed meanwhile is not a command: nothing of it waits for the next line.
         set_command_line(">");
         first_key_latch = 0;
         redraw(w);
     }>},
    {is_view_slices_active, acts<exit_view_slices>},
    {is_DR_active, acts<+[](HWND w) {
         exit_DR(w);
         redraw(w);
     }>},
    {is_FB_active, acts<+[](HWND w) {
         apply_FB_polynomial(w);
         exit_FB(w);
         redraw(w);
     }>},
    {is_RE_active, acts<+[](HWND w) {
         exit_RE(w);
         redraw(w);
     }>},
    // A zoom inside the integrals: Return finishes the integral region and the zoom stays.
    {[] { return int(ZO_active && ID_active); }, acts<finish_mouse_region>},
    {[] { return int(is_NS_active() && !ZO_active); }, acts<+[](HWND w) {
         exit_NS_mode(w);
         redraw(w);
     }>},
    {[] { return int(is_DP_active() && !ZO_active); }, acts<+[](HWND w) {
         exit_DP(w);
         redraw(w);
     }>},
    {[] { return ZO_active; }, acts<+[](HWND w) {
         ZO_active = 0;
         cursor_mode = 0;
         leave_zoom(w);
         if (show.display_layout != DISPLAY_LAYOUT_ZOOM) erase_zoom_box(w);
         // The menu of the mode underneath; the last test that holds wins.
         int menu = -1;
         if (is_NS_active()) menu = MODE_MENU_NS;
         if (ID_active) menu = MODE_MENU_ID;
         if (is_2D_display()) menu = MODE_MENU_IP;
         if (menu >= 0) set_mode_menu(w, static_cast<mode_menu>(menu));
     }>},
    {[] { return dc_scroll_on; }, acts<+[](HWND w) {
         leave_dc_scroll(w);
         redraw(w);
     }>},
    {[] { return ID_active; }, acts<finish_mouse_region>},
    {[] { return int(get_LF_state() >= 1 && get_LF_state() <= 5); }, acts<+[](HWND w) {
         exit_LF(w);
         redraw(w);
     }>},
    {is_MO_mode, acts<leave_MO>},
    {is_MT_mode, acts<+[](HWND w) {
         leave_MT(w);
         redraw(w);
     }>},
    {is_AS_active, acts<+[](HWND w) {
         exit_AS(w);
         redraw(w);
     }>},
    {is_PH_active,
     [](HWND w) {
         const outcome left = exit_PH(w);
         redraw(w);
         return left.ok() ? left : left.with_reason("PH: the key Enter: " + left.reason());
     }},
    {[] { return PE_active; }, acts<+[](HWND w) {
         exit_PE(w);
         redraw(w);
     }>},
};

// The modes that count for is_subroutine_active, in the order they are tested.
constexpr int (*COUNTED_MODES[])() = {
    [] { return ZO_active; },
    [] { return dc_scroll_on; },
    [] { return ID_active; },
    is_PH_active,
    [] { return PE_active; },
    is_view_slices_active,
    is_2D_display,
    is_NS_active,
    is_AS_active,
};

}  // namespace

// ---- Menus ---------------------------------------------------------------------------------------

int shell_set_mode_menu(HWND window, mode_menu menu) {
    if (menu < MODE_MENU_MAIN || menu > MODE_MENU_PPM_LINES) return 0;
    HMENU handle = *row_at<MODE_MENUS>(size_t(menu));
    return handle && set_menu(window, handle) ? 1 : 0;
}

int shell_restore_main_menu(HWND window) {
    return shell_set_mode_menu(window, is_2D_display() ? MODE_MENU_IP : MODE_MENU_MAIN);
}

// ---- Leaving --------------------------------------------------------------------------------------

void shell_exit_all_subroutines(HWND window) {
    for (size_t place = 0; place < std::size(LEAVE_ORDER); ++place) {
        const mode_step step = row_at<LEAVE_ORDER>(place);
        if (step.applies()) step.action(window);
    }
}

void abort_all(HWND window) {
    macro_running = 0;
    if (link_running) end_link(window);
    exit_all_subroutines(window);
}

key_outcome subroutine_enter(HWND window) {
    for (size_t place = 0; place < std::size(RETURN_ORDER); ++place) {
        const return_step step = row_at<RETURN_ORDER>(place);
        if (step.applies()) return step.action(window);
    }
    return KEY_PASSES;
}

int is_subroutine_active() {
    for (size_t place = 0; place < std::size(COUNTED_MODES); ++place)
        if (row_at<COUNTED_MODES>(place)()) return 1;
    return 0;
}

void set_expert_mode(int value) {
    expert_mode = static_cast<int16_t>(value);
    set_ImportAskNoQuestions(value != 0 ? 1 : 0);
}

void finish_mouse_region(HWND window) {
    if (ID_baseline_active) {
        ID_baseline_active = 0;
        const long points = headerA.points[0];
        long first = 0, last = points;
        if (show.display_layout == DISPLAY_LAYOUT_ZOOM) {
            first = show.zoom_x0;
            last = show.zoom_x1;
        }
        add_offset_tilt(show.cvNMRdata, points, first, last, ID_bias, ID_slope);
        ID_slope = ID_bias = 0;
        full_integrals = 0;
        arrow_cursor(window);
        redraw(window);
        return;
    }
    // The first Return after Z only takes the zero bar away.
    if (is_ID_zero_scroll_bar()) {
        destroy_ID_zero_scroll_bar();
        return;
    }
    full_integrals = 0;
    exit_ID(window);
    arrow_cursor(window);
    release_capture();
    redraw(window);
}
