// The program's start-up values: set while the main window is being created, before the
// configuration file is read (which may change many of them), and again after "-i" names another
// configuration file.
#pragma once

#include "platform/window_handle.h"

// Gives every subsystem's state its start-up value, reads the configuration file and applies the
// background colour to the window. The device size is the screen's resolution in pixels.
void set_defaults(HWND main_window, int device_width, int device_height);
