// See pending.h.
#include "analysis/pending.h"

#include "data/pending.h"
#include "data/subroutine_state.h"

// ---- Macro statements ---------------------------------------------------------------------------------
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
int is_DR_active() {
    return 0;
}
void exit_DR(HWND) {}
void show_DR_box(HWND) {
    not_available_yet("DR");
}
void optimize_DR_fit(HWND) {
    not_available_yet("DR");
}
void DR_to_clipboard(HWND) {
    not_available_yet("DR");
}

// ---- Inline commands -------------------------------------------------------------------------------
double show_calc_dialog(HWND) {
    return not_available_yet("Calculator");
}


// ---- Key road and shut-down ------------------------------------------------------------------------
// None of these lists or buffers exists yet, so there is nothing to clear or release.
void free_AI_segments() {}
int free_histogram_list() {
    return 0;
}


// ---- What the paint dispatcher and the 1D painter draw ----------------------------------------------
void paint_DR(DC&, int, int, int) {}
int get_AI_show() {
    return 0;
}
void draw_AI_segments(DC&) {}
