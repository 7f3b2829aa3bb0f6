// Entries of the spectrum analysis that the rest of the program calls before the analysis builds
// them. Each action says "<feature> is not available yet" (not_available_yet) and fails; a query
// gives the true answer while its feature is missing (none found, not dragging); ending or
// clearing what cannot exist yet does nothing. The module that builds an entry deletes it here.
#pragma once

#include <cstdint>

#include "platform/dc.h"
#include "platform/messages.h"
#include "platform/window_handle.h"

// ---- Mouse and scroll handlers of the shell: line fitting (LF) -----------------------------------
void set_LF_state(int state);
void add_LF_line_at_cursor(HWND window, int x, int y);
void set_LF_width_at_cursor(HWND window, int x, int y);

// ---- Macro statements: line-fit files (LF), peak labels (DP), integrals (ID), the calculator -------
int set_LF_get_filename(const char* name);
int set_LF_write_filename(const char* name);
int increment_LF_get_filename();
int increment_LF_write_filename();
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
// DR relaxation
void show_DR_box(HWND window);
// LF line fitting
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
void LF_peak_pick(HWND window);
void reorder_LF_lines();
// 1 when the table of lines went to the clipboard.
int LF_lines_to_clipboard(HWND window);
void write_LF_lines_file(HWND window);
// RE resonance extraction
int is_RE_active();
void exit_RE(HWND window);
void subtract_RE_resonance(HWND window);
void show_RE_parm_box(HWND window);
void fit_RE(HWND window);
void reset_RE_guesses();

// ---- Inline commands: the calculator dialog (MA) --------------------------------------------------
// The calculator dialog; its first memory value.
double show_calc_dialog(HWND window);

// ---- Configuration and macro settings: peak labels (DP), lists, line fitting, integral
// labels ------------------------------------------------------------------------------------
void set_fraction_lorentzian(float fraction);

// ---- Key road and shut-down: integrals, peaks, line fitting, exchange, histograms, 2D comparison ------------------------------------------------
void clear_LF_lines();
// The releases at shut-down that say whether they held something: non-zero when they did.
int free_LF_calc_spectrum(HWND window);

// ---- What the paint dispatcher and the 1D painter draw of the analysis. Nothing of it exists
// yet (no peaks or fits), so each draws nothing and each switch is off.
void draw_RE_resonance(DC& dc);
int16_t get_LF_show_type();
void draw_LF_lines(DC& dc, int width, int height);
void draw_LF_sum(DC& dc, int width, int height);
void draw_LF_calc_spectrum(DC& dc, int width, int height);
void draw_LF_difference(DC& dc, int width, int height);
