// The status bar: a child window along the bottom of the client area, split into parts by their
// right edges. It follows the width of its parent; the edges stay as set until set again.
#pragma once

#include <string>
#include <vector>

#include "platform/window_handle.h"

// Text style of a part.
enum : unsigned { STATUS_SUNKEN = 0x0, STATUS_NO_BORDER = 0x1 };

// Creates the bar with one part holding `text`; null on failure.
HWND create_status_bar(HWND parent, int id, const char* text);
// The bar of `parent`, or null when it has none.
HWND get_status_bar(HWND parent);
// Right edges in client pixels, left to right; -1 runs the last part to the right border. At most
// 32 parts; false when `count` is out of range or the bar does not exist. Texts of parts beyond
// the new count are dropped.
bool set_status_parts(HWND status_bar, const int* right_edges, int count);
std::vector<int> get_status_parts(HWND status_bar);
// A leading tab centres the text in its part, two tabs put it at the right.
bool set_status_text(HWND status_bar, int part, const char* text, unsigned style = STATUS_SUNKEN);
std::string get_status_text(HWND status_bar, int part);
unsigned get_status_style(HWND status_bar, int part);
// Average character width of the bar's font in pixels.
int status_bar_char_width(HWND status_bar);
