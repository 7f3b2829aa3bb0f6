// Entries of the spectrum analysis that the rest of the program calls before the analysis builds
// them. Each action says "<feature> is not available yet" (not_available_yet) and fails; a query
// gives the true answer while its feature is missing (none found, not dragging); ending or
// clearing what cannot exist yet does nothing. The module that builds an entry deletes it here.
#pragma once

#include <cstdint>

#include "platform/dc.h"
#include "platform/messages.h"
#include "platform/window_handle.h"

// ---- Mouse and scroll handlers of the shell: buffers (BU), data table -------------------------------
int select_buffer_at_cursor(int x, int y);
void draw_buffer_drag_line(HWND window, int y);
void erase_buffer_drag_line(HWND window);
int is_buffer_dragging();
void drop_current_buffer();
void flash_current_buffer(HWND window);
// 1 when a cell of the data table was selected or edited at the point.
int select_cell_at_cursor(HWND window, int x, int y);
int edit_cell_at_cursor(HWND window, int x, int y);

// ---- Keys of the read-out cursor: positions and couplings into the data table ---------------------
void put_cursor1_ppm_in_cell(HWND window);
void put_cursor2_ppm_in_cell(HWND window);
void append_J_to_cell(HWND window);
void note_J_value(HWND window);

// ---- Macro statements: peak labels (DP), integrals (ID), the calculator ---------------------------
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

// ---- Sub-routine modes of the analysis: their tables' operations, Return and leaving -------------
// A mode that cannot be entered yet is never active, and leaving it does nothing; every other
// operation says so and fails.
// AS add/subtract
void exit_AS(HWND window);
// 1 when the buffer was added (add 1) or subtracted (0); the data then changed.
int add_subtract_AS_buffer(int add);
void set_AS_difference_mode(int on);
void set_dual_display(int on);
void load_AS_buffer(HWND window);
void focus_AS_multiplier();
void focus_AS_offset();
void focus_AS_vertical();
int open_AS_Parm_Box(HWND window);
// BU buffer list
void exit_BU(HWND window);
void buffer_math(HWND window, int operation);  // 0 +, 1 -, 2 *, 3 /
void add_spectrum_as_buffer(HWND window);
void delete_current_buffer(HWND window);
void edit_current_buffer(HWND window);
// DR relaxation
int is_DR_active();
void exit_DR(HWND window);
void show_DR_box(HWND window);
void optimize_DR_fit(HWND window);
void DR_to_clipboard(HWND window);
// 1 when the table of lines went to the clipboard.

// ---- Inline commands: the calculator dialog (MA) --------------------------------------------------
// The calculator dialog; its first memory value.
double show_calc_dialog(HWND window);

// ---- Configuration and macro settings: peak labels (DP), lists, add/subtract (AS), line fitting,
// integral labels ------------------------------------------------------------------------------------
void set_AS_multiplier(float multiplier);
void set_AS_vertical_offset(float percent);

// ---- Key road and shut-down: buffers (BU), add/subtract (AS), the data table, integrals, peaks,
// line fitting, exchange, histograms, 2D comparison ------------------------------------------------
int is_BU_active();
void scale_current_buffer(HWND window, float factor);
int is_AS_active();
int get_AS_offset();
void set_AS_offset(int offset);
int is_data_table_shown();
void data_table_cursor_up();
void data_table_cursor_down();
void data_table_cursor_left();
void data_table_cursor_right();
void free_buffer_storage();
void free_exchange_data();
void free_tables();
void free_AI_segments();
// The buffer list emptied (BU key C, shut-down).
void clear_buffers();
// The releases at shut-down that say whether they held something: non-zero when they did.
int free_AS_buffer();
int free_histogram_list();
int free_compare_markers();

// ---- Menu commands: the DP menu's switches, buffers outside BU ---------------------------------------
void toggle_buffers_outside_BU();

// ---- What the paint dispatcher and the 1D painter draw of the analysis. Nothing of it exists
// yet (no buffers, peaks, fits or table), so each draws nothing and each switch is off.
void paint_DR(DC& dc, int unused, int width, int height);
int draw_data_table(HWND window, DC& dc, int width, int height);
int get_buffers_outside_BU();
void draw_buffers(DC& dc, int width, int height);
int draw_compare_markers(DC& dc);
void draw_exchange_data(DC& dc, int width, int height);
int get_AI_show();
void draw_AI_segments(DC& dc);
int get_dual_display();
void draw_AS_buffer(DC& dc, int width, int height);
