// The buffer mode (BU, "BUffer Control") and the drawing of the buffer list (analysis/buffers.h)
// over the 1D spectrum: each buffer on the spectrum's ppm axis with its pen, amplitude and
// baseline, and its label; the BUFFERS dialog; the mouse's selection, drag of a baseline and
// flash. The shell's key, mouse and Return handlers call in here.
#pragma once

#include "analysis/buffers.h"
#include "data/outcome.h"
#include "platform/dc.h"
#include "platform/window_handle.h"

struct view_context;

// ---- The mode -----------------------------------------------------------------------------------
// The typed command BU: the mode on with its menu and title, the tool bar hidden.
outcome enter_BU(HWND window);
// Return: the mode off, the tool bar and the main menu back, redraw.
void exit_BU(HWND window);

// ---- Keys -------------------------------------------------------------------------------------------
// A: a buffer from the current spectrum appended; refused without a spectrum, failed when the zoom
// region is empty or memory is short.
outcome add_spectrum_as_buffer(HWND window);
// E and a right click on a baseline: the BUFFERS dialog for the current buffer. OK marks the
// data modified; Cancel puts back what was changed; "GUI Color Editing" chooses the colour and
// opens the dialog again.
outcome edit_current_buffer(HWND window);
// BU menu item 1190: buffers drawn outside BU too, or not; the item's mark follows.
void toggle_buffers_outside_BU();

// ---- Drawing ------------------------------------------------------------------------------------
// Every buffer, numbered 1, 2, ... in list order, on a drawing area of width x height.
void draw_buffers(const view_context& view, DC& dc, int width, int height);
// One buffer with its label (`number` 0: the flash's drawing).
void draw_buffer(const view_context& view, DC& dc, Buffer& buffer, int number);

// ---- Mouse ------------------------------------------------------------------------------------------
// The buffer whose baseline lies within 5 pixels of y becomes current (the last in list order
// when several do): 1, or 0 when none does. x is not used.
int select_buffer_at_cursor(int x, int y);
// The drag mark (two inverted rows across the buffer's width) at y; nothing without a current
// buffer.
void draw_buffer_drag_line(HWND window, int y);
// The mark inverted again where it was; no drag afterwards.
void erase_buffer_drag_line(HWND window);
int is_buffer_dragging();
// Left button up: the current buffer's baseline moved to the mark's height.
void drop_current_buffer();
// The current buffer drawn twice in NOT-XOR, 100 ms apart.
void flash_current_buffer(HWND window);

// Mode off, no drag (program start, test fixtures).
void reset_buffer_display_state();
