// What core code asks of the program's shell: ending the running link, leaving the sub-routines,
// putting up a mode's menu. The shell installs its actions at start (test fixtures install
// recording ones); the free functions below forward to them. Until something is installed they
// do what a program without a shell can honestly do: the link state is cleared, there is no
// sub-routine to leave and no menu to put up (0), and a dialog says it is not available (0).
#pragma once

#include "data/subroutine_state.h"
#include "platform/window_handle.h"

struct shell_hooks {
    void (*end_link)(HWND window) = nullptr;
    void (*exit_all_subroutines)(HWND window) = nullptr;
    int (*set_mode_menu)(HWND window, mode_menu menu) = nullptr;
    int (*restore_main_menu)(HWND window) = nullptr;
    // The processing parameter dialog opened at the total-phase fields (TP without a value).
    int (*open_phase_dialog)(HWND window) = nullptr;
    // The tool bar around the sub-routines that need the whole window.
    void (*hide_toolbar)() = nullptr;
    void (*restore_toolbar)(HWND window) = nullptr;
    // A line for the record of a headless macro run (stderr, after the macro's file and line).
    void (*note_in_batch)(const char* text) = nullptr;
};

// Tells a headless macro run's record what a command did that nobody sees (a reply, a choice
// the command made alone). Nothing without a shell or outside such a run.
void note_in_batch(const char* text);

// TP without a value: the shell's processing dialog at the total-phase fields; 1 when it was
// shown; 0 without a shell.
int open_phase_dialog(HWND window);

// The tool bar off while a sub-routine that needs the whole window is on, and the user's setting
// back when it ends. Nothing without a shell (no tool bar).
void hide_toolbar_for_subroutine();
void restore_toolbar_after_subroutine(HWND window);

// Makes `hooks` (copied) the actions of every later call; empty hooks put the defaults back.
void install_shell_hooks(const shell_hooks& hooks);
