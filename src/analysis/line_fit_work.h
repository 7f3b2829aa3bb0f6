// What the line-fit mode does with the whole list of lines (analysis/line_fit.h): the autofits
// with the downhill simplex, peak picking into lines, the line-list file, the macro's names for it,
// the line table's text and the areas handed to the calculator.
#pragma once

#include <cstdio>
#include <string>

#include "data/outcome.h"
#include "platform/window_handle.h"

// ---- Autofit --------------------------------------------------------------------------------------
// Sum of the squared differences between the data's real parts and the calculated spectrum over
// the displayed region; 0 after "Error filling LF data set".
float LF_residual();
// The costs of the fits: the vector (hz, height, width, fraction per line) written into the lines
// (every line, or the current one while a single-line fit runs), then the residual; the double
// form sums absolute differences.
float LF_simplex_cost(float* x);
double LF_simplex_cost_double(double* x);
// A and O: single-precision fit of every line (all 1) or of the current line, in passes whose
// progress ("Finished Simplex Loop ...") is written on the main window; Q ends it after a pass.
// 1, or 0 with no current line ("No current LF line selected.") or short memory.
int optimize_LF_lines(HWND window, int all);
// E: double-precision fit of every line: the parameters whose Iterate flags are on move, the others
// keep their values through the driver and the least-squares finish. 1, or 0 when memory is short.
int optimize_LF_lines_double();

// ---- Peak picking -----------------------------------------------------------------------------------
// P: a line at each peak of the displayed region whose absolute value passes MH percent of the
// data's range, peaks parted by RM times the noise; added to the lines already there. 1.
int LF_peak_pick(HWND window);

// ---- The line-list file ----------------------------------------------------------------------------
// The file's whole text for the current lines.
std::string LF_lines_file_text();
// W: in a macro under the LF write name, else under a name from the save dialog. Done when written;
// refused without a name, failed when the file could not be written.
outcome write_LF_lines_file(HWND window);
// G: the lines replaced by those of a file (macro: the LF get name; else the open dialog). Done
// when its rows were read; refused without a name, failed for a file that cannot be opened or is
// no line list.
outcome read_LF_lines_file(HWND window);
// Reads an open line list; `redraw` follows. 1 when its rows were read.
int read_LF_lines(std::FILE* stream);
// SET LF_GET_FILENAME / LF_WRITE_FILENAME (cut to 259 characters; 0 for an empty name) and DO
// INCREMENT_LF_*: the name's number stepped by one. 1 when done.
int set_LF_get_filename(const char* name);
int set_LF_write_filename(const char* name);
int increment_LF_get_filename();
int increment_LF_write_filename();
const char* get_LF_get_filename();
const char* get_LF_write_filename();

// ---- Tables -------------------------------------------------------------------------------------------
// T: the line table, tab-separated with UseTabs on, else in fixed columns; empty with no lines.
std::string LF_lines_table();
// GET_LF_AREAS: the areas of the first ten lines, 0 after the last line.
void LF_areas_to_array(float areas[10]);

// The names empty (reset_line_fit_state).
void reset_line_fit_names();
