// The display's side of the core layers' window read-outs (data/window_text.h): the window's
// drawing context, its fonts, its background colour and the paint dispatcher.
#pragma once

// Installs the display's window read-out hooks; the program does at start-up.
void install_display_window_text();
