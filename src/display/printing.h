// Printing: the flag every painter reads to pick printer fonts, pens and layout, and the drawing
// size of a printed page.
#pragma once

#include "platform/dc.h"

// 1 while a page is drawn for the printer or a metafile is recorded against it; 0 at start.
int is_printing();
void set_printing(int flag);

// SQUARE_2D: 2D displays are printed with a square plot (off at start).
int get_square_2D();
void set_square_2D(int flag);

// The printer's device context when one is held, else null. None is held until the printer
// dialog has returned one.
DC* get_held_printer_dc();

// The drawing width and height of a printed page on dc: the page less four pixels on each side
// and less the page margins, which stay at their start value 0 until page setup is built.
int print_area_width(const DC& dc);
int print_area_height(const DC& dc);
