// The order in which the active sub-routines see a typed key, and the modes whose keys depend on
// more than the key itself (the 2D display, zoom, DC offset, integrals, WindowView, the two
// phasing modes and the read-out cursor).
#include "shell/subroutine_keys.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <string>

#include "analysis/as_buffer.h"
#include "analysis/integrals.h"
#include "analysis/line_fit.h"
#include "analysis/relaxation.h"
#include "analysis/resonance.h"
#include "analysis/settings.h"
#include "data/dataset.h"
#include "data/services.h"
#include "data/subroutine_state.h"
#include "data/view_range.h"
#include "data/view_slices.h"
#include "data/window_state.h"
#include "display/axes.h"
#include "display/buffer_display.h"
#include "display/data_table_display.h"
#include "display/define_peaks.h"
#include "display/display_2d.h"
#include "display/dr_display.h"
#include "display/fonts.h"
#include "display/geometry.h"
#include "display/inserts.h"
#include "display/integral_display.h"
#include "display/ip_levels.h"
#include "display/look.h"
#include "display/mag_transfer.h"
#include "display/mapping.h"
#include "display/meta_objects.h"
#include "display/molecule_display.h"
#include "display/notes.h"
#include "display/peak_labels.h"
#include "display/ppm_lines.h"
#include "display/printing.h"
#include "display/readout.h"
#include "display/stacked_plot.h"
#include "display/trace1d.h"
#include "display/vrange.h"
#include "display/zoom.h"
#include "platform/cursor.h"
#include "platform/window.h"
#include "processing/baseline.h"
#include "processing/fit_baseline.h"
#include "processing/phase.h"
#include "processing/phase_expanded.h"
#include "shell/help.h"
#include "shell/key_dispatch.h"
#include "shell/macros.h"
#include "shell/subroutines.h"
#include "shell/window_view.h"
#include "simulation/ns_mode.h"
#include "simulation/shim_model.h"

namespace {

constexpr int CTRL_Z = 26;
constexpr int ESCAPE = 27;

void redraw(HWND window) {
    redraw_after_command(window);
}

int upper(int key) {
    return key >= 0 && key < 256 ? std::toupper(key) : key;
}

bool outside_2D() {
    return !is_2D_display();
}

void set_cursors(HWND window, cursor_kind kind) {
    set_window_cursor(window, kind);
    set_cursor(kind);
}

// ---- 2D display -----------------------------------------------------------------------------------
key_outcome display_2D_keys(HWND window, int key) {
    if (key == ESCAPE) return KEY_TAKEN;
    if (is_left_button_down()) return run_key_table(window, PPM_BUTTON_KEYS, key);
    return KEY_PASSES;
}

// ---- ZO zoom --------------------------------------------------------------------------------------
// Digit n keeps the zoom region as stored region n (its slices only outside the 2D display);
// regions 1 and 2 are also the PE regions.
void keep_zoom_region(int n) {
    store_zoom_region(n);
    if (outside_2D()) {
        store_zoom_y0(n, show.zoom_y0);
        store_zoom_y1(n, show.zoom_y1);
    }
    if (n == 1 || n == 2) set_PE_region(n, show.zoom_x0, show.zoom_x1);
}

key_outcome zoom_keys(HWND window, int key) {
    if (key >= '0' && key <= '9') {
        keep_zoom_region(key - '0');
        return KEY_TAKEN;
    }
    // Ctrl+Z, B and I work on 1D data only; over the 2D display they are refused.
    const bool one_D = outside_2D();
    if (key == CTRL_Z) {
        if (!one_D)
            return outcome::refused("Zeroing the zoom region works on 1D data only.", told_by::status);
        if (!zero_zoom_region())
            return outcome::refused("The zoom region lies past the data.", told_by::status);
        data_modified = 1;
        redraw(window);
        return KEY_TAKEN;
    }
    switch (upper(key)) {
        case 'B':
            if (!one_D)
                return outcome::refused("Flattening the zoom region works on 1D data only.", told_by::status);
            if (!do_BF(window, show.cvNMRdata, headerA.points[0], show.zoom_x0, show.zoom_x1))
                return outcome::refused("The zoom region is empty or reaches past the data.",
                                        told_by::status);
            data_modified = 1;
            redraw(window);
            return KEY_TAKEN;
        case 'F':
            set_zoom_f_focus();
            open_ZoomFBox(window);
            resize_display(window);
            redraw(window);
            return KEY_TAKEN;
        case 'I':
            if (!one_D) return outcome::refused("Integrals work on 1D data only.", told_by::status);
            enter_ID(window);
            redraw(window);
            return KEY_TAKEN;
        default:
            return key_outcome::not_its_key();
    }
}

// ---- DC offset scroll bar -------------------------------------------------------------------------------
key_outcome dc_offset_keys(HWND window, int key) {
    if (key >= '0' && key <= '9') {
        set_dc_scroll_pos(window, -10 * (key - '0'));
        redraw(window);
    } else {
        return key_outcome::not_its_key();
    }
    return KEY_TAKEN;
}

// ---- ID integrals -----------------------------------------------------------------------------------
void end_integral_cursor(HWND window) {
    cursor_mode = 0;
    set_cursors(window, CURSOR_ARROW);
    release_capture();
    redraw(window);
}

// Keys that act on the integral under the read-out cursor (Q, which also ends the cursor, is
// among the integrals' own keys).
key_outcome integral_cursor_keys(HWND window, int key) {
    const int k = upper(key);
    switch (cursor_mode) {
        case 0:
            if (k == 'V') {
                set_ID_horizontal_font(0);
                redraw(window);
                return KEY_TAKEN;
            }
            [[fallthrough]];
        case 1:
            if (k >= '1' && k <= '3')
                set_integral_label_position(click_x, k - '1');
            else if (k == 'D')
                delete_integral_at_cursor(click_x);
            else if (k == 'V')
                set_integral_value_at_cursor(window, click_x);
            else
                return unknown_ignored(window, key);
            end_integral_cursor(window);
            return KEY_TAKEN;
        case 2:
            return unknown_ignored(window, key);  // an integral waits for its end
        default:
            cursor_mode = 0;
            return KEY_PASSES;
    }
}

key_outcome integral_keys(HWND window, int key) {
    switch (upper(key)) {
        case 'B':
            ID_baseline_active = 1;
            full_integrals = 1;
            ID_slope = 0;
            ID_bias = 0;
            set_cursors(window, CURSOR_CROSS);
            return KEY_TAKEN;
        case 'C':
            clear_integrals();
            forget_begun_integral();
            end_integral_cursor(window);
            return KEY_TAKEN;
        case 'F':
            full_integrals = !full_integrals;
            break;
        case 'H':
            set_ID_horizontal_font(1);
            break;
        case 'L':
            // After the second click the last integral is the begun one.
            delete_last_integral();
            forget_begun_integral();
            break;
        case 'M':
            // With a command line begun, M is a letter of it.
            if (first_key_latch != 0) return KEY_PASSES;
            ID_label_position = static_cast<int16_t>((ID_label_position + 1) % 3);
            break;
        case 'P': {
            const outcome printed = do_print(window);
            redraw(window);
            return printed;
        }
        case 'Q':
            if (ID_baseline_active) {
                ID_baseline_active = 0;
                ID_bias = ID_slope = 0;
            }
            // An integral begun and not ended goes with it, rather than stay half made; the pointer
            // the first click hid comes back.
            abandon_integral();
            end_integral_cursor(window);
            return KEY_TAKEN;
        case 'R':
            // A begun integral goes first: the list it was added to may be read anew.
            abandon_integral();
            read_integrals_from_tailer(window);
            break;
        case 'T':
            return integrals_to_clipboard(window);
        case 'Z':
            if (is_ID_zero_scroll_bar())
                destroy_ID_zero_scroll_bar();
            else
                create_ID_zero_scroll_bar(window);
            return KEY_TAKEN;
        default:
            return integral_cursor_keys(window, key);
    }
    redraw(window);
    return KEY_TAKEN;
}

// ---- WindowView, PE, PH -----------------------------------------------------------------------------
key_outcome window_view_keys(HWND window, int key) {
    if (key == CTRL_Z) {
        window_view_recalc();
    } else if (key == ESCAPE) {
        exit_window_view(window, 0);
    } else if (get_two_letter_mode() == 0 && keys_from_macro()) {
        // While commands wait for Enter, a key passed on would only wait on the command line for
        // the Enter that leaves WindowView, and the macro's next line would run into it. The keys
        // of WindowView's menu are its own there: I and D step the slice, P prints.
        switch (std::toupper(key)) {
            case 'I':
            case 'D':
                if (const outcome stepped = window_view_step_slice(window, std::toupper(key) == 'I' ? 1 : -1);
                    !stepped)
                    return stepped;
                break;
            case 'P':
                if (const outcome printed = do_print(window); !printed) return printed;
                break;
            default:
                return key_outcome::not_its_key();
        }
    } else {
        return KEY_PASSES;
    }
    redraw(window);
    return KEY_TAKEN;
}

key_outcome PE_keys(HWND, int) {
    return key_outcome::not_its_key();
}

// ---- Read-out cursor ------------------------------------------------------------------------------
// T (M with the peak listing when asked for): the picking threshold at the height of the click.
void threshold_at_click(HWND window, bool list_peaks) {
    invalidate_window(window);
    update_window(window);
    MH = std::fabs(ypixel_to_percent(click_y));
    if (list_peaks && get_DO_PP_WITH_M()) do_peak_listing(window);
    message_beep(0);
    redraw(window);
}

// Any other key ends the cursor and opens the target dialog at its point.
void target_at_cursor(HWND window) {
    erase_crosshair(window);
    clear_readout_box(window);
    cursor_mode = 0;
    set_cursors(window, CURSOR_ARROW);
    if (is_2D_display()) {
        set_target_point(click_x, click_y);
    } else {
        snap_to_maximum(click_x);
        // The 1D view shows the current slice: the dialog edits and interpolates that one, not a
        // slice left from an earlier read-out of the 2D display.
        const int last = headerA.points[1] > 0 ? headerA.points[1] - 1 : 0;
        set_target_slice_value(static_cast<float>(slice_index < 0      ? 0
                                                  : slice_index > last ? last
                                                                       : slice_index));
    }
    set_target_focus();
    open_TargetBox(window);
    set_left_button_down(0);
    redraw(window);
}

key_outcome readout_cursor_keys(HWND window, int key) {
    if (key == '.' && is_left_button_down()) {
        if (is_2D_display()) {
            const int shown = get_2D_cursor_state();
            draw_slice_trace_at(window, click_y);
            set_2D_cursor_state(!shown);
        } else if (!is_reference_marker_set()) {
            set_second_cursor(window, click_x);
        }
        return KEY_TAKEN;
    }
    switch (upper(key)) {
        case '1':
        case 'S':
            put_cursor1_ppm_in_cell(window);
            message_beep(0);
            return KEY_TAKEN;
        case '2':
            put_cursor2_ppm_in_cell(window);
            message_beep(0);
            return KEY_TAKEN;
        case 'D':
            append_J_to_cell(window);
            message_beep(0);
            return KEY_TAKEN;
        case 'L':
            note_J_value(window);
            message_beep(0);
            redraw(window);
            erase_crosshair(window);
            clear_second_cursor(window);
            return KEY_TAKEN;
        case 'C':
            move_clipboard_text(window);
            return KEY_TAKEN;
        case 'P':
            set_pivot_from_mouse(click_x);
            message_beep(MB_ICON_WARNING);
            to_status_bar(0, "Phase Pivot Point Set");
            return KEY_TAKEN;
        case 'T':
        case 'M':
            // In the 2D display both are letters of the command line.
            if (is_2D_display()) return KEY_PASSES;
            threshold_at_click(window, upper(key) == 'M');
            return KEY_TAKEN;
        default:
            target_at_cursor(window);
            return KEY_TAKEN;
    }
}

// ---- The order ------------------------------------------------------------------------------------
// One mode in the key order: when it is active, its table (or its handler) sees the key.
struct key_step {
    const char* name;  // as a message names the sub-routine
    int (*active)();
    const key_table* table;
    form_ref<key_outcome (*)(HWND window, int key)> keys;  // given: it sees the key, not a table
};

constexpr key_step KEY_ORDER[] = {
    {"LOOK", is_LOOK_mode, &LOOK_KEYS, nullptr},
    {"shim simulation", is_shim_sim_active, &SHIM_SIM_KEYS, nullptr},
    {"BU", is_BU_active, &BU_KEYS, nullptr},
    {"MT", is_MT_mode, &MT_KEYS, nullptr},
    {"SP", is_SP_mode, &SP_KEYS, nullptr},
    {"2D display", is_2D_display, nullptr, display_2D_keys},
    {"PPM lines", [] { return int(is_2D_display() && is_PPM_line_mode()); }, &PPM_LINE_KEYS, nullptr},
    {"View Slices", is_view_slices_active, nullptr, view_slices_key},
    {"DR", is_DR_active, &DR_KEYS, nullptr},
    {"FB", is_FB_active, &FB_KEYS, nullptr},
    {"RE", is_RE_active, &RE_KEYS, nullptr},
    {"ZO", [] { return int(ZO_active && !ID_active); }, nullptr, zoom_keys},
    {"DC offset", [] { return int(dc_scroll_on && outside_2D()); }, nullptr, dc_offset_keys},
    {"ID", [] { return int(ID_active && outside_2D()); }, nullptr, integral_keys},
    {"LF", [] { return int(get_LF_state() > 0); }, &LF_KEYS, nullptr},
    {"NS", is_NS_active, &NS_KEYS, nullptr},
    {"DP", is_DP_active, &DP_KEYS, nullptr},
    {"notes", is_note_mode, &NOTE_KEYS, nullptr},
    {"inserts", is_inserts_mode, &INSERT_KEYS, nullptr},
    {"molecule", is_molecule_active, &MOLECULE_KEYS, nullptr},
    {"AS", is_AS_active, &AS_KEYS, nullptr},
    {"MO", is_MO_mode, &MO_KEYS, nullptr},
    {"WindowView", [] { return int(in_window_view()); }, nullptr, window_view_keys},
    {"PE", [] { return PE_active; }, nullptr, PE_keys},
    {"PH", is_PH_active, nullptr, PH_key},
    {"read-out cursor", [] { return int(cursor_mode > 0); }, nullptr, readout_cursor_keys},
};

// How a key is named in a reason.
std::string key_name(int key) {
    if (key > ' ' && key < 0x7f) return std::string(1, static_cast<char>(key));
    switch (key) {
        case ' ':
            return "Space";
        case '\r':
        case '\n':
            return "Enter";
        case ESCAPE:
            return "Esc";
        case '\b':
            return "Backspace";
        default:
            break;
    }
    if (key > 0 && key <= CTRL_Z) return std::string("Ctrl+") + static_cast<char>('A' + key - 1);
    return formatted_text("#%d", key);
}

// The outcome of a key the mode took, its reason naming the mode and the key.
key_outcome named(const char* mode, int key, const key_outcome& taken) {
    const outcome& o = taken.result();
    if (o.ok()) return taken;
    const std::string prefix = std::string(mode) + ": the key " + key_name(key);
    if (taken.is_not_its_key()) return o.with_reason(prefix + " is not one of " + mode + "'s keys");
    return o.with_reason(prefix + ": " + o.reason());
}

}  // namespace

key_outcome subroutine_key(HWND window, int key) {
    for (size_t place = 0; place < std::size(KEY_ORDER); ++place) {
        const key_step step = row_at<KEY_ORDER>(place);
        if (!step.active()) continue;
        const key_outcome k =
            step.keys.given ? step.keys.form(window, key) : run_key_table(window, *step.table, key);
        if (k.taken()) return named(step.name, key, k);
    }
    return KEY_PASSES;
}

std::vector<subroutine_keys_entry> subroutine_key_order() {
    std::vector<subroutine_keys_entry> order;
    for (size_t place = 0; place < std::size(KEY_ORDER); ++place) {
        const key_step step = row_at<KEY_ORDER>(place);
        order.push_back({step.name, step.table});
    }
    return order;
}

bool any_subroutine_active() {
    for (size_t place = 0; place < std::size(KEY_ORDER); ++place)
        if (row_at<KEY_ORDER>(place).active()) return true;
    return false;
}
