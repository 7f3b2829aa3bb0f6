// The read-out cursor of the plain 1D view and the 2D display: while the left button is held, an
// XOR crosshair under the mouse and a strip at the bottom of the window with the position in
// points, Hz and ppm; a reference cursor (right button or ".") adds the difference between the two.
// A key the read-out does not use opens TargetBox at the point under the cursor, where the user
// types the Hz or ppm that point should have (referencing by a peak) and chooses how the point is
// picked (SNAP_TO_PEAK, INTERPOLATE_PEAKS of data/dataset.h).
//
// The marks are drawn on a window DC outside the paint, inverted, so drawing one twice removes it;
// each remembers whether it is shown, so an erase never inverts a mark that is not there.
#pragma once

#include "platform/dc.h"
#include "platform/window_handle.h"

// ---- The strip ----------------------------------------------------------------------------------
// Top pixel of the strip: drawing height less three and a half text lines.
int readout_box_top();
// Fills the strip (from three capital widths in) with the background colour.
void clear_readout_box(HWND window);
// The read-out of pixel (x, y): the strip cleared and its lines drawn in the clipboard-text font.
void show_cursor_readout(HWND window, int x, int y);
// The lines alone, right-aligned at the drawing width, on a DC whose font and alignment are set.
void draw_cursor_readout(DC& dc, int x, int y);

// ---- Crosshair and reference cursor -------------------------------------------------------------
// Inverts column x over the drawing height and row y over the drawing width and remembers (x, y).
// It does not take away a crosshair drawn before: callers erase it first.
void draw_crosshair(HWND window, int x, int y);
// The paint's crosshair (while the peak markers are drawn with the button held), on its own DC.
void draw_crosshair(HWND window, DC& dc, int x, int y);
// Inverts the remembered crosshair again; nothing when none is shown.
void erase_crosshair(HWND window);
// A purple column at x, remembered as the reference cursor; clear_second_cursor removes it (and
// does nothing when there is none).
void set_second_cursor(HWND window, int x);
void clear_second_cursor(HWND window);
int is_reference_marker_set();
// Inverts a purple column at x over the drawing height (the reference cursor's mark, and the start
// of an integral being defined); twice removes it.
void invert_marker_column(HWND window, int x);
// A repaint wiped the marks: none is shown any more (a reference stays set, undrawn).
void forget_readout_marks();

// ---- TargetBox --------------------------------------------------------------------------------
// The point under x in the 1D view: with SNAP_TO_PEAK on, one step towards a neighbour of larger
// magnitude (the left one first). Becomes the TargetBox point; returns it.
int snap_to_maximum(int x);
// The same with the pixel taken inside a plot rectangle.
int snap_to_maximum_rect(int x, const dc_rect& rect);
// 2D display: the fractional point and slice under (x, y) in its plot rectangle.
void set_target_point(int x, int y);
void set_target_point_value(float point);
void set_target_slice_value(float slice);
void set_target_slice_from_y(int y);
float get_target_point();
float get_target_slice();
// TargetBox opens with the ppm field of dimension 1 focused.
void set_target_focus();
// TargetBox, modal: OK (1) moves the offsets so that the point has the typed value and keeps the
// check boxes; Exit (1) keeps only the check boxes; Cancel (0) changes nothing.
int open_TargetBox(HWND window);

// No marks, no reference, target point and slice 0, no focus request.
void reset_readout_state();
void reset_target_state();  // the TargetBox part

// The Hz of dimension 1 under pixel x of a 2D plot as the read-out takes it: with interpolation
// on, linear between the Hz of the shown edges, else the Hz of the point under x.
double readout_2D_hz(int x, const dc_rect& plot);
// The read-outs' ppm of dimension d (0, 1): Hz over SF less the offset in MHz; `none` without a
// spectrometer frequency.
double readout_hz_to_ppm(double hz, int d, double none);
