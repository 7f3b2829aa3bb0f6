// A list box: lines of text in a child window that scrolls, such as the program's log of control
// notifications.
#pragma once

#include <string>
#include <vector>

#include "platform/window_handle.h"

// A list box with a vertical scroll bar over the rectangle of the parent's client area; null when
// the parent does not exist. destroy_window removes it.
HWND create_list_box(HWND parent, int id, int x, int y, int width, int height);
// Adds a line at the end; its index, or -1 when `box` is not a list box.
int list_box_add(HWND box, const char* text);
// Scrolls so that line `index` is the top line.
void list_box_set_top(HWND box, int index);
int list_box_top(HWND box);
void list_box_reset(HWND box);
std::vector<std::string> list_box_lines(HWND box);
