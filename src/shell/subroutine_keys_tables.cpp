// The plain single-key tables: one action per key, and what an unknown key does.
#include <algorithm>
#include <array>
#include <cctype>
#include <span>

#include "analysis/as_buffer.h"
#include "analysis/line_fit.h"
#include "analysis/line_fit_work.h"
#include "analysis/peak_picking.h"
#include "analysis/relaxation.h"
#include "analysis/resonance.h"
#include "analysis/simplex.h"
#include "data/dataset.h"
#include "data/list_sections.h"
#include "data/numbered_forms.h"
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
#include "shell/acquisition_dialog.h"
#include "shell/contour_scale_convert.h"
#include "shell/links.h"
#include "shell/parameter_dialogs.h"
#include "shell/subroutine_keys.h"
#include "simulation/auto_shim.h"
#include "simulation/molecules.h"
#include "simulation/ns_mode.h"
#include "simulation/shim_model.h"
#include "simulation/simulation_file.h"
#include "simulation/spin_system.h"

namespace {

// Shared by the table runner, the rules for unknown keys and the actions that do their own
// drawing. An action that calls this itself goes into its table with flags 0, or the window would
// be redrawn twice for one key.
void redraw(HWND window) {
    redraw_after_command(window);
}

// The flag belongs to the table's entry, not to the key pressed. In the DP table 'S' and 's' both
// carry KEY_EXACT_CASE, so each letter finds its own action, while 'H' there has no such flag and
// answers to 'h' as well. Dropping the flag from 'S' would let it catch 's' too, since it stands
// first.
bool matches(const key_action& action, int key) {
    if (action.flags & KEY_EXACT_CASE) return action.key == key;
    // std::toupper is defined only for unsigned char values and EOF, so a key code outside 0 to
    // 255 is compared as it stands instead of being folded.
    const auto upper = [](int c) { return c >= 0 && c < 256 ? std::toupper(c) : c; };
    return upper(action.key) == upper(key);
}

// Index `index` one down or up, kept within 0 .. count - 1.
void step_within(int& index, int step, long count) {
    // With index 4, step 1 and count 5 the sum 5 is clamped back to 4; with index 0 and step -1 it
    // stays 0. A count of 0 is raised to 1 first, so the upper bound is 0 and the index becomes 0.
    // Without that the bound would be -1, below the lower one, which std::clamp does not allow. An
    // index already out of range is pulled back in as well.
    index = static_cast<int>(std::clamp(static_cast<long>(index) + step, 0L, std::max(count, 1L) - 1));
}

// The outcome of an operation that answers 1, or 0 when it did not act (after its message, if any).
outcome failed_unless(int result, const char* why) {
    // Counts as a failure: the action was tried and did not work, as when there was no memory for
    // a region. Use refused_unless where there was nothing to act on, such as no next line in a
    // list. Any nonzero result is success.
    return result ? outcome::done() : outcome::failed(why, told_by::status);
}
outcome refused_unless(int result, const char* why) {
    // Same test as failed_unless, but the outcome says the key could not apply in the present
    // state.
    return result ? outcome::done() : outcome::refused(why, told_by::status);
}

// These texts are named because several keys give the same one: D and K delete a line in LF, P and
// T copy the list in DP, and L, R, U and D move a label there.
constexpr const char* NO_CURRENT_LINE = "There is no current line to delete.";
constexpr const char* NOT_ON_CLIPBOARD = "The peak list did not go to the clipboard.";
constexpr const char* NO_LABEL_TO_MOVE = "There is no peak whose label could move.";

// The data changed only when the buffer was added or subtracted.
outcome add_or_subtract_buffer(int add) {
    // The argument is 1 for the '+' and '=' keys and 0 for '-'. An outcome that is not done goes
    // back to the key with its own reason, and data_modified then keeps the value it had, so a
    // refused key does not mark the data as changed.
    const outcome added = add_subtract_AS_buffer(add);
    if (!added) return added;
    data_modified = 1;
    return outcome::done();
}

// A molecule key that works on the current molecule: refused without one (the last was deleted).
template <void (*act)(HWND)>
outcome on_current_molecule(HWND window) {
    // The check comes before act, so the functions given to this template run only with a current
    // molecule. They return nothing, so reaching the end counts as done. A refusal does not hold
    // back the redraw of an entry flagged KEY_REDRAW, because the table runner does that whatever
    // the outcome.
    if (!get_current_molecule()) return outcome::refused("There is no current molecule.", told_by::status);
    act(window);
    return outcome::done();
}

// The opening call takes only the window, so the choice of field has to be made before it. The M,
// O and V keys of the AS table differ only in the focus function they hand in.
void open_AS_dialog(HWND window, void (*focus)()) {
    focus();
    open_AS_Parm_Box(window);
}

// ---- LOOK viewer ----------------------------------------------------------------------------------
constexpr written_key_action LOOK_ACTIONS[] = {
    {'F',
     [](HWND w) {
         // The old file is closed, its name cleared and the offset set to 0 before do_LOOK starts
         // again, so nothing of the previous file carries over. The outcome of do_LOOK becomes the
         // key's outcome.
         close_LOOK_file();
         clear_LOOK_file_name();
         set_LOOK_offset(0);
         return do_LOOK(w);
     },
     0},
    {'N', acts<+[](HWND w) {
         // N sets the focus to 1 and P to 0 before opening the same dialog. T opens it without
         // setting a focus, so it does not choose between the two.
         set_LOOK_focus(1);
         LOOK_parms_dialog(w);
     }>,
     0},
    {'P', acts<+[](HWND w) {
         set_LOOK_focus(0);
         LOOK_parms_dialog(w);
     }>,
     0},
    {'T', acts<LOOK_parms_dialog>, 0},
};

// Any other key a user presses moves on; a macro line's letters were meant as commands.
key_outcome LOOK_moves(HWND window, int key) {
    // The macro test must come first, or a mistyped letter in a macro line would move the viewer
    // on. For a user the key is consumed: the view moves by 1, is redrawn, and KEY_TAKEN keeps the
    // key from counting as unknown.
    if (keys_from_macro()) return key_outcome::not_its_key();
    LOOK_move(1);
    redraw(window);
    return KEY_TAKEN;
}

// ---- Shim simulator -------------------------------------------------------------------------------
#define SHIM_KEY(c)                                               \
    {                                                             \
        c, acts<+[](HWND) { adjust_shim_by_key(c); }>, KEY_REDRAW \
    }
// SHIM_KEY makes a separate lambda for each character, with the character written into it, because
// an action receives only the window and not the key that was pressed. The characters are the
// digits 0 to 8 and the signs a US keyboard has on the shifted digits, without '9' and '('. Those
// two fall to the rule for unknown keys.
constexpr written_key_action SHIM_SIM_ACTIONS[] = {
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
    {':', acts<+[](HWND) { set_shim_sim_answer_display(!get_shim_sim_answer_display()); }>, KEY_REDRAW},
    {'<', acts<+[](HWND) { decrease_shim_sensitivity(); }>, KEY_REDRAW},
    {'>', acts<+[](HWND) { increase_shim_sensitivity(); }>, KEY_REDRAW},
    {'=',
     [](HWND) {
         // Only an active profile can be ended and removed; without one the key is refused and
         // neither call is made.
         if (!is_Z1_profile_active())
             return outcome::refused("There is no Z1 profile to remove.", told_by::status);
         end_Z1_profile();
         remove_Z1_profile();
         return outcome::done();
     },
     KEY_REDRAW},
    {'[', acts<+[](HWND) {
         // Begins a profile only if none is active, so pressing '[' and then ']' works on one and
         // the same profile: the first key begins it and the second only applies the other sign.
         if (!is_Z1_profile_active()) begin_Z1_profile();
         negative_Z1_profile();
     }>,
     KEY_REDRAW},
    {']', acts<+[](HWND) {
         if (!is_Z1_profile_active()) begin_Z1_profile();
         positive_Z1_profile();
     }>,
     KEY_REDRAW},
    {'?', acts<+[](HWND) { randomize_shim(); }>, KEY_REDRAW},
    {'A', acts<+[](HWND window) { do_people_type_shimming(window); }>, KEY_REDRAW},
    {'B',
     [](HWND window) {
         // CompUshim needs somewhere to write its number, but the key does not read it; only the
         // returned outcome says how the action ended.
         int result = 0;
         return CompUshim(window, &result);
     },
     KEY_REDRAW},
    {'E', acts<shim_sim_edit_parameters>, KEY_REDRAW},
    {'F', acts<+[](HWND) { set_shim_sim_display_type(2); }>, KEY_REDRAW},
    {'G', acts<shim_sim_set_gradients>, KEY_REDRAW},
    {'I', acts<shim_sim_set_increments>, KEY_REDRAW},
    {'P', do_print, KEY_REDRAW},
    {'S', acts<+[](HWND) { set_shim_sim_display_type(1); }>, KEY_REDRAW},
    {'Z', acts<+[](HWND) { zero_magnet_gradients(); }>, KEY_REDRAW},
};
#undef SHIM_KEY

// ---- BU buffer list -------------------------------------------------------------------------------
constexpr written_key_action BU_ACTIONS[] = {
    {'+', +[](HWND w) { return buffer_math(w, 0); }, KEY_REDRAW},
    {'-', +[](HWND w) { return buffer_math(w, 1); }, KEY_REDRAW},
    {'*', +[](HWND w) { return buffer_math(w, 2); }, KEY_REDRAW},
    {'/', +[](HWND w) { return buffer_math(w, 3); }, KEY_REDRAW},
    {'A', add_spectrum_as_buffer, KEY_REDRAW},
    {'C', acts<+[](HWND) { clear_buffers(); }>, KEY_REDRAW},
    {'D', delete_current_buffer, KEY_REDRAW},
    {'E', edit_current_buffer, KEY_REDRAW},
    {'P', do_print, KEY_REDRAW},
    {'S',
     +[](HWND w) {
         // The setting is shared state that is on only around this one save. The outcome is kept
         // in a variable so that the setting can be turned off again before returning, whether the
         // save worked or not; otherwise a later save would still find it on.
         set_save_with_buffers(1);
         const outcome saved = save_file(w, fileB_name, fileB_title, 1, 0);
         set_save_with_buffers(0);
         return saved;
     },
     KEY_REDRAW},
};

// ---- MT regions ---------------------------------------------------------------------------------------
constexpr written_key_action MT_ACTIONS[] = {
    {'A', [](HWND) { return failed_unless(add_MT_region(), "There was no memory for another region."); },
     KEY_REDRAW},
    {'C', acts<+[](HWND) { free_MT_regions(); }>, KEY_REDRAW},
};

// ---- SP stacked plot ------------------------------------------------------------------------------
constexpr written_key_action SP_ACTIONS[] = {
    {'{', acts<+[](HWND) { step_within(cube_index, -1, headerA.points[3]); }>, KEY_REDRAW},
    {'}', acts<+[](HWND) { step_within(cube_index, 1, headerA.points[3]); }>, KEY_REDRAW},
    {'[', acts<+[](HWND) { step_within(plane_index, -1, headerA.points[2]); }>, KEY_REDRAW},
    {']', acts<+[](HWND) { step_within(plane_index, 1, headerA.points[2]); }>, KEY_REDRAW},
    {'A', acts<+[](HWND w) {
         // The scrollbar is set and the display laid out for the client size before everything is
         // drawn, so the drawing uses the new layout. The action draws for itself, hence its flags
         // of 0.
         open_AC_Box(w);
         set_scale_scrollbar();
         resize_display(w);
         redraw_all(w);
     }>,
     0},
    {'N', acts<enter_notes>, KEY_REDRAW},
    {'O', acts<+[](HWND w) { SP_box_dialog(w); }>, KEY_REDRAW},
    {'P', do_print, KEY_REDRAW},
    {'W', acts<+[](HWND) { set_SP_whitewash(!get_SP_whitewash()); }>, KEY_REDRAW},
    {'Q', acts<+[](HWND) {}>, 0},
};

// ---- 2D display: PPM lines -------------------------------------------------------------------------
void delete_all_lines(HWND w) {
    // Erases the crosshair and redraws by itself, so both PPM-line tables list it with flags 0.
    delete_all_PPM_lines();
    erase_crosshair(w);
    redraw(w);
}
// Called with vertical 0 for the H key and 1 for V. It draws just the PPM lines after adding one,
// without the full redraw, so its entries carry flags 0 too.
void add_line(HWND w, int vertical) {
    add_PPM_line(vertical);
    draw_PPM_lines(w);
}

// These keys work while the left button is held. L removes the last line added here, while the
// table of the PPM-line mode has D for the current line and E to edit it.
constexpr written_key_action PPM_BUTTON_ACTIONS[] = {
    {'C', acts<delete_all_lines>, 0},
    {'H', acts<+[](HWND w) { add_line(w, 0); }>, 0},
    {'L',
     [](HWND w) {
         // Tested before anything is touched, so a refused L neither erases the crosshair nor
         // redraws.
         if (!has_PPM_lines()) return outcome::refused("There is no line to delete.", told_by::status);
         delete_last_PPM_line();
         erase_crosshair(w);
         redraw(w);
         return outcome::done();
     },
     0},
    {'V', acts<+[](HWND w) { add_line(w, 1); }>, 0},
};

// D and E leave the drawing to the table runner through KEY_REDRAW, while C, H and V draw for
// themselves.
constexpr written_key_action PPM_LINE_ACTIONS[] = {
    {'C', acts<delete_all_lines>, 0},
    {'D', [](HWND) { return delete_current_PPM_line(); }, KEY_REDRAW},
    {'E', edit_PPM_line, KEY_REDRAW},
    {'H', acts<+[](HWND w) { add_line(w, 0); }>, 0},
    {'V', acts<+[](HWND w) { add_line(w, 1); }>, 0},
};

// ---- DR relaxation --------------------------------------------------------------------------------
constexpr written_key_action DR_ACTIONS[] = {
    {'C', acts<move_clipboard_text>, 0},
    {'D', acts<+[](HWND w) { open_TimeArray_box(w); }>, KEY_REDRAW},
    {'F', acts<+[](HWND w) { show_DR_box(w); }>, KEY_REDRAW},
    {'K', acts<+[](HWND w) { show_DR_box(w); }>, KEY_REDRAW},
    {'X', acts<+[](HWND w) { show_DR_box(w); }>, KEY_REDRAW},
    {'O', optimize_DR_fit, KEY_REDRAW},
    {'P', do_print, KEY_REDRAW},
    {'S', acts<+[](HWND w) {
         // One key switches the text both ways by asking for its present state; the table's redraw
         // follows in either case.
         if (is_clipboard_text_on())
             clipboard_text_off(w);
         else
             clipboard_text_on(w);
     }>,
     KEY_REDRAW},
    {'T', DR_to_clipboard, KEY_REDRAW},
};

// ---- FB baseline fit ------------------------------------------------------------------------------
constexpr written_key_action FB_ACTIONS[] = {
    {'3', acts<+[](HWND w) {
         // The keys 3, A and F each do their work on the baseline first and then leave the mode,
         // in that order. C and L have no such exit of their own, and X leaves without applying
         // anything.
         FB_linear_spline(w);
         exit_FB(w);
     }>,
     KEY_REDRAW},
    {'A', acts<+[](HWND w) {
         apply_FB_polynomial(w);
         exit_FB(w);
     }>,
     KEY_REDRAW},
    {'C', acts<+[](HWND w) { FB_simplex(w, simplex_optimize); }>, KEY_REDRAW},
    {'F', acts<+[](HWND w) {
         fudge_FB_baseline(w);
         exit_FB(w);
     }>,
     KEY_REDRAW},
    {'L', FB_least_squares, KEY_REDRAW},
    {'M', write_FB_mask, KEY_REDRAW},
    {'P', acts<draw_FB_polynomial>, 0},
    {'R', [](HWND w) { return read_FB_mask(w, nullptr); }, KEY_REDRAW},
    {'S', acts<+[](HWND) { select_all_FB_segments(); }>, KEY_REDRAW},
    {'U', acts<+[](HWND) { unselect_all_FB_segments(); }>, KEY_REDRAW},
    {'X', acts<exit_FB>, KEY_REDRAW},
};

// ---- RE resonance extraction ------------------------------------------------------------------------
constexpr written_key_action RE_ACTIONS[] = {
    {'D', subtract_RE_resonance, KEY_REDRAW},
    {'E', acts<+[](HWND w) { show_RE_parm_box(w); }>, KEY_REDRAW},
    {'F', +[](HWND w) { return fit_RE(w); }, KEY_REDRAW},
    {'R', acts<+[](HWND) { reset_RE_guesses(); }>, KEY_REDRAW},
};

// ---- LF line fitting ----------------------------------------------------------------------------------
constexpr written_key_action LF_ACTIONS[] = {
    {'%', acts<+[](HWND w) { show_fraction_lorentzian_box(w); }>, KEY_REDRAW},
    {'+', acts<+[](HWND) { set_LF_show_type(2); }>, KEY_REDRAW},
    {'-', acts<+[](HWND) { set_LF_show_type(4); }>, KEY_REDRAW},
    {'C', acts<+[](HWND) { set_LF_show_type(3); }>, KEY_REDRAW},
    {'L', acts<+[](HWND) { set_LF_show_type(0); }>, KEY_REDRAW},
    {'S', acts<+[](HWND) { set_LF_show_type(1); }>, KEY_REDRAW},
    {'.', acts<+[](HWND) { set_LF_pen_toggle(!get_LF_pen_toggle()); }>, KEY_REDRAW},
    {'A', [](HWND w) { return optimize_LF_lines(w, 1); }, KEY_REDRAW},
    {'O', [](HWND w) { return optimize_LF_lines(w, 0); }, KEY_REDRAW},
    {'E', [](HWND) { return optimize_LF_lines_double(); }, KEY_REDRAW},
    {'B', [](HWND) { return refused_unless(previous_LF_line(), "No previous line (beginning of list)."); },
     KEY_REDRAW},
    {'F', [](HWND) { return refused_unless(next_LF_line(), "No next line (end of list)."); }, KEY_REDRAW},
    {'D', [](HWND) { return refused_unless(delete_LF_line(), NO_CURRENT_LINE); }, KEY_REDRAW},
    {'K', [](HWND) { return refused_unless(delete_LF_line(), NO_CURRENT_LINE); }, KEY_REDRAW},
    {'G', read_LF_lines_file, KEY_REDRAW},
    {'I', acts<+[](HWND w) { open_LFBox(w); }>, KEY_REDRAW},
    {'M', acts<+[](HWND w) {
         // The processing choice is made before the box opens, since the opening call is given
         // nothing but the window.
         select_proc_MH();
         open_ProcessBox(w);
     }>,
     KEY_REDRAW},
    {'P', LF_peak_pick, 0},
    {'R', acts<+[](HWND) { reorder_LF_lines(); }>, KEY_REDRAW},
    {'T',
     [](HWND w) {
         // One beep when the table went to the clipboard; the failure adds its own.
         const int copied = LF_lines_to_clipboard(w);
         // Sounds whatever the copy returned, which is why the result waits in a variable until
         // after the beep.
         message_beep(0);
         return failed_unless(copied, "There are no lines to put on the clipboard, or no clipboard.");
     },
     0},
    {'W', write_LF_lines_file, KEY_REDRAW},
    {'Z', acts<+[](HWND) { clear_LF_lines(); }>, KEY_REDRAW},
    {'Q', acts<+[](HWND) {}>, 0},
};

// ---- NS spin simulation -----------------------------------------------------------------------------
constexpr written_key_action NS_ACTIONS[] = {
    {'-', acts<+[](HWND) { set_NS_show_type(4); }>, KEY_REDRAW},
    {'B', acts<+[](HWND) { set_NS_show_type(3); }>, KEY_REDRAW},
    {'C', acts<+[](HWND) { set_NS_show_type(0); }>, KEY_REDRAW},
    {'D', acts<+[](HWND) { set_NS_show_type(1); }>, KEY_REDRAW},
    {'E', acts<+[](HWND) { set_NS_show_type(2); }>, KEY_REDRAW},
    {'1', [](HWND w) { return NS_optimize(w, 1); }, KEY_REDRAW},
    {'O', [](HWND w) { return NS_optimize(w, -1); }, KEY_REDRAW},
    {'A', [](HWND w) { return edit_NS_dialogs(w, false); }, 0},
    {'J', [](HWND w) { return edit_NS_dialogs(w, true); }, 0},
    {'F', NS_calculate_and_save_FID, KEY_REDRAW},
    {'G', [](HWND w) { return ReadSimulation(w); }, KEY_REDRAW},
    {'L', change_NS_LB_amplitude, 0},
    {'R',
     [](HWND w) {
         clear_Q_key();
         return NS_calculate(w);
     },
     KEY_REDRAW},
    {'S', save_simulation, 0},
    {'V', create_virtual_sample, 0},
    {'Z', acts<enter_zoom>, 0},
    {'Q', acts<+[](HWND) {}>, 0},
};

// ---- DP peaks ---------------------------------------------------------------------------------------
constexpr written_key_action DP_ACTIONS[] = {
    {'#', acts<+[](HWND) { order_peak_list(); }>, KEY_REDRAW},
    {'A', [](HWND w) { return is_2D_display() ? pick_2D_peaks(w, nullptr) : pick_1D_peaks(w, nullptr); },
     KEY_REDRAW},
    {'X', [](HWND w) { return pick_1D_peaks(w, get_DP_info_string()); }, KEY_REDRAW},
    {'C', acts<+[](HWND) { clear_peak_list(); }>, KEY_REDRAW},
    {'G', ask_peak_list_file, KEY_REDRAW},
    {'H', acts<+[](HWND) { set_peak_labels_hz(!get_peak_labels_hz()); }>, KEY_REDRAW},
    {'I', acts<+[](HWND) { set_peak_info_label(!get_peak_info_label()); }>, KEY_REDRAW},
    {'K', [](HWND w) { return refused_unless(kill_nearest_peak(w), "There is no peak to remove."); },
     KEY_REDRAW},
    {'L', [](HWND) { return refused_unless(move_peak_label_left(), NO_LABEL_TO_MOVE); }, KEY_REDRAW},
    {'R', [](HWND) { return refused_unless(move_peak_label_right(), NO_LABEL_TO_MOVE); }, KEY_REDRAW},
    {'U', [](HWND) { return refused_unless(move_peak_label_up(), NO_LABEL_TO_MOVE); }, KEY_REDRAW},
    {'D', [](HWND) { return refused_unless(move_peak_label_down(), NO_LABEL_TO_MOVE); }, KEY_REDRAW},
    {'P', [](HWND w) { return failed_unless(peak_list_to_clipboard(w, 0), NOT_ON_CLIPBOARD); }, KEY_REDRAW},
    {'T', [](HWND w) { return failed_unless(peak_list_to_clipboard(w, 1), NOT_ON_CLIPBOARD); }, KEY_REDRAW},
    {'Z', acts<+[](HWND) { reset_peak_label_x_offsets(); }>, KEY_REDRAW},
    {'S', save_peak_list_file, KEY_EXACT_CASE},
    {'s', export_peak_list_spreadsheet, KEY_EXACT_CASE},
};

// ---- Notes and inserts ------------------------------------------------------------------------------
constexpr written_key_action NOTE_ACTIONS[] = {
    {'A', acts<add_middle_note>, KEY_REDRAW},
    {'C', acts<+[](HWND) { free_notes(); }>, KEY_REDRAW},
    {'P', acts<parameters_to_note>, KEY_REDRAW},
    {'S', acts<+[](HWND) { set_note_show(!get_note_show()); }>, KEY_REDRAW},
};

constexpr written_key_action INSERT_ACTIONS[] = {
    {'A', add_zoom_insert, KEY_REDRAW},
    {'C', acts<+[](HWND) { free_inserts(); }>, KEY_REDRAW},
    {'D', [](HWND) { return refused_unless(delete_insert(), "No insert is chosen to delete."); }, KEY_REDRAW},
    {'S', acts<+[](HWND) { set_show_inserts(!is_show_inserts()); }>, KEY_REDRAW},
    {'[', acts<+[](HWND) { step_insert_dc_offset(0); }>, KEY_REDRAW},
    {']', acts<+[](HWND) { step_insert_dc_offset(1); }>, KEY_REDRAW},
};

// ---- Molecule -------------------------------------------------------------------------------------
constexpr written_key_action MOLECULE_ACTIONS[] = {
    {'#', acts<+[](HWND) { toggle_atom_numbers(); }>, KEY_REDRAW},
    {'+', on_current_molecule<+[](HWND) { increment_molecule_line_width(); }>, KEY_REDRAW},
    {'-', on_current_molecule<+[](HWND) { decrement_molecule_line_width(); }>, KEY_REDRAW},
    {'?', on_current_molecule<show_pattern_at_cursor>, 0},
    {'A', on_current_molecule<edit_atoms>, 0},
    {'B', on_current_molecule<edit_bonds>, 0},
    {'C', acts<+[](HWND) {
         // Works without a current molecule, unlike most keys of this table, so C on an empty list
         // is not refused. The drag rectangle is cleared along with the list, so that none is left
         // over from a molecule that is gone.
         free_molecule_list();
         clear_drag_rect();
     }>,
     KEY_REDRAW},
    {'D', on_current_molecule<+[](HWND) { delete_current_molecule(); }>, KEY_REDRAW},
    {'F', [](HWND w) { return choose_molecule_font(w, "F"); }, KEY_REDRAW},
    {'G', read_mol_file, KEY_REDRAW},
    {'I', on_current_molecule<+[](HWND) { next_molecule(); }>, KEY_REDRAW},
    {'L', on_current_molecule<choose_molecule_line_color>, KEY_REDRAW},
    {'S', acts<+[](HWND) { set_molecule_shown(!get_molecule_shown()); }>, KEY_REDRAW},
};

// ---- AS add/subtract --------------------------------------------------------------------------------
constexpr written_key_action AS_ACTIONS[] = {
    {'+', [](HWND) { return add_or_subtract_buffer(1); }, KEY_REDRAW},
    {'=', [](HWND) { return add_or_subtract_buffer(1); }, KEY_REDRAW},
    {'-', [](HWND) { return add_or_subtract_buffer(0); }, KEY_REDRAW},
    {'B', acts<+[](HWND) {
         // B and S both turn the difference mode off and differ in the dual display, 1 for B and 0
         // for S. D turns the difference mode on and leaves the dual display as it was, so D after
         // B still has it at 1.
         set_AS_difference_mode(0);
         set_dual_display(1);
     }>,
     KEY_REDRAW},
    {'D', acts<+[](HWND) { set_AS_difference_mode(1); }>, KEY_REDRAW},
    {'S', acts<+[](HWND) {
         set_AS_difference_mode(0);
         set_dual_display(0);
     }>,
     KEY_REDRAW},
    {'L', load_AS_buffer, KEY_REDRAW},
    {'M', acts<+[](HWND w) { open_AS_dialog(w, focus_AS_multiplier); }>, KEY_REDRAW},
    {'O', acts<+[](HWND w) { open_AS_dialog(w, focus_AS_offset); }>, KEY_REDRAW},
    {'V', acts<+[](HWND w) { open_AS_dialog(w, focus_AS_vertical); }>, KEY_REDRAW},
};

// ---- MO Meta Objects --------------------------------------------------------------------------------
constexpr written_key_action MO_ACTIONS[] = {
    {'A', add_MO_view, KEY_REDRAW},
    {'C', paste_Meta_object, KEY_REDRAW},
    {'D', [](HWND) { return delete_Meta_object(); }, KEY_REDRAW},
    {'I', [](HWND w) { return load_Meta_object(w, nullptr); }, KEY_REDRAW},
    {'L', [](HWND) { return previous_Meta_object(); }, KEY_REDRAW},
    {'P', [](HWND) { return previous_Meta_object(); }, KEY_REDRAW},
    {'R', [](HWND) { return previous_Meta_object(); }, KEY_REDRAW},
    {'N', [](HWND) { return next_Meta_object(); }, KEY_REDRAW},
    {'S', acts<show_Meta_object_frame>, 0},
};

// ---- The tables as the program keeps them ---------------------------------------------------------
// Each action by its number among the actions of all tables (KEY_RUNS, called through call_form).
constexpr auto KEY_RUNS = given_forms<count_given(
    &written_key_action::run, LOOK_ACTIONS, SHIM_SIM_ACTIONS, BU_ACTIONS, MT_ACTIONS, SP_ACTIONS,
    PPM_BUTTON_ACTIONS, PPM_LINE_ACTIONS, DR_ACTIONS, FB_ACTIONS, RE_ACTIONS, LF_ACTIONS, NS_ACTIONS,
    DP_ACTIONS, NOTE_ACTIONS, INSERT_ACTIONS, MOLECULE_ACTIONS, AS_ACTIONS, MO_ACTIONS)>(
    &written_key_action::run, LOOK_ACTIONS, SHIM_SIM_ACTIONS, BU_ACTIONS, MT_ACTIONS, SP_ACTIONS,
    PPM_BUTTON_ACTIONS, PPM_LINE_ACTIONS, DR_ACTIONS, FB_ACTIONS, RE_ACTIONS, LF_ACTIONS, NS_ACTIONS,
    DP_ACTIONS, NOTE_ACTIONS, INSERT_ACTIONS, MOLECULE_ACTIONS, AS_ACTIONS, MO_ACTIONS);

// A table as kept, and the number of the last action of the tables up to it.
template <std::size_t N>
struct kept_table {
    // The size N is that of the written table, so the entries stay in the written order, and that
    // order decides which of two matching keys wins.
    std::array<key_action, N> actions;
    // Handed to the next table as its starting point, which makes the numbers run on from table to
    // table.
    std::size_t end;
};

// Turns a written table, whose entries refer to functions, into one that holds just numbers. Being
// consteval it runs while compiling, so nothing is left to do at start-up. The numbers count from
// 1: with before at 0 the four LOOK actions take 1 to 4, and the next table begins at 5.
template <std::size_t N>
consteval kept_table<N> kept_actions(const written_key_action (&written)[N], std::size_t before) {
    kept_table<N> kept{};
    // A table with no numbered action ends where the one before it ended, so the count passes
    // through unchanged.
    kept.end = before;
    for (std::size_t i = 0; i < N; ++i) {
        // The written flags and key are copied as they are; only the function reference is
        // replaced by its number.
        kept.actions[i] = {written[i].key, form_number(written, &written_key_action::run, i, before),
                           written[i].flags};
        // An entry whose number is 0 has no action of its own and must not reset the count, so end
        // keeps the last real number.
        if (kept.actions[i].action) kept.end = kept.actions[i].action;
    }
    return kept;
}

// The chain begins at 0 and must follow the order of the tables in KEY_RUNS. A new table has to go
// into both argument lists there and into this chain at the same place; otherwise all numbers
// after it would point at the wrong actions.
constexpr auto LOOK_ACTIONS_KEPT = kept_actions(LOOK_ACTIONS, 0);
constexpr auto SHIM_SIM_ACTIONS_KEPT = kept_actions(SHIM_SIM_ACTIONS, LOOK_ACTIONS_KEPT.end);
constexpr auto BU_ACTIONS_KEPT = kept_actions(BU_ACTIONS, SHIM_SIM_ACTIONS_KEPT.end);
constexpr auto MT_ACTIONS_KEPT = kept_actions(MT_ACTIONS, BU_ACTIONS_KEPT.end);
constexpr auto SP_ACTIONS_KEPT = kept_actions(SP_ACTIONS, MT_ACTIONS_KEPT.end);
// The two PPM-line tables stand between SP and DR here because they do so in KEY_RUNS.
constexpr auto PPM_BUTTON_ACTIONS_KEPT = kept_actions(PPM_BUTTON_ACTIONS, SP_ACTIONS_KEPT.end);
constexpr auto PPM_LINE_ACTIONS_KEPT = kept_actions(PPM_LINE_ACTIONS, PPM_BUTTON_ACTIONS_KEPT.end);
constexpr auto DR_ACTIONS_KEPT = kept_actions(DR_ACTIONS, PPM_LINE_ACTIONS_KEPT.end);
constexpr auto FB_ACTIONS_KEPT = kept_actions(FB_ACTIONS, DR_ACTIONS_KEPT.end);
constexpr auto RE_ACTIONS_KEPT = kept_actions(RE_ACTIONS, FB_ACTIONS_KEPT.end);
constexpr auto LF_ACTIONS_KEPT = kept_actions(LF_ACTIONS, RE_ACTIONS_KEPT.end);
constexpr auto NS_ACTIONS_KEPT = kept_actions(NS_ACTIONS, LF_ACTIONS_KEPT.end);
constexpr auto DP_ACTIONS_KEPT = kept_actions(DP_ACTIONS, NS_ACTIONS_KEPT.end);
constexpr auto NOTE_ACTIONS_KEPT = kept_actions(NOTE_ACTIONS, DP_ACTIONS_KEPT.end);
constexpr auto INSERT_ACTIONS_KEPT = kept_actions(INSERT_ACTIONS, NOTE_ACTIONS_KEPT.end);
constexpr auto MOLECULE_ACTIONS_KEPT = kept_actions(MOLECULE_ACTIONS, INSERT_ACTIONS_KEPT.end);
constexpr auto AS_ACTIONS_KEPT = kept_actions(AS_ACTIONS, MOLECULE_ACTIONS_KEPT.end);
// The last link: no further table takes its end as a start. A table added after it would.
constexpr auto MO_ACTIONS_KEPT = kept_actions(MO_ACTIONS, AS_ACTIONS_KEPT.end);

}  // namespace

// Numbers count from 1 and the places in KEY_RUNS from 0, so action 1 runs the first LOOK
// function. An entry with action 0 would ask for place -1, which does not exist, so only entries
// with a real number may be run.
outcome key_action::run(HWND window) const {
    return call_form<KEY_RUNS>(action - 1, window);
}

// Walks the table from the top and runs the first entry that matches, so a second entry for the
// same key would never be reached. An action with an empty body, such as Q in SP, LF and NS, still
// counts as found: it ends as done and the rule for unknown keys is not asked.
key_outcome run_key_table(HWND window, const key_table& table, int key) {
    for (std::size_t i = 0; i < table.count; ++i) {
        const key_action& action = table.actions[i];
        if (!matches(action, key)) continue;
        // The outcome is kept before the redraw, so the caller gets the action's own answer.
        const outcome o = action.run(window);
        // Depends on the flag alone, so a refused or failed action is followed by a redraw too.
        if (action.flags & KEY_REDRAW) redraw(window);
        return o;
    }
    // The key is handed on just as it came, without case folding. Each table must have a rule
    // here, since the pointer is called without a test.
    return table.unknown(window, key);
}

// Both flags must be set. With either one clear the key counts as typed by a user, and the passing
// rules then let it go on to the command line.
bool keys_from_macro() {
    return macro_running && link_running;
}

namespace {

// The box of an unknown key, with the redraw after it.
key_outcome not_known(HWND window, const char* box) {
    // The box comes first and the redraw after it. The outcome returned carries the same text,
    // marked as already shown.
    warning_box(box);
    redraw(window);
    return key_outcome::not_its_key(outcome::refused(box, told_by::box).as_shown());
}

}  // namespace

// The key itself is not named in the text, so the parameter stays unnamed; it is there because all
// rules share the signature that key_table calls.
key_outcome unknown_sub_command(HWND window, int) {
    return not_known(window, "Sub-Command not known.");
}
key_outcome unknown_command(HWND window, int) {
    return not_known(window, "Command not known.");
}
key_outcome unknown_in_SP(HWND window, int) {
    return not_known(window, "Not a legal command in the SP sub-routine.");
}
// A quiet refusal: the window is redrawn, but no box appears and no beep sounds.
key_outcome unknown_redraws(HWND window, int) {
    redraw(window);
    return key_outcome::not_its_key();
}
// Refuses the key without any sign on the screen, not even a redraw.
key_outcome unknown_ignored(HWND, int) {
    return key_outcome::not_its_key();
}
// The macro test stands before the beep so that a macro line is refused in silence. For example, Q
// is not in the DP table: typed by a user it beeps once and passes on, while from a macro it is
// refused as not the mode's key.
key_outcome unknown_beeps_and_passes(HWND window, int key) {
    if (keys_from_macro()) return key_outcome::not_its_key();
    message_beep(0);
    return unknown_passes(window, key);
}
key_outcome unknown_passes(HWND, int) {
    // A user types commands over the mode; a macro line's keys were meant for the mode.
    return keys_from_macro() ? key_outcome::not_its_key() : KEY_PASSES;
}
// Does not ask where the key came from, unlike unknown_passes, so a macro's keys go on as well.
key_outcome unknown_always_passes(HWND, int) {
    return KEY_PASSES;
}

// Uses the size of the client area, not of the whole window, and packs width and height in that
// order into the one message parameter. Both start at 0, so they hold a defined value whatever the
// call writes.
void resize_display(HWND window) {
    int width = 0, height = 0;
    get_client_area_size(window, &width, &height);
    send_message(window, MSG_SIZE, 0, make_point_param(width, height));
}

void move_clipboard_text(HWND window) {
    // The vertical position is the first argument. It must be set before the messages below, since
    // the drag restarts from where the text now is.
    set_clipboard_text_pos(click_y, click_x);
    message_beep(0);
    // Every bit set: the window procedure takes these for right-button messages with Shift held
    // at (-1, -1), which end and restart the clipboard text's drag where it now is.
    const msg_wparam all_flags = ~msg_wparam{0};
    // With all bits set, each 16-bit half reads as -1 when taken as signed, which gives the point
    // (-1, -1).
    const msg_lparam all_bits = -1;
    // The button-up message ends the old drag, the redraw shows the text in its new place, and
    // only then does the button-down message start a new drag. Swapping the two messages would
    // leave the text without a running drag.
    send_message(window, MSG_LBUTTON_UP, all_flags, all_bits);
    redraw(window);
    send_message(window, MSG_LBUTTON_DOWN, all_flags, all_bits);
}

// Constants at namespace scope are private to their source file by default; the extern
// declarations in the header are what make these tables visible elsewhere. Each one points into a
// kept array of static lifetime, so the pointer stays good for the whole run. They are
// constant-initialized and so ready before any start-up code that might use them.
const key_table LOOK_KEYS = make_key_table(LOOK_ACTIONS_KEPT.actions, LOOK_moves);
const key_table SHIM_SIM_KEYS = make_key_table(SHIM_SIM_ACTIONS_KEPT.actions, unknown_sub_command);
const key_table BU_KEYS = make_key_table(BU_ACTIONS_KEPT.actions, unknown_sub_command);
const key_table MT_KEYS = make_key_table(MT_ACTIONS_KEPT.actions, unknown_sub_command);
const key_table SP_KEYS = make_key_table(SP_ACTIONS_KEPT.actions, unknown_in_SP);
// While the button is held, keys outside this table go on even from a macro; the PPM-line mode
// refuses a macro's unknown keys.
const key_table PPM_BUTTON_KEYS = make_key_table(PPM_BUTTON_ACTIONS_KEPT.actions, unknown_always_passes);
const key_table PPM_LINE_KEYS = make_key_table(PPM_LINE_ACTIONS_KEPT.actions, unknown_passes);
const key_table DR_KEYS = make_key_table(DR_ACTIONS_KEPT.actions, unknown_redraws);
const key_table FB_KEYS = make_key_table(FB_ACTIONS_KEPT.actions, unknown_ignored);
const key_table RE_KEYS = make_key_table(RE_ACTIONS_KEPT.actions, unknown_ignored);
const key_table LF_KEYS = make_key_table(LF_ACTIONS_KEPT.actions, unknown_command);
const key_table NS_KEYS = make_key_table(NS_ACTIONS_KEPT.actions, unknown_command);
const key_table DP_KEYS = make_key_table(DP_ACTIONS_KEPT.actions, unknown_beeps_and_passes);
const key_table NOTE_KEYS = make_key_table(NOTE_ACTIONS_KEPT.actions, unknown_beeps_and_passes);
const key_table INSERT_KEYS = make_key_table(INSERT_ACTIONS_KEPT.actions, unknown_beeps_and_passes);
const key_table MOLECULE_KEYS = make_key_table(MOLECULE_ACTIONS_KEPT.actions, unknown_beeps_and_passes);
const key_table AS_KEYS = make_key_table(AS_ACTIONS_KEPT.actions, unknown_command);
// Unknown keys pass to the command line without a beep here, unlike in the DP, note, insert and
// molecule modes.
const key_table MO_KEYS = make_key_table(MO_ACTIONS_KEPT.actions, unknown_passes);
