// Entries of the spectrum analysis that the rest of the program calls before the analysis builds
// them. Each action says "<feature> is not available yet" (not_available_yet) and fails; a query
// gives the true answer while its feature is missing (none found, not dragging); ending or
// clearing what cannot exist yet does nothing. The module that builds an entry deletes it here.
#pragma once

#include "platform/messages.h"
#include "platform/window_handle.h"

// ---- Mouse and scroll handlers of the shell: buffers (BU), integrals (ID), peaks (DP), line
// fitting (LF), data table ----------------------------------------------------------------------------
int select_buffer_at_cursor(int x, int y);
void draw_buffer_drag_line(HWND window, int y);
void erase_buffer_drag_line(HWND window);
int is_buffer_dragging();
void drop_current_buffer();
void flash_current_buffer(HWND window);
void draw_ID_cursor_line(HWND window, int x);
void show_ID_cursor_readout(HWND window, int x);
void begin_integral(HWND window, int x);
void end_integral(HWND window, int x);
// The integrals' child scroll bars (scale and zero line): their scroll messages and their size.
void scroll_ID_scroll_bar(HWND window, msg_wparam wparam, msg_lparam lparam);
void scroll_ID_zero_scroll_bar(HWND window, msg_wparam wparam, msg_lparam lparam);
void resize_ID_scroll_bar(HWND window);
void resize_ID_zero_scroll_bar(HWND window);
void track_cursor_position(int x, int y);
// 1 when a peak label under (x, y) starts being dragged.
int start_peak_label_drag(int x, int y);
void define_peak_at_cursor(HWND window, int x, int y);
void end_peak_label_drag();
int is_peak_label_dragging();
void drag_peak_label(HWND window, int x, int y);
void show_peak_info_at_cursor(HWND window, int x, int y);
void set_LF_state(int state);
void add_LF_line_at_cursor(HWND window, int x, int y);
void set_LF_width_at_cursor(HWND window, int x, int y);
// 1 when a cell of the data table was selected or edited at the point.
int select_cell_at_cursor(HWND window, int x, int y);
int edit_cell_at_cursor(HWND window, int x, int y);

// ---- Keys of the read-out cursor: positions and couplings into the data table, the peak listing ----
void put_cursor1_ppm_in_cell(HWND window);
void put_cursor2_ppm_in_cell(HWND window);
void append_J_to_cell(HWND window);
void note_J_value(HWND window);
void do_peak_listing(HWND window);

// ---- Macro statements: line-fit files (LF), peak labels (DP), integrals (ID), the calculator -------
int set_LF_get_filename(const char* name);
int set_LF_write_filename(const char* name);
int increment_LF_get_filename();
int increment_LF_write_filename();
void set_DP_info_string(const char* text);
void add_integral_range(double first, double second, double third);
// Integrals recomputed for the current data.
void recalc_integrals();
// The one-shot flag that makes the next paint draw the peak-pick labels.
void set_PP_draw_flag(int flag);
// The calculator: registers 0..9, memories 0..99, integrals 0..9.
void set_calc_decimals(int n);
void set_calc_note_name(const char* text);
int set_register(int n, double value);
double get_register(int n);
int set_memory(int n, double value);
void clear_registers();
int calc_add();
int calc_subtract();
int calc_multiply();
int calc_divide();
int calc_ln();
int calc_log10();
int calc_exp();
int calc_power();
int calc_reciprocal();
void show_register_note(int n, int x, int y);
int get_integral_values();
int get_LF_areas();
int enter_register(double value);
int register_to_memory(int n, int m);
int copy_register(int n, int m);
int memory_to_register(int n, int m);
int integral_to_register(int n, int m);
int integral_to_memory(int n, int m);
