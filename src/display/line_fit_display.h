// The line-fit mode's window side: the four overlays the 1D painter draws over the data, the
// mouse that places lines and sets their widths, the line table on the clipboard and the two
// boxes (FRACTIONL_BOX for the fraction new lines take, LFBOX for every value of the current
// line). The lines and the mode's state are the analysis layer's (analysis/line_fit.h).
#pragma once

#include "platform/dc.h"
#include "platform/window_handle.h"

// ---- Overlays (drawing width and height in pixels) -------------------------------------------------
// Each line alone: the current one with the axis pen, the others with the imaginary pen (dotted
// red and green with the pen toggle on).
void draw_LF_lines(DC& dc, int width, int height);
void draw_LF_sum(DC& dc, int width, int height);
void draw_LF_calc_spectrum(DC& dc, int width, int height);
void draw_LF_difference(DC& dc, int width, int height);

// ---- Mouse ----------------------------------------------------------------------------------------------
// The left button released while placing: a line at the pointer's point and height; pressed below
// the zero line it takes the last rising point within two points and the data's height there.
void add_LF_line_at_cursor(HWND window, int x, int y);
// The right button: the current line's width becomes twice its distance from the pointer in Hz.
void set_LF_width_at_cursor(HWND window, int x, int y);

// ---- Clipboard and boxes ------------------------------------------------------------------------
// T: the line table on the clipboard. 1, or 0 with no lines or no clipboard.
int LF_lines_to_clipboard(HWND window);
// %: FRACTIONL_BOX. 1.
int show_fraction_lorentzian_box(HWND window);
// I: LFBOX on the current line; with none, a beep and 0. The box's result (1 OK or Delete of
// the last line, 0 Cancel).
int open_LFBox(HWND window);
