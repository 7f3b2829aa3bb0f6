// The display's state as a whole: puts what the display keeps between paints back to the values
// the program starts with, which lets test programs run their cases in any order. Pens, fonts and
// the text metrics taken from them are resources made at start-up and stay.
#pragma once

// No zoom box or drag rectangle, the axis settings and labels and the 2D display's settings at
// their defaults, not printing.
void reset_display_state();

// The parts whose state is private to their own file.
void reset_mapping_state();   // mapping.cpp: the zoom box on the screen
void reset_font_colours();    // fonts.cpp: the colours chosen for the named fonts (black)
void reset_pen_settings();    // pens.cpp: the pens' colours and widths on screen and paper
void reset_previous_zoom();   // previous_zoom.cpp
void reset_axis_settings();   // axis_settings.cpp
