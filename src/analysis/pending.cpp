// See pending.h.
#include "analysis/pending.h"

#include "data/pending.h"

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
void draw_ID_cursor_line(HWND, int) {
    not_available_yet("ID");
}
void show_ID_cursor_readout(HWND, int) {
    not_available_yet("ID");
}
void begin_integral(HWND, int) {
    not_available_yet("ID");
}
void end_integral(HWND, int) {
    not_available_yet("ID");
}
void scroll_ID_scroll_bar(HWND, msg_wparam, msg_lparam) {
    not_available_yet("ID");
}
void scroll_ID_zero_scroll_bar(HWND, msg_wparam, msg_lparam) {
    not_available_yet("ID");
}
// The bars are made by ID, so there is none to size yet.
void resize_ID_scroll_bar(HWND) {}
void resize_ID_zero_scroll_bar(HWND) {}
void track_cursor_position(int, int) {
    not_available_yet("DP");
}
int start_peak_label_drag(int, int) {
    return 0;
}
void define_peak_at_cursor(HWND, int, int) {
    not_available_yet("DP");
}
void end_peak_label_drag() {}
int is_peak_label_dragging() {
    return 0;
}
void drag_peak_label(HWND, int, int) {
    not_available_yet("DP");
}
void show_peak_info_at_cursor(HWND, int, int) {
    not_available_yet("DP");
}
void set_LF_state(int) {
    not_available_yet("LF");
}
void add_LF_line_at_cursor(HWND, int, int) {
    not_available_yet("LF");
}
void set_LF_width_at_cursor(HWND, int, int) {
    not_available_yet("LF");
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
void do_peak_listing(HWND) {
    not_available_yet("PP");
}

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
void set_DP_info_string(const char*) {
    not_available_yet("DP");
}
void add_integral_range(double, double, double) {
    not_available_yet("ID");
}
// There are no integrals yet, so there is none to recompute.
void recalc_integrals() {}
// No peak-pick labels are drawn yet, so clearing the flag has nothing to clear.
void set_PP_draw_flag(int flag) {
    if (flag) not_available_yet("PP");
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
