// Two-letter mode is the macro's own: a macro that ends (at its end, by XX or on an error) gives
// its caller, or the window, the mode it found. SET TWO_LETTERED_COMMANDS ON or OFF keeps the mode
// it replaces; PREVIOUS takes back the last one the running macro kept (with none left, the mode
// the macro found). The macro runner keeps one frame per macro; the statements reach the kept modes
// here, below both.
#pragma once

#include <cstddef>

// The mode a macro found, and how many modes SET TWO_LETTERED_COMMANDS had kept when it started
// (those are its callers').
struct mode_frame {
    int found = 1;
    size_t kept = 0;
};

// The frame of a macro that starts now: the mode in force and the modes kept so far.
mode_frame start_mode_frame();
// The running macro's frame; set when a macro starts and when its caller runs again.
const mode_frame& running_mode_frame();
void set_running_mode_frame(const mode_frame& frame);
// The mode the frame found comes back, and what was kept since goes.
void give_back_mode(const mode_frame& frame);
// A run that starts afresh finds no kept mode.
void forget_kept_modes();

// SET TWO_LETTERED_COMMANDS ON or OFF keeps the mode it replaces; PREVIOUS takes back the last one
// the running macro kept, or with none left the mode the macro found.
void keep_two_letter_mode(int mode);
int take_kept_two_letter_mode();

// The frame and the kept modes as at start (the macro runner's reset calls it).
void reset_macro_modes();
