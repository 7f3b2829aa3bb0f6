// See pending.h.
#include "analysis/pending.h"

#include "data/pending.h"
#include "data/subroutine_state.h"

// ---- Mouse and scroll handlers of the shell -----------------------------------------------------------
void set_LF_state(int) {
    not_available_yet("LF");
}
void add_LF_line_at_cursor(HWND, int, int) {
    not_available_yet("LF");
}
void set_LF_width_at_cursor(HWND, int, int) {
    not_available_yet("LF");
}

// ---- Keys of the read-out cursor ----------------------------------------------------------------------

// ---- Macro statements ---------------------------------------------------------------------------------
int set_LF_get_filename(const char*) {
    return not_available_yet("LF");
}
int set_LF_write_filename(const char*) {
    return not_available_yet("LF");
}
int increment_LF_get_filename() {
    return not_available_yet("LF");
}
int increment_LF_write_filename() {
    return not_available_yet("LF");
}
void set_calc_decimals(int) {
    not_available_yet("Calculator");
}
void set_calc_note_name(const char*) {
    not_available_yet("Calculator");
}
double get_register(int) {
    return not_available_yet("Calculator");
}
void clear_registers() {
    not_available_yet("Calculator");
}
void show_register_note(int, int, int) {
    not_available_yet("Calculator");
}
int set_register(int, double) {
    return not_available_yet("Calculator");
}
int set_memory(int, double) {
    return not_available_yet("Calculator");
}
int calc_add() {
    return not_available_yet("Calculator");
}
int calc_subtract() {
    return not_available_yet("Calculator");
}
int calc_multiply() {
    return not_available_yet("Calculator");
}
int calc_divide() {
    return not_available_yet("Calculator");
}
int calc_ln() {
    return not_available_yet("Calculator");
}
int calc_log10() {
    return not_available_yet("Calculator");
}
int calc_exp() {
    return not_available_yet("Calculator");
}
int calc_power() {
    return not_available_yet("Calculator");
}
int calc_reciprocal() {
    return not_available_yet("Calculator");
}
int get_integral_values() {
    return not_available_yet("Calculator");
}
int get_LF_areas() {
    return not_available_yet("Calculator");
}
int enter_register(double) {
    return not_available_yet("Calculator");
}
int register_to_memory(int, int) {
    return not_available_yet("Calculator");
}
int copy_register(int, int) {
    return not_available_yet("Calculator");
}
int memory_to_register(int, int) {
    return not_available_yet("Calculator");
}
int integral_to_register(int, int) {
    return not_available_yet("Calculator");
}
int integral_to_memory(int, int) {
    return not_available_yet("Calculator");
}

// ---- Sub-routine modes of the analysis ------------------------------------------------------------------
// DR relaxation
void show_DR_box(HWND) {
    not_available_yet("DR");
}
// LF line fitting
int get_LF_state() {
    return 0;
}
void exit_LF(HWND) {}
void show_fraction_lorentzian_box(HWND) {
    not_available_yet("LF");
}
void set_LF_show_type(int) {
    not_available_yet("LF");
}
int get_LF_pen_toggle() {
    return 0;
}
void set_LF_pen_toggle(int) {
    not_available_yet("LF");
}
void optimize_LF_lines(int) {
    not_available_yet("LF");
}
void optimize_LF_lines_double() {
    not_available_yet("LF");
}
void previous_LF_line() {
    not_available_yet("LF");
}
void next_LF_line() {
    not_available_yet("LF");
}
void delete_LF_line() {
    not_available_yet("LF");
}
void read_LF_lines_file(HWND) {
    not_available_yet("LF");
}
int open_LFBox(HWND) {
    return not_available_yet("LF");
}
void LF_peak_pick(HWND) {
    not_available_yet("LF");
}
void reorder_LF_lines() {
    not_available_yet("LF");
}
int LF_lines_to_clipboard(HWND) {
    return not_available_yet("LF");
}
void write_LF_lines_file(HWND) {
    not_available_yet("LF");
}
// RE resonance extraction
int is_RE_active() {
    return 0;
}
void exit_RE(HWND) {}
void subtract_RE_resonance(HWND) {
    not_available_yet("RE");
}
void show_RE_parm_box(HWND) {
    not_available_yet("RE");
}
void fit_RE(HWND) {
    not_available_yet("RE");
}
void reset_RE_guesses() {
    not_available_yet("RE");
}

// ---- Inline commands -------------------------------------------------------------------------------
double show_calc_dialog(HWND) {
    return not_available_yet("Calculator");
}

void set_fraction_lorentzian(float) {
    not_available_yet("LF");
}

// ---- Key road and shut-down ------------------------------------------------------------------------
// None of these lists or buffers exists yet, so there is nothing to clear or release.
void clear_LF_lines() {}
int free_LF_calc_spectrum(HWND) {
    return 0;
}


// ---- What the paint dispatcher and the 1D painter draw ----------------------------------------------
void draw_RE_resonance(DC&) {}
int16_t get_LF_show_type() {
    return 0;
}
void draw_LF_lines(DC&, int, int) {}
void draw_LF_sum(DC&, int, int) {}
void draw_LF_calc_spectrum(DC&, int, int) {}
void draw_LF_difference(DC&, int, int) {}
