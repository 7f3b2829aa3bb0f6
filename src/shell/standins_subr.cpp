// Weak stand-ins; see standins_subr.h.
#include "shell/standins_subr.h"

#include <cstdio>
#include <initializer_list>

#include "data/subroutine_state.h"
#include "processing/standins_fft.h"
#include "shell/standins_interp.h"
#include "shell/standins_startup.h"
#include "shell/startup.h"

// Lets subroutine code run its mode commands without the subsystems behind them. An action appends
// its name and arguments to the shared record, and entering or leaving a mode also changes the
// flag that the matching query reads, so code that tests the mode afterwards takes the right
// branch. Most flags are in this file's record, but some belong to the start-up and interpreter
// records or are global variables, and a test has to set up and clear those separately. Simple
// queries read their flag without leaving a trace in the calls.
#define STANDIN __attribute__((weak))

subr_standin_record& subr_standins() {
    static subr_standin_record record;
    return record;
}

namespace {

// Needed beside the int overload: a long converts equally well to int and to float, so without
// this one the calls that pass points or offsets would be ambiguous.
std::string text_of(long v) {
    return std::to_string(v);
}
std::string text_of(int v) {
    return std::to_string(v);
}
// Six significant digits without trailing zeros, so 0.5 gives "0.5" and 2.0 gives "2". Only float
// is taken; a double argument would be ambiguous among these overloads and needs a cast.
std::string text_of(float v) {
    char s[32];
    std::snprintf(s, sizeof s, "%g", static_cast<double>(v));
    return s;
}
// Null is written as "(null)", which keeps it apart from an empty string in the calls and avoids
// building a std::string from a null pointer.
std::string text_of(const char* v) {
    return v ? v : "(null)";
}

// Puts one blank before each argument, so a call without arguments is the bare name and
// set_PE_region with 1, 10, 20 becomes "set_PE_region 1 10 20". Arguments are not quoted, so a
// text that contains blanks cannot be split back into its parts.
void note(const char* name, std::initializer_list<std::string> arguments = {}) {
    std::string call = name;
    for (const std::string& a : arguments) call += " " + a;
    subr_standins().calls.push_back(call);
}

// The NS dialogs answer from the record's list in call order, then 0.
int next_NS_dialog_answer() {
    subr_standin_record& r = subr_standins();
    // The counter goes up even after the list is used up, so it also tells how many NS dialogs
    // were opened. Calls 0 to 3 read the list; the fifth call and later ones get 0 without
    // indexing past entry 3.
    const int n = r.NS_dialog_calls++;
    return n < 4 ? r.NS_dialog_answers[n] : 0;
}

}  // namespace

// These four are variables, so callers read and write them directly and no call is recorded. They
// are outside the record: a test that changes one has to put it back itself, or the value carries
// over to the next test.
STANDIN int ID_baseline_active = 0;
STANDIN float ID_bias = 0;
STANDIN float ID_slope = 0;
STANDIN int full_integrals = 0;

STANDIN void clear_LOOK_file_name() {
    note("clear_LOOK_file_name");
}
STANDIN void set_LOOK_offset(long offset) {
    note("set_LOOK_offset", {text_of(offset)});
}
STANDIN void do_LOOK(HWND) {
    note("do_LOOK");
}
STANDIN void set_LOOK_focus(int field) {
    note("set_LOOK_focus", {text_of(field)});
}
STANDIN void LOOK_parms_dialog(HWND) {
    note("LOOK_parms_dialog");
}
STANDIN void leave_LOOK(HWND) {
    note("leave_LOOK");
    startup_standins().LOOK_mode = false;
}
// Clears the flag in the interpreter's record, not in this file's. A test that checks whether the
// mode ended has to look there.
STANDIN void exit_shim_sim_mode(HWND) {
    note("exit_shim_sim_mode");
    interp_standins().shim_sim_active = false;
}
STANDIN void adjust_shim_by_key(int key) {
    note("adjust_shim_by_key", {text_of(key)});
}
// Uses the same key as the setter below, so a value set by one subroutine line can be read by a
// later one. The key must be spelled alike in both, since a mismatch would compile and simply lose
// the value.
STANDIN int get_shim_sim_answer_display() {
    return subr_standins().values["shim_sim_answer_display"];
}
STANDIN void set_shim_sim_answer_display(int on) {
    note("set_shim_sim_answer_display", {text_of(on)});
    subr_standins().values["shim_sim_answer_display"] = on;
}
STANDIN int is_Z1_profile_active() {
    return subr_standins().Z1_profile;
}
// Turns the profile on for is_Z1_profile_active. Beginning twice records two calls but leaves the
// flag at 1.
STANDIN void begin_Z1_profile() {
    note("begin_Z1_profile");
    subr_standins().Z1_profile = 1;
}
// Leaves the flag set: after begin and end the profile still counts as active, and only
// remove_Z1_profile returns it to 0.
STANDIN void end_Z1_profile() {
    note("end_Z1_profile");
}
STANDIN void remove_Z1_profile() {
    note("remove_Z1_profile");
    subr_standins().Z1_profile = 0;
}
STANDIN void negative_Z1_profile() {
    note("negative_Z1_profile");
}
STANDIN void positive_Z1_profile() {
    note("positive_Z1_profile");
}
STANDIN void randomize_shim() {
    note("randomize_shim");
}
STANDIN void do_people_type_shimming(HWND) {
    note("do_people_type_shimming");
}
STANDIN void do_CompUshim(HWND) {
    note("do_CompUshim");
}
STANDIN void shim_sim_edit_parameters(HWND) {
    note("shim_sim_edit_parameters");
}
STANDIN void set_shim_sim_display_type(int type) {
    note("set_shim_sim_display_type", {text_of(type)});
}
STANDIN void shim_sim_set_gradients(HWND) {
    note("shim_sim_set_gradients");
}
STANDIN void shim_sim_set_increments(HWND) {
    note("shim_sim_set_increments");
}
STANDIN void zero_magnet_gradients() {
    note("zero_magnet_gradients");
}
STANDIN void do_print(HWND) {
    note("do_print");
}
// Ends the mode through BU_active in the interpreter's record. The buffer operations that follow
// do not test this flag; they record their call whether the mode is on or off.
STANDIN void exit_BU(HWND) {
    note("exit_BU");
    interp_standins().BU_active = false;
}
STANDIN void buffer_math(HWND, int operation) {
    note("buffer_math", {text_of(operation)});
}
STANDIN void add_spectrum_as_buffer(HWND) {
    note("add_spectrum_as_buffer");
}
STANDIN void delete_current_buffer(HWND) {
    note("delete_current_buffer");
}
STANDIN void edit_current_buffer(HWND) {
    note("edit_current_buffer");
}
STANDIN int is_MT_mode() {
    return subr_standins().MT;
}
// Recording and clearing belong together: the call shows that the mode was left, and the cleared
// flag keeps later is_MT_mode tests from treating it as still on. Leaving a mode that is already
// off is recorded too and changes nothing else.
STANDIN void leave_MT(HWND) {
    note("leave_MT");
    subr_standins().MT = 0;
}
STANDIN void add_MT_region(HWND) {
    note("add_MT_region");
}
STANDIN int is_SP_mode() {
    return subr_standins().SP;
}
STANDIN void leave_SP(HWND) {
    note("leave_SP");
    subr_standins().SP = 0;
}
// The 0 is fixed, unlike the answers that come from the record, so a test can see that the box was
// asked for but cannot choose another result.
STANDIN int open_AC_Box(HWND) {
    note("open_AC_Box");
    return 0;
}
STANDIN void enter_notes(HWND) {
    note("enter_notes");
}
STANDIN void SP_box_dialog(HWND) {
    note("SP_box_dialog");
}
STANDIN int get_SP_whitewash() {
    return subr_standins().values["SP_whitewash"];
}
STANDIN void set_SP_whitewash(int on) {
    note("set_SP_whitewash", {text_of(on)});
    subr_standins().values["SP_whitewash"] = on;
}
STANDIN int is_PPM_line_mode() {
    return subr_standins().PPM_lines;
}
STANDIN void leave_PPM_lines(HWND) {
    note("leave_PPM_lines");
    subr_standins().PPM_lines = 0;
}
// No list of lines is kept, here or in the delete and edit operations below. They can be called in
// any order, and with no line added, and only their calls are seen.
STANDIN void add_PPM_line(int vertical) {
    note("add_PPM_line", {text_of(vertical)});
}
STANDIN void draw_PPM_lines(HWND) {
    note("draw_PPM_lines");
}
STANDIN void delete_last_PPM_line() {
    note("delete_last_PPM_line");
}
STANDIN void delete_current_PPM_line() {
    note("delete_current_PPM_line");
}
STANDIN void edit_PPM_line(HWND) {
    note("edit_PPM_line");
}
STANDIN int is_DR_active() {
    return subr_standins().DR;
}
// Clears only the DR flag. The other modes have flags of their own, so a test may have several on
// at once and see which of them the caller leaves.
STANDIN void exit_DR(HWND) {
    note("exit_DR");
    subr_standins().DR = 0;
}
STANDIN int open_TimeArray_box(HWND) {
    note("open_TimeArray_box");
    return 0;
}
STANDIN void show_DR_box(HWND) {
    note("show_DR_box");
}
STANDIN void optimize_DR_fit(HWND) {
    note("optimize_DR_fit");
}
STANDIN void DR_to_clipboard(HWND) {
    note("DR_to_clipboard");
}
STANDIN int is_FB_active() {
    return subr_standins().FB;
}
STANDIN void exit_FB(HWND) {
    note("exit_FB");
    subr_standins().FB = 0;
}
STANDIN void FB_linear_spline(HWND) {
    note("FB_linear_spline");
}
STANDIN void apply_FB_polynomial(HWND) {
    note("apply_FB_polynomial");
}
STANDIN void FB_simplex(HWND) {
    note("FB_simplex");
}
STANDIN void fudge_FB_baseline(HWND) {
    note("fudge_FB_baseline");
}
STANDIN void FB_least_squares(HWND) {
    note("FB_least_squares");
}
STANDIN void write_FB_mask(HWND) {
    note("write_FB_mask");
}
STANDIN void draw_FB_polynomial(HWND) {
    note("draw_FB_polynomial");
}
// The argument is recorded as a number, so "read_FB_mask 0" and "read_FB_mask 1" let a test tell
// the two forms of the command apart.
STANDIN void read_FB_mask(int ask) {
    note("read_FB_mask", {text_of(ask)});
}
STANDIN void select_all_FB_segments() {
    note("select_all_FB_segments");
}
STANDIN void unselect_all_FB_segments() {
    note("unselect_all_FB_segments");
}
STANDIN int is_RE_active() {
    return subr_standins().RE;
}
STANDIN void exit_RE(HWND) {
    note("exit_RE");
    subr_standins().RE = 0;
}
STANDIN void subtract_RE_resonance(HWND) {
    note("subtract_RE_resonance");
}
STANDIN void show_RE_parm_box(HWND) {
    note("show_RE_parm_box");
}
STANDIN void fit_RE(HWND) {
    note("fit_RE");
}
STANDIN void reset_RE_guesses() {
    note("reset_RE_guesses");
}
// ZO_active is a global variable that other code reads directly, so it must be set here for the
// zoom mode to be seen as on. It is not in the record, and clearing the record leaves it as it
// was.
STANDIN void enter_zoom(HWND) {
    note("enter_zoom");
    ZO_active = 1;
}
STANDIN void leave_zoom(HWND) {
    note("leave_zoom");
    ZO_active = 0;
}
// The four store operations record the region number first and the coordinate second: region 2 at
// 150 gives "store_zoom_x0 2 150". The numbers are neither checked nor kept.
STANDIN void store_zoom_x0(int n, int x) {
    note("store_zoom_x0", {text_of(n), text_of(x)});
}
STANDIN void store_zoom_x1(int n, int x) {
    note("store_zoom_x1", {text_of(n), text_of(x)});
}
STANDIN void store_zoom_y0(int n, int y) {
    note("store_zoom_y0", {text_of(n), text_of(y)});
}
STANDIN void store_zoom_y1(int n, int y) {
    note("store_zoom_y1", {text_of(n), text_of(y)});
}
STANDIN void set_PE_region(int n, int x0, int x1) {
    note("set_PE_region", {text_of(n), text_of(x0), text_of(x1)});
}
STANDIN void zero_zoom_region() {
    note("zero_zoom_region");
}
// The data pointer is left out of the text, because an address differs from run to run and could
// not be compared. The data stay untouched; 1024 points with the range 0 to 63 are recorded as
// "do_BF 1024 0 63".
STANDIN void do_BF(HWND, fcomplex*, long points, int first, int last) {
    note("do_BF", {text_of(points), text_of(first), text_of(last)});
}
STANDIN void set_zoom_f_focus() {
    note("set_zoom_f_focus");
}
STANDIN int open_ZoomFBox(HWND) {
    note("open_ZoomFBox");
    return 0;
}
// Sets the global ID_active, which exit_ID sets back to 0. A test that enters the mode without
// leaving it hands the flag on to whatever runs next.
STANDIN void enter_ID(HWND) {
    note("enter_ID");
    ID_active = 1;
}
STANDIN void exit_ID(HWND) {
    note("exit_ID");
    ID_active = 0;
}
STANDIN void delete_last_integral() {
    note("delete_last_integral");
}
STANDIN void read_integrals_from_tailer(HWND) {
    note("read_integrals_from_tailer");
}
STANDIN void integrals_to_clipboard(HWND) {
    note("integrals_to_clipboard");
}
STANDIN int is_ID_zero_scroll_bar() {
    return subr_standins().ID_zero_scroll_bar;
}
// Only the flag stands for the scroll bar; no window is created. Creating and destroying have to
// stay a pair, so that is_ID_zero_scroll_bar follows the last of the two calls.
STANDIN void create_ID_zero_scroll_bar(HWND) {
    note("create_ID_zero_scroll_bar");
    subr_standins().ID_zero_scroll_bar = 1;
}
STANDIN void destroy_ID_zero_scroll_bar() {
    note("destroy_ID_zero_scroll_bar");
    subr_standins().ID_zero_scroll_bar = 0;
}
STANDIN void set_integral_label_position(int x, int position) {
    note("set_integral_label_position", {text_of(x), text_of(position)});
}
STANDIN void delete_integral_at_cursor(HWND) {
    note("delete_integral_at_cursor");
}
STANDIN void set_integral_value_at_cursor(HWND) {
    note("set_integral_value_at_cursor");
}
// Bias and slope arrive as arguments and are recorded with %g, for example "add_offset_tilt 1024 0
// 1023 0.5 -0.25". The points are not changed, so a test must not expect shifted data afterwards.
STANDIN void add_offset_tilt(fcomplex*, long points, long first, long last, float bias, float slope) {
    note("add_offset_tilt", {text_of(points), text_of(first), text_of(last), text_of(bias), text_of(slope)});
}
STANDIN int get_LF_state() {
    return subr_standins().LF_state;
}
// Puts the state back to 0, the only value this file ever writes to it. A test that needs another
// state sets LF_state in the record beforehand.
STANDIN void exit_LF(HWND) {
    note("exit_LF");
    subr_standins().LF_state = 0;
}
STANDIN void show_fraction_lorentzian_box(HWND) {
    note("show_fraction_lorentzian_box");
}
STANDIN void set_LF_show_type(int type) {
    note("set_LF_show_type", {text_of(type)});
}
STANDIN int get_LF_pen_toggle() {
    return subr_standins().values["LF_pen_toggle"];
}
STANDIN void set_LF_pen_toggle(int on) {
    note("set_LF_pen_toggle", {text_of(on)});
    subr_standins().values["LF_pen_toggle"] = on;
}
STANDIN void optimize_LF_lines(int all) {
    note("optimize_LF_lines", {text_of(all)});
}
STANDIN void optimize_LF_lines_double() {
    note("optimize_LF_lines_double");
}
STANDIN void previous_LF_line() {
    note("previous_LF_line");
}
STANDIN void next_LF_line() {
    note("next_LF_line");
}
STANDIN void delete_LF_line() {
    note("delete_LF_line");
}
STANDIN void read_LF_lines_file(HWND) {
    note("read_LF_lines_file");
}
STANDIN int open_LFBox(HWND) {
    note("open_LFBox");
    return 0;
}
STANDIN void select_proc_MH() {
    note("select_proc_MH");
}
STANDIN void LF_peak_pick(HWND) {
    note("LF_peak_pick");
}
STANDIN void reorder_LF_lines() {
    note("reorder_LF_lines");
}
// Answers from a field of its own, so a test can pick the outcome of the copy without affecting
// other operations.
STANDIN int LF_lines_to_clipboard(HWND) {
    note("LF_lines_to_clipboard");
    return subr_standins().LF_clipboard_result;
}
STANDIN void write_LF_lines_file(HWND) {
    note("write_LF_lines_file");
}
STANDIN int is_NS_active() {
    return subr_standins().NS;
}
// Clears the mode only. The count of NS dialogs goes on, so after leaving and entering again the
// next dialog takes the next answer of the list, not the first.
STANDIN void exit_NS_mode(HWND) {
    note("exit_NS_mode");
    subr_standins().NS = 0;
}
STANDIN void set_NS_show_type(int type) {
    note("set_NS_show_type", {text_of(type)});
}
STANDIN void NS_optimize(int direction) {
    note("NS_optimize", {text_of(direction)});
}
// Shares its answers with edit_NS_couplings, in the order of the calls and not by dialog: if
// shifts are edited first and couplings second, they get entries 0 and 1.
STANDIN int edit_NS_shifts(HWND) {
    note("edit_NS_shifts");
    return next_NS_dialog_answer();
}
STANDIN int edit_NS_couplings(HWND) {
    note("edit_NS_couplings");
    return next_NS_dialog_answer();
}
STANDIN void NS_calculate_and_save_FID(HWND) {
    note("NS_calculate_and_save_FID");
}
STANDIN void ReadSimulation(HWND) {
    note("ReadSimulation");
}
STANDIN void change_NS_LB_amplitude(HWND) {
    note("change_NS_LB_amplitude");
}
STANDIN void NS_calculate(HWND) {
    note("NS_calculate");
}
STANDIN void save_simulation(HWND) {
    note("save_simulation");
}
STANDIN void create_virtual_sample(HWND) {
    note("create_virtual_sample");
}
STANDIN int is_DP_active() {
    return subr_standins().DP;
}
STANDIN void exit_DP(HWND) {
    note("exit_DP");
    subr_standins().DP = 0;
}
STANDIN void order_peak_list() {
    note("order_peak_list");
}
STANDIN void pick_peaks_1D(HWND, const char* label) {
    note("pick_peaks_1D", {text_of(label)});
}
STANDIN void pick_peaks_2D(HWND, int mode) {
    note("pick_peaks_2D", {text_of(mode)});
}
STANDIN const char* get_DP_info_string() {
    return "DP info";
}
STANDIN void read_peak_list_file(int ask) {
    note("read_peak_list_file", {text_of(ask)});
}
// Reads the value that set_peak_labels_hz stored, so a subroutine that toggles the setting gets
// the opposite value at the next read.
STANDIN int get_peak_labels_hz() {
    return subr_standins().values["peak_labels_hz"];
}
STANDIN void set_peak_labels_hz(int on) {
    note("set_peak_labels_hz", {text_of(on)});
    subr_standins().values["peak_labels_hz"] = on;
}
STANDIN int get_peak_info_label() {
    return subr_standins().values["peak_info_label"];
}
STANDIN void set_peak_info_label(int on) {
    note("set_peak_info_label", {text_of(on)});
    subr_standins().values["peak_info_label"] = on;
}
STANDIN void kill_nearest_peak(HWND) {
    note("kill_nearest_peak");
}
STANDIN void move_peak_label_left() {
    note("move_peak_label_left");
}
STANDIN void move_peak_label_right() {
    note("move_peak_label_right");
}
STANDIN void move_peak_label_up() {
    note("move_peak_label_up");
}
STANDIN void move_peak_label_down() {
    note("move_peak_label_down");
}
STANDIN void peak_list_to_clipboard(HWND, int full) {
    note("peak_list_to_clipboard", {text_of(full)});
}
STANDIN void reset_peak_label_x_offsets() {
    note("reset_peak_label_x_offsets");
}
STANDIN void save_peak_list_file(HWND) {
    note("save_peak_list_file");
}
STANDIN void export_peak_list_spreadsheet(HWND) {
    note("export_peak_list_spreadsheet");
}
STANDIN int is_note_mode() {
    return subr_standins().notes;
}
STANDIN void leave_notes(HWND) {
    note("leave_notes");
    subr_standins().notes = 0;
}
// Four arguments pass through three different overloads and the order is text, type, point,
// height: "add_note peak 2 512 1.5". A null text is recorded as "(null)".
STANDIN void add_note(HWND, const char* text, int type, long point, float height) {
    note("add_note", {text_of(text), text_of(type), text_of(point), text_of(height)});
}
STANDIN void parameters_to_note(HWND) {
    note("parameters_to_note");
}
STANDIN int is_inserts_mode() {
    return subr_standins().inserts;
}
STANDIN void leave_inserts(HWND) {
    note("leave_inserts");
    subr_standins().inserts = 0;
}
STANDIN void add_zoom_insert(HWND) {
    note("add_zoom_insert");
}
// Drops nothing from the record: the inserts mode and the inserts_shown value stay as they were,
// and only leave_inserts ends the mode.
STANDIN void free_inserts() {
    note("free_inserts");
}
STANDIN void delete_insert(HWND) {
    note("delete_insert");
}
STANDIN int get_inserts_shown() {
    return subr_standins().values["inserts_shown"];
}
STANDIN void set_inserts_shown(int on) {
    note("set_inserts_shown", {text_of(on)});
    subr_standins().values["inserts_shown"] = on;
}
STANDIN void step_insert_dc_offset(int up) {
    note("step_insert_dc_offset", {text_of(up)});
}
STANDIN int is_molecule_active() {
    return subr_standins().molecule;
}
STANDIN void exit_molecule_mode(HWND) {
    note("exit_molecule_mode");
    subr_standins().molecule = 0;
}
STANDIN void toggle_atom_numbers() {
    note("toggle_atom_numbers");
}
STANDIN void increment_molecule_line_width() {
    note("increment_molecule_line_width");
}
STANDIN void decrement_molecule_line_width() {
    note("decrement_molecule_line_width");
}
STANDIN void show_pattern_at_cursor(HWND) {
    note("show_pattern_at_cursor");
}
STANDIN void edit_atoms(HWND) {
    note("edit_atoms");
}
STANDIN void edit_bonds(HWND) {
    note("edit_bonds");
}
// Does not end the molecule mode; is_molecule_active goes on answering the flag until
// exit_molecule_mode clears it.
STANDIN void delete_current_molecule() {
    note("delete_current_molecule");
}
STANDIN void read_mol_file(HWND) {
    note("read_mol_file");
}
STANDIN void next_molecule() {
    note("next_molecule");
}
STANDIN void choose_molecule_line_color(HWND) {
    note("choose_molecule_line_color");
}
STANDIN int get_molecule_shown() {
    return subr_standins().values["molecule_shown"];
}
STANDIN void set_molecule_shown(int on) {
    note("set_molecule_shown", {text_of(on)});
    subr_standins().values["molecule_shown"] = on;
}
// The flag belongs to the start-up record, where is_AS_active reads it. AS_offset in the same
// record is kept, so get_AS_offset still answers the last offset after the mode has ended.
STANDIN void exit_AS(HWND) {
    note("exit_AS");
    startup_standins().AS_active = false;
}
STANDIN void add_subtract_AS_buffer(int add) {
    note("add_subtract_AS_buffer", {text_of(add)});
}
STANDIN void set_AS_difference_mode(int on) {
    note("set_AS_difference_mode", {text_of(on)});
}
STANDIN void set_dual_display(int on) {
    note("set_dual_display", {text_of(on)});
}
STANDIN void load_AS_buffer(HWND) {
    note("load_AS_buffer");
}
STANDIN void focus_AS_multiplier() {
    note("focus_AS_multiplier");
}
STANDIN void focus_AS_offset() {
    note("focus_AS_offset");
}
STANDIN void focus_AS_vertical() {
    note("focus_AS_vertical");
}
STANDIN int open_AS_Parm_Box(HWND) {
    note("open_AS_Parm_Box");
    return 0;
}
STANDIN int is_MO_mode() {
    return subr_standins().MO;
}
STANDIN void leave_MO(HWND) {
    note("leave_MO");
    subr_standins().MO = 0;
}
STANDIN void add_MO_view(HWND) {
    note("add_MO_view");
}
STANDIN void paste_Meta_object(HWND) {
    note("paste_Meta_object");
}
STANDIN void delete_Meta_object(HWND) {
    note("delete_Meta_object");
}
// Records the argument but loads no object, so the previous, next and frame operations that may
// follow need none to be present.
STANDIN void load_Meta_object(int ask) {
    note("load_Meta_object", {text_of(ask)});
}
STANDIN void previous_Meta_object() {
    note("previous_Meta_object");
}
STANDIN void next_Meta_object() {
    note("next_Meta_object");
}
STANDIN void frame_Meta_object(HWND) {
    note("frame_Meta_object");
}
STANDIN void window_view_recalc() {
    note("window_view_recalc");
}
STANDIN void exit_window_view(HWND, int keep) {
    note("exit_window_view", {text_of(keep)});
    standin_set_window_view(0);
}
STANDIN void exit_PE(HWND) {
    note("exit_PE");
    PE_active = 0;
}
