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
// form sums absolute differences. While a fit runs, a vector that puts a line it moves outside
// the fitted region (see below), or a residual that is no finite number, costs the largest value
// of the cost's type.
float LF_simplex_cost(float* x);
double LF_simplex_cost_double(double* x);
// The fits work over the displayed region and keep each line they move inside it: its centre
// within the frequencies the region's points cover (half a point beyond the first and the last),
// its width no wider than that span, every value a finite number. A fit refuses (after its box,
// nothing moved) when such a line stands outside the region before it starts, and fails when it
// cannot end with every line inside, the lines then put back as they were before it. Data that
// hold a point that is not a finite number are refused.
//
// A and O: single-precision fit of every line (all 1) or of the current line, in passes whose
// progress ("Finished Simplex Loop ...") is written on the main window, then the least-squares
// finish; Q ends it after a pass, without the finish. Failed with no current line ("No current LF
// line selected.") or short memory.
outcome optimize_LF_lines(HWND window, int all);
// E: double-precision least-squares fit of every line (Levenberg-Marquardt from the lines as they
// stand; the simplex driver with its restarts, then the least-squares fit, where that cannot
// settle): the parameters whose Iterate flags are on move, the others keep their values. Refused
// without lines; failed when memory is short.
outcome optimize_LF_lines_double();

// ---- Peak picking -----------------------------------------------------------------------------------
// P: a line at each peak of the displayed region whose absolute value passes MH percent of the
// data's range, peaks parted by RM times the noise; added to the lines already there. Refused
// without data, or for data holding a point that is not a finite number.
outcome LF_peak_pick(HWND window);

// ---- The line-list file ----------------------------------------------------------------------------
// The file's whole text for the current lines.
std::string LF_lines_file_text();
// W: in a macro under the LF write name, else under a name from the save dialog. Done when written;
// refused without a name, failed when the file could not be written.
outcome write_LF_lines_file(HWND window);
// G: the lines replaced by those of a file (macro: the LF get name; else the open dialog). Done
// when its rows were read; refused without a name, failed for a file that cannot be opened, is no
// line list or holds a row that cannot be read.
outcome read_LF_lines_file(HWND window);
// Reads an open line list, whose name the reasons give. Its rows run to "END" or to the end of the
// file, blank lines skipped, 255 at most; each gives Hz, height and width, and may give the
// fraction, as finite numbers. Done when every row was read: the lines are then those of the file.
// Failed, with the lines and AreaScale as they were, for a file that is no line list or a row
// that cannot be read (its reason names the row's line in the file).
outcome read_LF_lines(std::FILE* stream, const std::string& name);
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
