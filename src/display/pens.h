// The named pens every line of the display is drawn with, the colours and widths behind them,
// the monochrome and colour-printing switches, the window's background colour, the colour chooser
// and the colour commands. The set is rebuilt whole whenever a colour, a width, the monochrome
// switch or the target (screen or printer) changes.
#pragma once

#include "data/outcome.h"
#include "display/state.h"
#include "platform/dc.h"
#include "platform/window_handle.h"

// The pen set (BlackPen, RealPen, ..., ZoomBrush) is declared with the display's state
// (display/state.h); null before the first create_pens and after delete_pens.

// Builds the set in colour (colour non-zero and not monochrome) or all black, with the printer
// widths while printing; the main window's background follows.
void create_pens(int colour);
void delete_pens();

void set_axis_width_screen(int width);
int get_axis_width_screen();
void set_axis_width_print(int width);
int get_axis_width_print();
void set_pen_width_screen(int width);
int get_pen_width_screen();
void set_pen_width_print(int width);
int get_pen_width_print();
// The widths of the current target.
int get_pen_width();
int get_axis_width();

int is_print_color();
void set_print_color(int flag);
int is_display_mono();
void set_display_mono(int flag);

// Black (white for the background) while the display is monochrome.
COLORREF get_real_color();
COLORREF get_imag_color();
COLORREF get_axis_color();
COLORREF get_integral_color();
COLORREF get_background_color();

// Each stores its colour and makes its pen again in the screen width.
void set_real_color(COLORREF colour);
void set_imag_color(COLORREF colour);
void set_integral_color(COLORREF colour);
void set_axis_color(COLORREF colour);
void set_background_color(HWND window, COLORREF colour);

// Colours from a text of three numbers red, green, blue separated by blanks or underscores; each
// number gives its low eight bits. False (and *colour untouched) when a number is missing.
bool parse_rgb_text(const char* text, COLORREF* colour);
void set_real_color_text(const char* text);
void set_imag_color_text(const char* text);
void set_integral_color_text(const char* text);
void set_axis_color_text(const char* text);
void set_background_color_text(HWND window, const char* text);

// One component (0 red, 1 green, 2 blue) of the simulation and line-fit curve colours; the pens
// follow at the next create_pens.
void set_NSCalc_color(int component, int value);
void set_NSDig_color(int component, int value);
void set_LFSum_color(int component, int value);
void set_LFLine_color(int component, int value);
void set_Diff_color(int component, int value);

// The colour chooser starting at `initial`; the initial colour again when cancelled.
COLORREF choose_color(HWND window, COLORREF initial);

// Commands: AxisPen, BW, CD, MP, colors / WC. BW and CD leave the redraw to the command table.
outcome axispen_command(HWND window, const char* word);
outcome bw_command(HWND window, const char* word);
outcome cd_command(HWND window, const char* word);
outcome mp_command(HWND window, const char* word);
outcome colors_command(HWND window, const char* word);
