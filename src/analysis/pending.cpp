// See pending.h.
#include "analysis/pending.h"

#include "data/pending.h"
#include "data/subroutine_state.h"

// ---- Mouse and scroll handlers of the shell -----------------------------------------------------------
int select_buffer_at_cursor(int, int) {
    return 0;
}
void draw_buffer_drag_line(HWND, int) {
    not_available_yet("BU");
}
void erase_buffer_drag_line(HWND) {}
int is_buffer_dragging() {
    return 0;
}
void drop_current_buffer() {
    not_available_yet("BU");
}
void flash_current_buffer(HWND) {
    not_available_yet("BU");
}
int select_cell_at_cursor(HWND, int, int) {
    return not_available_yet("Data table");
}
int edit_cell_at_cursor(HWND, int, int) {
    return not_available_yet("Data table");
}

// ---- Keys of the read-out cursor ----------------------------------------------------------------------
void put_cursor1_ppm_in_cell(HWND) {
    not_available_yet("Data table");
}
void put_cursor2_ppm_in_cell(HWND) {
    not_available_yet("Data table");
}
void append_J_to_cell(HWND) {
    not_available_yet("Data table");
}
void note_J_value(HWND) {
    not_available_yet("Data table");
}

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
// AS add/subtract
void exit_AS(HWND) {}
int add_subtract_AS_buffer(int) {
    return not_available_yet("AS");
}
void set_AS_difference_mode(int) {
    not_available_yet("AS");
}
void set_dual_display(int) {
    not_available_yet("AS");
}
void load_AS_buffer(HWND) {
    not_available_yet("AS");
}
void focus_AS_multiplier() {
    not_available_yet("AS");
}
void focus_AS_offset() {
    not_available_yet("AS");
}
void focus_AS_vertical() {
    not_available_yet("AS");
}
int open_AS_Parm_Box(HWND) {
    return not_available_yet("AS");
}
// BU buffer list
void exit_BU(HWND) {}
void buffer_math(HWND, int) {
    not_available_yet("BU");
}
void add_spectrum_as_buffer(HWND) {
    not_available_yet("BU");
}
void delete_current_buffer(HWND) {
    not_available_yet("BU");
}
void edit_current_buffer(HWND) {
    not_available_yet("BU");
}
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

void set_AS_multiplier(float) {
    not_available_yet("AS");
}
void set_AS_vertical_offset(float) {
    not_available_yet("AS");
}

// ---- Key road and shut-down ------------------------------------------------------------------------
int is_BU_active() {
    return BU_active;
}
void scale_current_buffer(HWND, float) {
    not_available_yet("BU");
}
int is_AS_active() {
    return AS_active;
}
int get_AS_offset() {
    return 0;
}
void set_AS_offset(int) {
    not_available_yet("AS");
}
int is_data_table_shown() {
    return data_table_shown;
}
void data_table_cursor_up() {
    not_available_yet("Data table");
}
void data_table_cursor_down() {
    not_available_yet("Data table");
}
void data_table_cursor_left() {
    not_available_yet("Data table");
}
void data_table_cursor_right() {
    not_available_yet("Data table");
}
// None of these lists or buffers exists yet, so there is nothing to clear or release.
void free_buffer_storage() {}
void free_exchange_data() {}
void free_tables() {}
void free_AI_segments() {}
void clear_buffers() {}
int free_AS_buffer() {
    return 0;
}
int free_histogram_list() {
    return 0;
}
int free_compare_markers() {
    return 0;
}

void toggle_buffers_outside_BU() {
    not_available_yet("BU");
}

// ---- What the paint dispatcher and the 1D painter draw ----------------------------------------------
void paint_DR(DC&, int, int, int) {}
int draw_data_table(HWND, DC&, int, int) {
    return 0;
}
int get_buffers_outside_BU() {
    return 0;
}
void draw_buffers(DC&, int, int) {}
int draw_compare_markers(DC&) {
    return 0;
}
void draw_exchange_data(DC&, int, int) {}
int get_AI_show() {
    return 0;
}
void draw_AI_segments(DC&) {}
int get_dual_display() {
    return 0;
}
void draw_AS_buffer(DC&, int, int) {}
