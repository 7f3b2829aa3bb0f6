// The integral mode (ID, "Integral"): integrals of the current 1D spectrum defined with the mouse
// and single keys, their curves and value labels, the two child scroll bars that scale the curves
// (401) and lift their zero line (402), the value dialog and the clipboard table. The list itself
// is the analysis layer's (analysis/integrals.h); the shell's key, mouse and Return handlers call
// in here.
//
// The curves' scale offset and zero position are show.integral_offset and show.integral_zero
// (data/dataset.h), which the 1D painter reads; the bars show minus these values.
//
// The mouse defines an integral in three clicks: the first shows a cursor line with a read-out,
// the second fixes the start (a purple XOR line), the third the end.
#pragma once

#include "data/outcome.h"
#include "platform/dc.h"
#include "platform/messages.h"
#include "platform/window_handle.h"

// ---- The mode -----------------------------------------------------------------------------------
// Turns the mode on with the scale bar, the ID menu and the title ("ID and ZO" under the zoom).
void enter_ID(HWND window);
// The typed command ID: the other sub-routines left first.
outcome ID_command(HWND window);
// Turns the mode off: the scale bar goes, the menu and title of what is underneath come back and
// the display lays itself out again. The zero bar stays (Return removes it first).
void exit_ID(HWND window);

// ---- The scroll bars ----------------------------------------------------------------------------
void resize_ID_scroll_bar(HWND window);
void resize_ID_zero_scroll_bar(HWND window);
// A scroll action of a bar (wparam: code, thumb position): the bar moves by its step within
// -100..100 and the offset or zero position becomes minus its position. (The main window lets no
// scroll message through while the cursor line is up.)
void scroll_ID_scroll_bar(HWND window, msg_wparam wparam, msg_lparam lparam);
void scroll_ID_zero_scroll_bar(HWND window, msg_wparam wparam, msg_lparam lparam);
void create_ID_zero_scroll_bar(HWND window);
void destroy_ID_zero_scroll_bar();
int is_ID_zero_scroll_bar();

// ---- The cursor and the three clicks ------------------------------------------------------------
// Inverts column x over the drawing height (drawn twice, it is gone).
void draw_ID_cursor_line(HWND window, int x);
// The read-out strip: the point under x in points, Hz and ppm; while a start is fixed, also the
// integral from the start to x and the differences.
void show_ID_cursor_readout(HWND window, int x);
// Second click: a new integral starting at the point under x (a beep when the list cannot grow).
void begin_integral(HWND window, int x);
// Third click: the begun integral ends at the point under x (held within the data; ends
// exchanged when it lies left of the start) and takes the sum of the real parts between. When
// the second click could not add an integral, only the start line goes.
void end_integral(HWND window, int x);
// Q after the second click: the begun integral is dropped (nothing when none was added, or when
// no integral is being drawn) and the start line with it.
void abandon_integral();
// The list was cleared, cut or read again under a begun integral: the start line goes and the
// third click ends no integral.
void forget_begun_integral();

// ---- Keys on the integral under the cursor ------------------------------------------------------
// 1/2/3: the label position (0 above, 1 at, 2 below the curve's end) of the integral under x.
void set_integral_label_position(int x, int position);
// D: the integral under x removed.
void delete_integral_at_cursor(int x);
// V: the value dialog for the integral under x, which sets REL_VALUE so that the integral shows
// the value typed; a beep when no integral is there or its raw value is 0.
void set_integral_value_at_cursor(HWND window, int x);

// ---- Clipboard ----------------------------------------------------------------------------------
// IL and T: the integral table (analysis/integral_table.h) on the clipboard, in start order;
// refused or failed after a warning when the list is empty or the clipboard cannot take it.
outcome integrals_to_clipboard(HWND window);

// ---- Drawing ------------------------------------------------------------------------------------
// The integral curves on the 1D plot: y0 the baseline, scale the pixels per unit of summed real
// value, x_step the pixels per point, `count` points shown from `first`, the plot `width` and
// `height`. With the list empty or full_integrals on, one running integral over what is shown
// (with the pending baseline offset and tilt); else each integral inside the shown region with its
// label when REL_VALUE is set.
void draw_integrals(DC& dc, int y0, float scale, float x_step, int first, int count, int width, int height);

// Mode off, no bars, no start marker (program start, test fixtures).
void reset_integral_display_state();
