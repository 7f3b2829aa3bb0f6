// The define-peaks mode (DP): the user builds and edits the peak list with the mouse and single
// keys. A left click defines a peak at the nearest maximum, a drag moves a label, a right click
// opens the peak's information box; the keys are the shell's table. While the mode is on every
// paint draws the peak markers and a frame about each label. Also the interpolated peak listing
// (PP), which picks the shown 1D spectrum through this mode and copies a table of its peaks.
#pragma once

#include <string>

#include "data/outcome.h"
#include "platform/dc.h"
#include "platform/window_handle.h"

// ---- The mode -------------------------------------------------------------------------------------
int is_DP_active();
// DP: leaves the other modes, puts up DP_MENU, the title "Define Peaks" and the mode's cursor.
outcome enter_DP(HWND window);
// Back to the cursor of before, the base title and the main menu.
void exit_DP(HWND window);
// The brush of the frames about the labels while the mode is on (null while it is off).
HBRUSH get_DP_label_brush();

// ---- The mouse (pixels of the drawing area, y below the tool bar) ---------------------------------
// A peak at the clicked point, at the nearby maximum with snap to peak on: in 1D walked uphill, in
// 2D the largest magnitude of the 5 x 5 points about it.
void define_peak_at_cursor(HWND window, int x, int y);
// 1 when the point lies in a label, which then follows the mouse (framed) until the button is up.
int start_peak_label_drag(HWND window, int x, int y);
// Moves the dragged label by the last move of the tracked pointer.
void drag_peak_label(HWND window, int x, int y);
// The drag's pixels become the label's x_offset in data points.
void end_peak_label_drag();
int is_peak_label_dragging();
// The peak whose label holds the point, else the nearest one, in DPINFOBOX; nothing for an empty
// list.
void show_peak_info_at_cursor(HWND window, int x, int y);
// DPINFOBOX for peak_cursor; redraws after OK. The dialog's result (1 OK, 0 Cancel).
int show_peak_info_dialog(HWND window);
// Pixels across the plot as data points of dimension 1 (of the zoom region in the zoom layout).
float pixels_to_points(int pixels);

// ---- The interpolated peak listing (PP) -----------------------------------------------------------
// Picks the peaks of the shown 1D spectrum into the peak list (labels on, markers at the next
// paint) and puts the table of their points, heights and frequencies on the clipboard.
void do_peak_listing(HWND window);
int PP_to_clipboard(HWND window, const std::string& text);

// The mode off, as at start.
void reset_define_peaks_state();
