// Stand-ins for the operations of the sub-routine modes whose owners (display, processing,
// analysis, simulation, other shell modules) have not landed yet, as the single-key tables, the
// Return order and the leaving of every mode call them. Each definition (standins_subr.cpp) is
// weak and does the least its caller needs: it records the call and, for a mode's leave routine,
// clears the mode's flag. An owner that lands deletes its entries here and in the .cpp, and the
// key tables include the owner's header instead. Operations already stood in for by another
// stand-in header (start-up's, the key road's, processing's, the configuration's) are used from
// there, and tests switch the modes those hold on through their records.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "data/memory.h"
#include "platform/window_handle.h"

// ---- LOOK viewer ------------------------------------------------------------------------------------
void clear_LOOK_file_name();
void set_LOOK_offset(long offset);
void do_LOOK(HWND window);
void set_LOOK_focus(int field);
void LOOK_parms_dialog(HWND window);
void leave_LOOK(HWND window);

// ---- Shim simulator -------------------------------------------------------------------------------
void exit_shim_sim_mode(HWND window);
void adjust_shim_by_key(int key);
int get_shim_sim_answer_display();
void set_shim_sim_answer_display(int on);
int is_Z1_profile_active();
void begin_Z1_profile();
void end_Z1_profile();
void remove_Z1_profile();
void negative_Z1_profile();
void positive_Z1_profile();
void randomize_shim();
void do_people_type_shimming(HWND window);
void do_CompUshim(HWND window);
void shim_sim_edit_parameters(HWND window);
void set_shim_sim_display_type(int type);  // 1 spectrum, 2 FID
void shim_sim_set_gradients(HWND window);
void shim_sim_set_increments(HWND window);
void zero_magnet_gradients();

// ---- Printing -------------------------------------------------------------------------------------
void do_print(HWND window);

// ---- BU buffer list -------------------------------------------------------------------------------
void exit_BU(HWND window);
void buffer_math(HWND window, int operation);  // 0 +, 1 -, 2 *, 3 /
void add_spectrum_as_buffer(HWND window);
void delete_current_buffer(HWND window);
void edit_current_buffer(HWND window);

// ---- MT regions -----------------------------------------------------------------------------------
int is_MT_mode();
void leave_MT(HWND window);
void add_MT_region(HWND window);

// ---- SP stacked plot --------------------------------------------------------------------------------
int is_SP_mode();
void leave_SP(HWND window);  // returns at once when SP is not on
int open_AC_Box(HWND window);
void enter_notes(HWND window);
void SP_box_dialog(HWND window);
int get_SP_whitewash();
void set_SP_whitewash(int on);

// ---- 2D display and its PPM lines -------------------------------------------------------------------
int is_PPM_line_mode();
void leave_PPM_lines(HWND window);
void add_PPM_line(int vertical);
void draw_PPM_lines(HWND window);
void delete_last_PPM_line();
void delete_current_PPM_line();
void edit_PPM_line(HWND window);

// ---- DR relaxation --------------------------------------------------------------------------------
int is_DR_active();
void exit_DR(HWND window);
int open_TimeArray_box(HWND window);
void show_DR_box(HWND window);
void optimize_DR_fit(HWND window);
void DR_to_clipboard(HWND window);

// ---- FB baseline fit ------------------------------------------------------------------------------
int is_FB_active();
void exit_FB(HWND window);
void FB_linear_spline(HWND window);
void apply_FB_polynomial(HWND window);
void FB_simplex(HWND window);
void fudge_FB_baseline(HWND window);
void FB_least_squares(HWND window);
void write_FB_mask(HWND window);
void draw_FB_polynomial(HWND window);
void read_FB_mask(int ask);
void select_all_FB_segments();
void unselect_all_FB_segments();

// ---- RE resonance extraction ------------------------------------------------------------------------
int is_RE_active();
void exit_RE(HWND window);
void subtract_RE_resonance(HWND window);
void show_RE_parm_box(HWND window);
void fit_RE(HWND window);
void reset_RE_guesses();

// ---- ZO zoom ------------------------------------------------------------------------------------------
void enter_zoom(HWND window);
void leave_zoom(HWND window);
void store_zoom_x0(int n, int x);
void store_zoom_x1(int n, int x);
void store_zoom_y0(int n, int y);
void store_zoom_y1(int n, int y);
void set_PE_region(int n, int x0, int x1);
void zero_zoom_region();
void do_BF(HWND window, fcomplex* data, long points, int first, int last);
void set_zoom_f_focus();
int open_ZoomFBox(HWND window);

// ---- ID integrals -----------------------------------------------------------------------------------
extern int ID_baseline_active;
extern float ID_bias, ID_slope;
extern int full_integrals;
void enter_ID(HWND window);
void exit_ID(HWND window);
void delete_last_integral();
void read_integrals_from_tailer(HWND window);
void integrals_to_clipboard(HWND window);
int is_ID_zero_scroll_bar();
void create_ID_zero_scroll_bar(HWND window);
void destroy_ID_zero_scroll_bar();
void set_integral_label_position(int x, int position);
void delete_integral_at_cursor(HWND window);
void set_integral_value_at_cursor(HWND window);
void add_offset_tilt(fcomplex* data, long points, long first, long last, float bias, float slope);

// ---- LF line fitting ----------------------------------------------------------------------------------
int get_LF_state();  // 1 to 5 while LF is on
void exit_LF(HWND window);
void show_fraction_lorentzian_box(HWND window);
void set_LF_show_type(int type);
int get_LF_pen_toggle();
void set_LF_pen_toggle(int on);
void optimize_LF_lines(int all);
void optimize_LF_lines_double();
void previous_LF_line();
void next_LF_line();
void delete_LF_line();
void read_LF_lines_file(HWND window);
int open_LFBox(HWND window);
void select_proc_MH();
void LF_peak_pick(HWND window);
void reorder_LF_lines();
int LF_lines_to_clipboard(HWND window);
void write_LF_lines_file(HWND window);

// ---- NS spin simulation -----------------------------------------------------------------------------
int is_NS_active();
void exit_NS_mode(HWND window);
void set_NS_show_type(int type);
void NS_optimize(int direction);
int edit_NS_shifts(HWND window);     // 2: go on to the couplings
int edit_NS_couplings(HWND window);  // 2: go on to the shifts
void NS_calculate_and_save_FID(HWND window);
void ReadSimulation(HWND window);
void change_NS_LB_amplitude(HWND window);
void NS_calculate(HWND window);
void save_simulation(HWND window);
void create_virtual_sample(HWND window);

// ---- DP peaks ---------------------------------------------------------------------------------------
int is_DP_active();
void exit_DP(HWND window);
void order_peak_list();
void pick_peaks_1D(HWND window, const char* label);
void pick_peaks_2D(HWND window, int mode);
const char* get_DP_info_string();
void read_peak_list_file(int ask);
int get_peak_labels_hz();
void set_peak_labels_hz(int on);
int get_peak_info_label();
void set_peak_info_label(int on);
void kill_nearest_peak(HWND window);
void move_peak_label_left();
void move_peak_label_right();
void move_peak_label_up();
void move_peak_label_down();
void peak_list_to_clipboard(HWND window, int full);
void reset_peak_label_x_offsets();
void save_peak_list_file(HWND window);
void export_peak_list_spreadsheet(HWND window);

// ---- Notes and inserts ------------------------------------------------------------------------------
int is_note_mode();
void leave_notes(HWND window);
// A note: its text and type at a point, at a fraction of the display height.
void add_note(HWND window, const char* text, int type, long point, float height);
void parameters_to_note(HWND window);
int is_inserts_mode();
void leave_inserts(HWND window);
void add_zoom_insert(HWND window);
void free_inserts();
void delete_insert(HWND window);
int get_inserts_shown();
void set_inserts_shown(int on);
void step_insert_dc_offset(int up);

// ---- Molecule -------------------------------------------------------------------------------------
int is_molecule_active();
void exit_molecule_mode(HWND window);
void toggle_atom_numbers();
void increment_molecule_line_width();
void decrement_molecule_line_width();
void show_pattern_at_cursor(HWND window);
void edit_atoms(HWND window);
void edit_bonds(HWND window);
void delete_current_molecule();
void read_mol_file(HWND window);
void next_molecule();
void choose_molecule_line_color(HWND window);
int get_molecule_shown();
void set_molecule_shown(int on);

// ---- AS add/subtract --------------------------------------------------------------------------------
void exit_AS(HWND window);
void add_subtract_AS_buffer(int add);
void set_AS_difference_mode(int on);
void set_dual_display(int on);
void load_AS_buffer(HWND window);
void focus_AS_multiplier();
void focus_AS_offset();
void focus_AS_vertical();
int open_AS_Parm_Box(HWND window);

// ---- MO Meta Objects --------------------------------------------------------------------------------
int is_MO_mode();
void leave_MO(HWND window);
void add_MO_view(HWND window);
void paste_Meta_object(HWND window);
void delete_Meta_object(HWND window);
void load_Meta_object(int ask);
void previous_Meta_object();
void next_Meta_object();
void frame_Meta_object(HWND window);

// ---- WindowView -------------------------------------------------------------------------------------
void window_view_recalc();
void exit_window_view(HWND window, int keep);

// ---- PE two-region phasing ------------------------------------------------------------------------
void exit_PE(HWND window);

// ---- What the stand-ins saw, and the modes tests switch on ------------------------------------------
struct subr_standin_record {
    // Calls in order: the operation's name, then its arguments separated by blanks
    // ("buffer_math 2", "store_zoom_x0 3 10").
    std::vector<std::string> calls;
    // Modes that are on (a leave stand-in switches its mode off) and answers of the stand-ins.
    int MT = 0, SP = 0, PPM_lines = 0, DR = 0, FB = 0, RE = 0, NS = 0, DP = 0;
    int notes = 0, inserts = 0, molecule = 0, MO = 0, LF_state = 0;
    int Z1_profile = 0, ID_zero_scroll_bar = 0;
    int NS_dialog_answers[4] = {0, 0, 0, 0};  // edit_NS_shifts / edit_NS_couplings, in call order
    int NS_dialog_calls = 0;
    int LF_clipboard_result = 1;
    // On/off settings the stand-ins keep, by name ("SP_whitewash", "clipboard_text", ...).
    std::map<std::string, int> values;

    void reset() { *this = subr_standin_record{}; }
};
subr_standin_record& subr_standins();
