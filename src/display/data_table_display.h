// The data table (analysis/data_table.h) on the window: the DT command and its sub-words, the
// cell editor, the drawing of the grid and its highlighted current cell, the arrows and the mouse
// on it, the read-out keys that put the cursors' shifts and couplings into it, and HL and VL.
#pragma once

#include <optional>
#include <span>

#include "analysis/data_table.h"
#include "data/outcome.h"
#include "data/sub_words.h"
#include "platform/dc.h"
#include "platform/window_handle.h"

struct view_context;

// DT, DataTable, SUMMARY with their sub-words: done (some with a reply on the command line), or
// refused or failed with the reason.
outcome DT_command(HWND window, const char* word);
// DT's sub-words, which DT dispatches from.
std::span<const sub_word> DT_sub_words();
// HL (vertical 0) and VL (1): a ppm line at the shift the current cell holds; refused without a
// Data Table.
outcome HL_command(HWND window, int vertical);

// Every cell's outline and text, the origin a fraction of width x height.
void draw_table_grid(const view_context& view, DC& dc, TableGrid& grid, int width, int height);
// The table when it exists and is shown; on the screen its current cell is highlighted. 1 when
// drawn.
int draw_data_table(const view_context& view, HWND window, DC& dc, int width, int height);

// The arrows while the table is shown: the current cell moves within the table.
void data_table_cursor_up();
void data_table_cursor_down();
void data_table_cursor_left();
void data_table_cursor_right();
// Left button: the cell holding the point becomes current; right button: its editor opens. 1 when
// a cell holds the point (else the click goes on to the other handlers).
int select_cell_at_cursor(HWND window, int x, int y);
// The editor's outcome, nothing when no cell holds the point.
std::optional<outcome> edit_cell_at_cursor(HWND window, int x, int y);

// Read-out keys 1 (S), 2, D and L.
void put_cursor1_ppm_in_cell(HWND window);
void put_cursor2_ppm_in_cell(HWND window);
void append_J_to_cell(HWND window);
void note_J_value(HWND window);

// The cell editor on cell (row, column), 0-based: done, or the outcome of the write or import its
// buttons asked for.
outcome edit_cell(HWND window, int row, int column);

// No highlight (program start, test fixtures).
void reset_data_table_display_state();
