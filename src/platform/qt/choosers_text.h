// The text form of the choosers' answers: what a script queues and what the records show.
#pragma once

#include <string>

#include "platform/choosers.h"

std::string color_text(COLORREF color);
bool parse_color_text(const std::string& text, COLORREF* color);

// "face;size;weight;italic;underline;strike-out;R G B"
std::string font_text(const font_choice& choice);
// Fills the fields the text gives into `choice` (height worked out from the size for the screen).
bool parse_font_text(const std::string& text, font_choice* choice);

// "printer;output file;width mm;height mm;dpi;landscape"; empty fields keep what `choice` holds.
std::string print_text(const printer_choice& choice);
bool parse_print_text(const std::string& text, printer_choice* choice);

// "?error N": the scripted failure of a chooser.
bool parse_error_text(const std::string& text, int* error);

// The character height in screen pixels (negative) of a size in tenths of a point, and back.
int font_height_of_size(int tenths);
int font_size_of_height(int height);
