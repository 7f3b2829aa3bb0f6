// The line fit's model of a 1D spectrum: a list of lines, each a mixture of a Lorentzian and a
// Gaussian of one width, the settings new lines take, and the calculated spectrum (the sum of all
// lines at every point) while the line-fit mode is on. The lines live for the whole run; leaving
// the mode keeps them. The fits, files and tables over the list are in line_fit_work.h; the mode's
// painters, mouse and boxes in display/line_fit_display.h.
//
// The displayed region: points zoom_x0 to zoom_x1 in the zoom layout, else every point.
#pragma once

#include <cstdint>

#include "analysis/state.h"
#include "data/memory.h"
#include "data/outcome.h"
#include "platform/window_handle.h"

struct LF_line {
    int32_t point = 0;   // data point the line was made at; edits and fits leave it
    float hz = 0;        // position
    float height = 0;    // in data units, may be negative
    float width_hz = 0;  // full width at half height
    float fraction = 1;  // Lorentzian part 0..1; the Gaussian part has the rest of the height
    float area = 0;      // digitised area, recomputed only where the fit's rules say
    int32_t iterate_shift = 1;
    int32_t iterate_height = 1;
    int32_t iterate_width = 1;
    int32_t iterate_fraction = 0;
    int16_t number = 0;  // 1 for the first in list order
    LF_line* next = nullptr;
};

// The list (LF_lines, LF_line_list) and the settings new lines take (fraction_lorentzian,
// AreaScale, LF_default_line_width) are analysis state (analysis/state.h).

// ---- Settings ------------------------------------------------------------------------------------
void set_fraction_lorentzian(float fraction);  // clamped to 0..1
int get_LF_pen_toggle();                       // 1: the lines are drawn with dotted pens
void set_LF_pen_toggle(int on);
// Width of a new line: (Hz of zoom_x0 - Hz of zoom_x1) / 80 in the zoom layout, else the Hz from
// point 0 to point N (one past the last) / 256; never negative.
float LF_default_width();

// ---- The list ------------------------------------------------------------------------------------
// Appends a line with the default width and fraction (iterate shift, height and width, not the
// fraction), numbered after the counter, and makes it current. 1, or 0 after "Could not allocate
// memory in LF".
int add_LF_line(int point, float hz, float height, float area);
// The current line removed: the head's successor, else the predecessor, becomes current; the lines
// are numbered again. 0 with no current line.
int delete_LF_line();
void clear_LF_lines();  // every line freed, counter 0
void renumber_LF_lines();
// Highest frequency first; equal frequencies keep their order. The records keep their places and
// exchange contents, so the current pointer keeps its record. 1.
int reorder_LF_lines();
int next_LF_line();      // 0 at the end or with no current line
int previous_LF_line();  // 0 at the head or with no current line
int count_LF_lines();
// The line numbered `number`, or null.
LF_line* find_LF_line(int number);

// ---- Frequencies and areas of dimension 1 of headerA -------------------------------------------------
float LF_point_to_hz(float point);
float LF_hz_to_point_f(float hz);
// LF_line_area at the line's position in points with its height, width and fraction.
float LF_area_of(const LF_line& line);
// The displayed region's first and last points; false without points.
bool LF_region(int* first, int* last);

// ---- The calculated spectrum ----------------------------------------------------------------------
// N points while the mode is on, else null.
fcomplex* get_LF_calc_spectrum();
int alloc_LF_calc_spectrum();                      // 1, or 0 when memory is short
int free_LF_calc_spectrum(HWND window = nullptr);  // 1 when there was one
// Sum of every line at each point (fractions clamped and stored); imaginary parts 0. 0 without
// the spectrum or without lines.
int fill_LF_calc_spectrum();
// The same over the displayed region's real parts, fractions used as they are.
int fill_LF_calc_region();
// The model at one frequency with the lines' heights times `scale`; the Gaussian parts are left
// out from a fraction of 0.99 on when `drawing` (the line drawings), fractions clamped and stored.
float LF_line_value(LF_line& line, float hz, float scale, bool drawing);

// ---- The mode's state (LF) ------------------------------------------------------------------------
// 0 off, 1 on, 2 on while the left button is held to place a line.
int get_LF_state();
void set_LF_state(int state);
// 0 lines, 1 their sum, 2 both, 3 calculated spectrum, 4 data minus calculated spectrum.
int16_t get_LF_show_type();
void set_LF_show_type(int type);
// LF: leaves the other modes, default width, calculated spectrum built from the lines (zero
// without), "Line Fit", the LF menu; fails with "Could not allocate memory for LF file!".
outcome enter_LF(HWND window);
// Off, the calculated spectrum freed, the base title and main menu back; the lines stay.
void exit_LF(HWND window);

// Hands the calculated spectrum to the data model's "Save Digitized Simulation".
void install_LF_calc_spectrum_source();

// Every line, the settings and the mode back to the program's start.
void reset_line_fit_state();
