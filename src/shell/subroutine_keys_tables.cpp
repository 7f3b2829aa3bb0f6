// The plain single-key tables: one action per key, and what an unknown key does.
#include <algorithm>
#include <cctype>

#include "analysis/as_buffer.h"
#include "analysis/line_fit.h"
#include "analysis/line_fit_work.h"
#include "analysis/peak_picking.h"
#include "analysis/relaxation.h"
#include "analysis/resonance.h"
#include "analysis/simplex.h"
#include "data/dataset.h"
#include "data/list_sections.h"
#include "data/save.h"
#include "data/services.h"
#include "data/subroutine_state.h"
#include "data/view_range.h"
#include "display/as_display.h"
#include "display/axes.h"
#include "display/buffer_display.h"
#include "display/dr_display.h"
#include "display/fb_view.h"
#include "display/fonts.h"
#include "display/geometry.h"
#include "display/inserts.h"
#include "display/line_fit_display.h"
#include "display/look.h"
#include "display/mag_transfer.h"
#include "display/mapping.h"
#include "display/meta_objects.h"
#include "display/molecule_display.h"
#include "display/notes.h"
#include "display/ns_display.h"
#include "display/peak_labels.h"
#include "display/peak_list_files.h"
#include "display/ppm_lines.h"
#include "display/printing.h"
#include "display/readout.h"
#include "display/resonance_display.h"
#include "display/shim_display.h"
#include "display/stacked_plot.h"
#include "display/trace1d.h"
#include "display/vrange.h"
#include "display/zoom.h"
#include "platform/messages.h"
#include "platform/window.h"
#include "processing/fit_baseline.h"
#include "processing/pending.h"
#include "shell/acquisition_dialog.h"
#include "shell/contour_scale_convert.h"
#include "shell/links.h"
#include "shell/parameter_dialogs.h"
#include "shell/pending.h"
#include "shell/subroutine_keys.h"
#include "simulation/auto_shim.h"
#include "simulation/molecules.h"
#include "simulation/ns_mode.h"
#include "simulation/shim_model.h"
#include "simulation/simulation_file.h"
#include "simulation/spin_system.h"

namespace {

void redraw(HWND window) {
    redraw_after_command(window);
}

bool matches(const key_action& action, int key) {
    if (action.flags & KEY_EXACT_CASE) return action.key == key;
    const auto upper = [](int c) { return c >= 0 && c < 256 ? std::toupper(c) : c; };
    return upper(action.key) == upper(key);
}

// Index `index` one down or up, kept within 0 .. count - 1.
void step_within(int& index, int step, long count) {
    index = static_cast<int>(std::clamp(static_cast<long>(index) + step, 0L, std::max(count, 1L) - 1));
}

// The spin-simulation dialogs lead to each other while they answer 2.
void edit_NS_dialogs(HWND window, bool couplings_first) {
    bool couplings = couplings_first;
    while ((couplings ? edit_NS_couplings(window) : edit_NS_shifts(window)) == 2) couplings = !couplings;
}

// The data changed only when the buffer was added or subtracted.
void add_or_subtract_buffer(int add) {
    if (add_subtract_AS_buffer(add)) data_modified = 1;
}

void open_AS_dialog(HWND window, void (*focus)()) {
    focus();
    open_AS_Parm_Box(window);
}

// ---- LOOK viewer ----------------------------------------------------------------------------------
const key_action LOOK_ACTIONS[] = {
    {'F',
     [](HWND w) {
         close_LOOK_file();
         clear_LOOK_file_name();
         set_LOOK_offset(0);
         do_LOOK(w);
     },
     0},
    {'N',
     [](HWND w) {
         set_LOOK_focus(1);
         LOOK_parms_dialog(w);
     },
     0},
    {'P',
     [](HWND w) {
         set_LOOK_focus(0);
         LOOK_parms_dialog(w);
     },
     0},
    {'T', LOOK_parms_dialog, 0},
};

// Any other key a user presses moves on; a macro line's letters were meant as commands.
key_outcome LOOK_moves(HWND window, int key) {
    if (macro_running && link_running) {
        key_not_taken(window, key);
        return KEY_TAKEN;
    }
    LOOK_move(1);
    redraw(window);
    return KEY_TAKEN;
}

// ---- Shim simulator -------------------------------------------------------------------------------
#define SHIM_KEY(c)                                        \
    {                                                      \
        c, [](HWND) { adjust_shim_by_key(c); }, KEY_REDRAW \
    }
const key_action SHIM_SIM_ACTIONS[] = {
    SHIM_KEY('0'),
    SHIM_KEY('1'),
    SHIM_KEY('2'),
    SHIM_KEY('3'),
    SHIM_KEY('4'),
    SHIM_KEY('5'),
    SHIM_KEY('6'),
    SHIM_KEY('7'),
    SHIM_KEY('8'),
    SHIM_KEY('!'),
    SHIM_KEY('#'),
    SHIM_KEY('$'),
    SHIM_KEY('%'),
    SHIM_KEY('&'),
    SHIM_KEY(')'),
    SHIM_KEY('*'),
    SHIM_KEY('@'),
    SHIM_KEY('^'),
    {':', [](HWND) { set_shim_sim_answer_display(!get_shim_sim_answer_display()); }, KEY_REDRAW},
    {'<', [](HWND) { decrease_shim_sensitivity(); }, KEY_REDRAW},
    {'>', [](HWND) { increase_shim_sensitivity(); }, KEY_REDRAW},
    {'=',
     [](HWND) {
         if (!is_Z1_profile_active()) return;
         end_Z1_profile();
         remove_Z1_profile();
     },
     KEY_REDRAW},
    {'[',
     [](HWND) {
         if (!is_Z1_profile_active()) begin_Z1_profile();
         negative_Z1_profile();
     },
     KEY_REDRAW},
    {']',
     [](HWND) {
         if (!is_Z1_profile_active()) begin_Z1_profile();
         positive_Z1_profile();
     },
     KEY_REDRAW},
    {'?', [](HWND) { randomize_shim(); }, KEY_REDRAW},
    {'A', [](HWND window) { do_people_type_shimming(window); }, KEY_REDRAW},
    {'B', [](HWND window) { do_CompUshim(window); }, KEY_REDRAW},
    {'E', shim_sim_edit_parameters, KEY_REDRAW},
    {'F', [](HWND) { set_shim_sim_display_type(2); }, KEY_REDRAW},
    {'G', shim_sim_set_gradients, KEY_REDRAW},
    {'I', shim_sim_set_increments, KEY_REDRAW},
    {'P', do_print, KEY_REDRAW},
    {'S', [](HWND) { set_shim_sim_display_type(1); }, KEY_REDRAW},
    {'Z', [](HWND) { zero_magnet_gradients(); }, KEY_REDRAW},
};
#undef SHIM_KEY

// ---- BU buffer list -------------------------------------------------------------------------------
const key_action BU_ACTIONS[] = {
    {'+', [](HWND w) { buffer_math(w, 0); }, KEY_REDRAW},
    {'-', [](HWND w) { buffer_math(w, 1); }, KEY_REDRAW},
    {'*', [](HWND w) { buffer_math(w, 2); }, KEY_REDRAW},
    {'/', [](HWND w) { buffer_math(w, 3); }, KEY_REDRAW},
    {'A', add_spectrum_as_buffer, KEY_REDRAW},
    {'C', [](HWND) { clear_buffers(); }, KEY_REDRAW},
    {'D', delete_current_buffer, KEY_REDRAW},
    {'E', edit_current_buffer, KEY_REDRAW},
    {'P', do_print, KEY_REDRAW},
    {'S',
     [](HWND w) {
         set_save_with_buffers(1);
         save_file(w, fileB_name, fileB_title, 1, 0);
         set_save_with_buffers(0);
     },
     KEY_REDRAW},
};

// ---- MT regions ---------------------------------------------------------------------------------------
const key_action MT_ACTIONS[] = {
    {'A', [](HWND) { add_MT_region(); }, KEY_REDRAW},
    {'C', [](HWND) { free_MT_regions(); }, KEY_REDRAW},
};

// ---- SP stacked plot ------------------------------------------------------------------------------
const key_action SP_ACTIONS[] = {
    {'{', [](HWND) { step_within(cube_index, -1, headerA.points[3]); }, KEY_REDRAW},
    {'}', [](HWND) { step_within(cube_index, 1, headerA.points[3]); }, KEY_REDRAW},
    {'[', [](HWND) { step_within(plane_index, -1, headerA.points[2]); }, KEY_REDRAW},
    {']', [](HWND) { step_within(plane_index, 1, headerA.points[2]); }, KEY_REDRAW},
    {'A',
     [](HWND w) {
         open_AC_Box(w);
         set_scale_scrollbar();
         resize_display(w);
         redraw_all(w);
     },
     0},
    {'N', enter_notes, KEY_REDRAW},
    {'O', [](HWND w) { SP_box_dialog(w); }, KEY_REDRAW},
    {'P', do_print, KEY_REDRAW},
    {'W', [](HWND) { set_SP_whitewash(!get_SP_whitewash()); }, KEY_REDRAW},
    {'Q', [](HWND) {}, 0},
};

// ---- 2D display: PPM lines -------------------------------------------------------------------------
void delete_all_lines(HWND w) {
    delete_all_PPM_lines();
    erase_crosshair(w);
    redraw(w);
}
void add_line(HWND w, int vertical) {
    add_PPM_line(vertical);
    draw_PPM_lines(w);
}

const key_action PPM_BUTTON_ACTIONS[] = {
    {'C', delete_all_lines, 0},
    {'H', [](HWND w) { add_line(w, 0); }, 0},
    {'L',
     [](HWND w) {
         delete_last_PPM_line();
         erase_crosshair(w);
         redraw(w);
     },
     0},
    {'V', [](HWND w) { add_line(w, 1); }, 0},
};

const key_action PPM_LINE_ACTIONS[] = {
    {'C', delete_all_lines, 0},
    {'D', [](HWND) { delete_current_PPM_line(); }, KEY_REDRAW},
    {'E', edit_PPM_line, KEY_REDRAW},
    {'H', [](HWND w) { add_line(w, 0); }, 0},
    {'V', [](HWND w) { add_line(w, 1); }, 0},
};

// ---- DR relaxation --------------------------------------------------------------------------------
const key_action DR_ACTIONS[] = {
    {'C', move_clipboard_text, 0},
    {'D', [](HWND w) { open_TimeArray_box(w); }, KEY_REDRAW},
    {'F', [](HWND w) { show_DR_box(w); }, KEY_REDRAW},
    {'K', [](HWND w) { show_DR_box(w); }, KEY_REDRAW},
    {'X', [](HWND w) { show_DR_box(w); }, KEY_REDRAW},
    {'O', optimize_DR_fit, KEY_REDRAW},
    {'P', do_print, KEY_REDRAW},
    {'S',
     [](HWND w) {
         if (is_clipboard_text_on())
             clipboard_text_off(w);
         else
             clipboard_text_on(w);
     },
     KEY_REDRAW},
    {'T', DR_to_clipboard, KEY_REDRAW},
};

// ---- FB baseline fit ------------------------------------------------------------------------------
const key_action FB_ACTIONS[] = {
    {'3',
     [](HWND w) {
         FB_linear_spline(w);
         exit_FB(w);
     },
     KEY_REDRAW},
    {'A',
     [](HWND w) {
         apply_FB_polynomial(w);
         exit_FB(w);
     },
     KEY_REDRAW},
    {'C', [](HWND w) { FB_simplex(w, simplex_optimize); }, KEY_REDRAW},
    {'F',
     [](HWND w) {
         fudge_FB_baseline(w);
         exit_FB(w);
     },
     KEY_REDRAW},
    {'L', FB_least_squares, KEY_REDRAW},
    {'M', [](HWND w) { write_FB_mask(w); }, KEY_REDRAW},
    {'P', draw_FB_polynomial, 0},
    {'R', [](HWND w) { read_FB_mask(w, nullptr); }, KEY_REDRAW},
    {'S', [](HWND) { select_all_FB_segments(); }, KEY_REDRAW},
    {'U', [](HWND) { unselect_all_FB_segments(); }, KEY_REDRAW},
    {'X', exit_FB, KEY_REDRAW},
};

// ---- RE resonance extraction ------------------------------------------------------------------------
const key_action RE_ACTIONS[] = {
    {'D', subtract_RE_resonance, KEY_REDRAW},
    {'E', [](HWND w) { show_RE_parm_box(w); }, KEY_REDRAW},
    {'F', [](HWND w) { fit_RE(w); }, KEY_REDRAW},
    {'R', [](HWND) { reset_RE_guesses(); }, KEY_REDRAW},
};

// ---- LF line fitting ----------------------------------------------------------------------------------
const key_action LF_ACTIONS[] = {
    {'%', [](HWND w) { show_fraction_lorentzian_box(w); }, KEY_REDRAW},
    {'+', [](HWND) { set_LF_show_type(2); }, KEY_REDRAW},
    {'-', [](HWND) { set_LF_show_type(4); }, KEY_REDRAW},
    {'C', [](HWND) { set_LF_show_type(3); }, KEY_REDRAW},
    {'L', [](HWND) { set_LF_show_type(0); }, KEY_REDRAW},
    {'S', [](HWND) { set_LF_show_type(1); }, KEY_REDRAW},
    {'.', [](HWND) { set_LF_pen_toggle(!get_LF_pen_toggle()); }, KEY_REDRAW},
    {'A', [](HWND w) { optimize_LF_lines(w, 1); }, KEY_REDRAW},
    {'O', [](HWND w) { optimize_LF_lines(w, 0); }, KEY_REDRAW},
    {'E', [](HWND) { optimize_LF_lines_double(); }, KEY_REDRAW},
    {'B', [](HWND) { previous_LF_line(); }, KEY_REDRAW},
    {'F', [](HWND) { next_LF_line(); }, KEY_REDRAW},
    {'D', [](HWND) { delete_LF_line(); }, KEY_REDRAW},
    {'K', [](HWND) { delete_LF_line(); }, KEY_REDRAW},
    {'G', [](HWND w) { read_LF_lines_file(w); }, KEY_REDRAW},
    {'I', [](HWND w) { open_LFBox(w); }, KEY_REDRAW},
    {'M',
     [](HWND w) {
         select_proc_MH();
         open_ProcessBox(w);
     },
     KEY_REDRAW},
    {'P', [](HWND w) { LF_peak_pick(w); }, 0},
    {'R', [](HWND) { reorder_LF_lines(); }, KEY_REDRAW},
    {'T',
     [](HWND w) {
         // One beep when the table went to the clipboard, two when it did not.
         const int copied = LF_lines_to_clipboard(w);
         message_beep(0);
         if (copied == 0) message_beep(0);
     },
     0},
    {'W', [](HWND w) { write_LF_lines_file(w); }, KEY_REDRAW},
    {'Z', [](HWND) { clear_LF_lines(); }, KEY_REDRAW},
    {'Q', [](HWND) {}, 0},
};

// ---- NS spin simulation -----------------------------------------------------------------------------
const key_action NS_ACTIONS[] = {
    {'-', [](HWND) { set_NS_show_type(4); }, KEY_REDRAW},
    {'B', [](HWND) { set_NS_show_type(3); }, KEY_REDRAW},
    {'C', [](HWND) { set_NS_show_type(0); }, KEY_REDRAW},
    {'D', [](HWND) { set_NS_show_type(1); }, KEY_REDRAW},
    {'E', [](HWND) { set_NS_show_type(2); }, KEY_REDRAW},
    {'1', [](HWND w) { NS_optimize(w, 1); }, KEY_REDRAW},
    {'O', [](HWND w) { NS_optimize(w, -1); }, KEY_REDRAW},
    {'A', [](HWND w) { edit_NS_dialogs(w, false); }, 0},
    {'J', [](HWND w) { edit_NS_dialogs(w, true); }, 0},
    {'F', NS_calculate_and_save_FID, KEY_REDRAW},
    {'G', [](HWND w) { ReadSimulation(w); }, KEY_REDRAW},
    {'L', change_NS_LB_amplitude, 0},
    {'R',
     [](HWND w) {
         clear_Q_key();
         NS_calculate(w);
     },
     KEY_REDRAW},
    {'S', [](HWND w) { save_simulation(w); }, 0},
    {'V', create_virtual_sample, 0},
    {'Z', enter_zoom, 0},
    {'Q', [](HWND) {}, 0},
};

// ---- DP peaks ---------------------------------------------------------------------------------------
const key_action DP_ACTIONS[] = {
    {'#', [](HWND) { order_peak_list(); }, KEY_REDRAW},
    {'A',
     [](HWND w) {
         if (is_2D_display())
             pick_peaks_2D(w, 0);
         else
             pick_peaks_1D(w, nullptr);
     },
     KEY_REDRAW},
    {'X', [](HWND w) { pick_peaks_1D(w, get_DP_info_string()); }, KEY_REDRAW},
    {'C', [](HWND) { clear_peak_list(); }, KEY_REDRAW},
    {'G', [](HWND w) { ask_peak_list_file(w); }, KEY_REDRAW},
    {'H', [](HWND) { set_peak_labels_hz(!get_peak_labels_hz()); }, KEY_REDRAW},
    {'I', [](HWND) { set_peak_info_label(!get_peak_info_label()); }, KEY_REDRAW},
    {'K', [](HWND w) { kill_nearest_peak(w); }, KEY_REDRAW},
    {'L', [](HWND) { move_peak_label_left(); }, KEY_REDRAW},
    {'R', [](HWND) { move_peak_label_right(); }, KEY_REDRAW},
    {'U', [](HWND) { move_peak_label_up(); }, KEY_REDRAW},
    {'D', [](HWND) { move_peak_label_down(); }, KEY_REDRAW},
    {'P', [](HWND w) { peak_list_to_clipboard(w, 0); }, KEY_REDRAW},
    {'T', [](HWND w) { peak_list_to_clipboard(w, 1); }, KEY_REDRAW},
    {'Z', [](HWND) { reset_peak_label_x_offsets(); }, KEY_REDRAW},
    {'S', [](HWND w) { save_peak_list_file(w); }, KEY_EXACT_CASE},
    {'s', export_peak_list_spreadsheet, KEY_EXACT_CASE},
};

// ---- Notes and inserts ------------------------------------------------------------------------------
const key_action NOTE_ACTIONS[] = {
    {'A', add_middle_note, KEY_REDRAW},
    {'C', [](HWND) { free_notes(); }, KEY_REDRAW},
    {'P', parameters_to_note, KEY_REDRAW},
    {'S', [](HWND) { set_note_show(!get_note_show()); }, KEY_REDRAW},
};

const key_action INSERT_ACTIONS[] = {
    {'A', add_zoom_insert, KEY_REDRAW},
    {'C', [](HWND) { free_inserts(); }, KEY_REDRAW},
    {'D', [](HWND) { delete_insert(); }, KEY_REDRAW},
    {'S', [](HWND) { set_show_inserts(!is_show_inserts()); }, KEY_REDRAW},
    {'[', [](HWND) { step_insert_dc_offset(0); }, KEY_REDRAW},
    {']', [](HWND) { step_insert_dc_offset(1); }, KEY_REDRAW},
};

// ---- Molecule -------------------------------------------------------------------------------------
const key_action MOLECULE_ACTIONS[] = {
    {'#', [](HWND) { toggle_atom_numbers(); }, KEY_REDRAW},
    {'+', [](HWND) { increment_molecule_line_width(); }, KEY_REDRAW},
    {'-', [](HWND) { decrement_molecule_line_width(); }, KEY_REDRAW},
    {'?', show_pattern_at_cursor, 0},
    {'A', edit_atoms, 0},
    {'B', edit_bonds, 0},
    {'C',
     [](HWND) {
         free_molecule_list();
         clear_drag_rect();
     },
     KEY_REDRAW},
    {'D', [](HWND) { delete_current_molecule(); }, KEY_REDRAW},
    {'F', [](HWND w) { choose_molecule_font(w, "F"); }, KEY_REDRAW},
    {'G', [](HWND w) { read_mol_file(w); }, KEY_REDRAW},
    {'I', [](HWND) { next_molecule(); }, KEY_REDRAW},
    {'L', choose_molecule_line_color, KEY_REDRAW},
    {'S', [](HWND) { set_molecule_shown(!get_molecule_shown()); }, KEY_REDRAW},
};

// ---- AS add/subtract --------------------------------------------------------------------------------
const key_action AS_ACTIONS[] = {
    {'+', [](HWND) { add_or_subtract_buffer(1); }, KEY_REDRAW},
    {'=', [](HWND) { add_or_subtract_buffer(1); }, KEY_REDRAW},
    {'-', [](HWND) { add_or_subtract_buffer(0); }, KEY_REDRAW},
    {'B',
     [](HWND) {
         set_AS_difference_mode(0);
         set_dual_display(1);
     },
     KEY_REDRAW},
    {'D', [](HWND) { set_AS_difference_mode(1); }, KEY_REDRAW},
    {'S',
     [](HWND) {
         set_AS_difference_mode(0);
         set_dual_display(0);
     },
     KEY_REDRAW},
    {'L', load_AS_buffer, KEY_REDRAW},
    {'M', [](HWND w) { open_AS_dialog(w, focus_AS_multiplier); }, KEY_REDRAW},
    {'O', [](HWND w) { open_AS_dialog(w, focus_AS_offset); }, KEY_REDRAW},
    {'V', [](HWND w) { open_AS_dialog(w, focus_AS_vertical); }, KEY_REDRAW},
};

// ---- MO Meta Objects --------------------------------------------------------------------------------
const key_action MO_ACTIONS[] = {
    {'A', [](HWND w) { add_MO_view(w); }, KEY_REDRAW},
    {'C', [](HWND w) { paste_Meta_object(w); }, KEY_REDRAW},
    {'D', [](HWND) { delete_Meta_object(); }, KEY_REDRAW},
    {'I', [](HWND w) { load_Meta_object(w, nullptr); }, KEY_REDRAW},
    {'L', [](HWND) { previous_Meta_object(); }, KEY_REDRAW},
    {'P', [](HWND) { previous_Meta_object(); }, KEY_REDRAW},
    {'R', [](HWND) { previous_Meta_object(); }, KEY_REDRAW},
    {'N', [](HWND) { next_Meta_object(); }, KEY_REDRAW},
    {'S', show_Meta_object_frame, 0},
};

}  // namespace

key_outcome run_key_table(HWND window, const key_table& table, int key) {
    for (std::size_t i = 0; i < table.count; ++i) {
        const key_action& action = table.actions[i];
        if (!matches(action, key)) continue;
        action.run(window);
        if (action.flags & KEY_REDRAW) redraw(window);
        return KEY_TAKEN;
    }
    return table.unknown(window, key);
}

key_outcome unknown_sub_command(HWND window, int key) {
    warning_box("Sub-Command not known.");
    redraw(window);
    key_not_taken(window, key);
    return KEY_TAKEN;
}
key_outcome unknown_command(HWND window, int key) {
    warning_box("Command not known.");
    redraw(window);
    key_not_taken(window, key);
    return KEY_TAKEN;
}
key_outcome unknown_in_SP(HWND window, int key) {
    warning_box("Not a legal command in the SP sub-routine.");
    redraw(window);
    key_not_taken(window, key);
    return KEY_TAKEN;
}
key_outcome unknown_redraws(HWND window, int key) {
    redraw(window);
    key_not_taken(window, key);
    return KEY_TAKEN;
}
key_outcome unknown_ignored(HWND window, int key) {
    key_not_taken(window, key);
    return KEY_TAKEN;
}
key_outcome unknown_beeps(HWND window, int key) {
    message_beep(0);
    key_not_taken(window, key);
    return KEY_TAKEN;
}
key_outcome unknown_beeps_and_passes(HWND window, int key) {
    message_beep(0);
    return unknown_passes(window, key);
}
key_outcome unknown_passes(HWND window, int key) {
    // A user types commands over the mode; a macro line's keys were meant for the mode.
    if (!macro_running || !link_running) return KEY_PASSES;
    key_not_taken(window, key);
    return KEY_TAKEN;
}
key_outcome unknown_always_passes(HWND, int) {
    return KEY_PASSES;
}

void resize_display(HWND window) {
    int width = 0, height = 0;
    get_client_area_size(window, &width, &height);
    send_message(window, MSG_SIZE, 0, make_point_param(width, height));
}

void move_clipboard_text(HWND window) {
    set_clipboard_text_pos(click_y, click_x);
    message_beep(0);
    // Every bit set: the window procedure takes these for right-button messages with Shift held
    // at (-1, -1), which end and restart the clipboard text's drag where it now is.
    const msg_wparam all_flags = ~msg_wparam{0};
    const msg_lparam all_bits = -1;
    send_message(window, MSG_LBUTTON_UP, all_flags, all_bits);
    redraw(window);
    send_message(window, MSG_LBUTTON_DOWN, all_flags, all_bits);
}

const key_table LOOK_KEYS = make_key_table(LOOK_ACTIONS, LOOK_moves);
const key_table SHIM_SIM_KEYS = make_key_table(SHIM_SIM_ACTIONS, unknown_sub_command);
const key_table BU_KEYS = make_key_table(BU_ACTIONS, unknown_sub_command);
const key_table MT_KEYS = make_key_table(MT_ACTIONS, unknown_sub_command);
const key_table SP_KEYS = make_key_table(SP_ACTIONS, unknown_in_SP);
const key_table PPM_BUTTON_KEYS = make_key_table(PPM_BUTTON_ACTIONS, unknown_always_passes);
const key_table PPM_LINE_KEYS = make_key_table(PPM_LINE_ACTIONS, unknown_passes);
const key_table DR_KEYS = make_key_table(DR_ACTIONS, unknown_redraws);
const key_table FB_KEYS = make_key_table(FB_ACTIONS, unknown_ignored);
const key_table RE_KEYS = make_key_table(RE_ACTIONS, unknown_ignored);
const key_table LF_KEYS = make_key_table(LF_ACTIONS, unknown_command);
const key_table NS_KEYS = make_key_table(NS_ACTIONS, unknown_command);
const key_table DP_KEYS = make_key_table(DP_ACTIONS, unknown_beeps_and_passes);
const key_table NOTE_KEYS = make_key_table(NOTE_ACTIONS, unknown_beeps_and_passes);
const key_table INSERT_KEYS = make_key_table(INSERT_ACTIONS, unknown_beeps_and_passes);
const key_table MOLECULE_KEYS = make_key_table(MOLECULE_ACTIONS, unknown_beeps_and_passes);
const key_table AS_KEYS = make_key_table(AS_ACTIONS, unknown_command);
const key_table MO_KEYS = make_key_table(MO_ACTIONS, unknown_passes);
