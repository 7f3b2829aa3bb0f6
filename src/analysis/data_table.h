// The data table: one grid (analysis/table_grid.h) drawn over the spectrum in which shifts,
// multiplicities, proton counts, couplings and assignments are collected by hand, from the two
// cursors and from the peak list, and from which a journal-style 1H or 13C shift text is made.
// It is never kept in data files; it is written as tab- or comma-separated text and read back
// from tab-separated text. DT and its sub-words, the cell editor, the drawing and the mouse are
// the display's (display/data_table_display.h).
#pragma once

#include <cstdio>
#include <string>

#include "analysis/state.h"
#include "analysis/table_grid.h"
#include "data/outcome.h"

// The table, or null.
TableGrid* get_data_table();
// Shown: a table exists and its show flag is set.
int is_data_table_shown();
// The table of a plain DT made current (any old one removed): 3 x 6 with the header row "ID",
// "PPM", "Mult", "#Hs", "J", "Assign", rows numbered 1 and 2, column 0 six characters wide, shown.
// Null when memory is short.
TableGrid* make_default_data_table();
// The table removed.
void clear_data_table();

// Decimals of every ppm text made here (2 at start) and the order of the rows made from the peaks
// (0 the peak list's, 1 reversed).
int get_ppm_decimals();
void set_ppm_decimals(int n);
int get_ppm_order_up();
void set_ppm_order_up(int up);
// `value` with the current number of decimals.
std::string format_ppm(double value);

// DT cell: the contents (null: none) into the cell, cut to the column's width. 1, or 0 when there
// is no table or the cell lies outside it.
int DT_cell(int row, int column, const char* contents);
// The rows with TAB between the cells and CR LF after each.
std::string data_table_text();
// The 1H and 13C journal texts of rows 1 on. 1 with the text, or 0 with the reply that says why
// (no table, too few columns).
int HACS_text(std::string* text);
int CACS_text(std::string* text);
// A new table of the peaks: header row "ID", "PPM", "Mul", "Comment", then one row a peak with
// its number and shift, in the list's order or reversed (`up`). 1; -1 when the list is empty (the
// current table then stays as it is); 0 when a row could not be added.
int data_table_from_peaks(int up);

// The table written as tab- (comma 0) or comma-separated (1) text: every cell, an empty one as a
// blank; comma form in quotes. Done, or failed when the file cannot be written (nothing is left
// behind), with the warning shown.
outcome write_data_table_file(const char* path, int comma);
// A tab-separated file read as the new table (cells cut to 12 characters, column 0 six wide,
// shown). 1, or 0 when it cannot be read or its first line holds no TAB (the table unchanged).
int read_data_table_file(const char* path);
// The paths of the last data-table file dialog (data_table_path, data_table_file_name) are
// analysis state (analysis/state.h).

// ---- From the two-cursor read-out -----------------------------------------------------------------
// The cursors' shifts and their distance in Hz, kept as texts for the keys below.
void format_cursor1_ppm(double ppm);
void format_cursor2_ppm(double ppm);
void format_J_value(double hz);  // "%4.1f" above 10 Hz, else "%3.1f"
const std::string& get_J_text();
void clear_J_text();
// The cursor's shift into the current cell, whole. 1, or 0 without a table.
int cursor_ppm_to_cell(int cursor);
// The J text appended to the current cell (after ", " when the cell holds text) and emptied.
int J_to_cell();

// No table, settings at their start values (program start, test fixtures).
void reset_data_table_state();
