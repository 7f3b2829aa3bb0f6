// The shell's state as a whole: puts the command line, macros, links, mouse drags, scroll
// positions and the shell's settings back to the values the program starts with, which lets test
// programs run their cases in any order. Windows the shell made stay; their handles are cleared
// where the window is gone with the test that made it.
#pragma once

// The shell's globals at their start values.
void reset_shell_state();

// The parts whose state is private to their own file.
void reset_key_dispatch_state();  // key_dispatch.cpp: the previous line and the two-letter mode
void reset_macro_state();         // macros.cpp: the slots, the open macro file and its loop
void reset_link_state();          // links.cpp
void reset_mouse_state();         // mouse.cpp: the drags under way
void reset_main_window_state();   // main_window.cpp: the batch run and the exit code
