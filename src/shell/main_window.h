// The main window procedure: every message of the one main window comes here and is routed to its
// handler; the function and cursor keys, closing and destruction are handled here.
#pragma once

#include <cstdint>

#include "platform/messages.h"
#include "platform/window_handle.h"
#include "shell/state.h"

// Returns 0 for every message it handles, except MSG_CHAR (the key handler's result).
msg_result main_wnd_proc(HWND window, unsigned message, msg_wparam wparam, msg_lparam lparam);

// The idle step after every message: one character of a running link, else one line of a
// running macro. Each returns at once while another message waits.
// In a batch run it also ends the program once the macro has ended and nothing else waits.
void idle_step(HWND window);
// A headless start is a batch run: when its macro ends (or failed to start) the window is
// destroyed without the save question and the loop ends with BATCH_EXIT_DONE after a macro that
// ran to its end, BATCH_EXIT_FAILED after one that stopped (a macro error, a failed command) and
// BATCH_EXIT_USAGE when no macro could be started. XX ends the run with BATCH_EXIT_DONE.
constexpr int BATCH_EXIT_DONE = 0;
constexpr int BATCH_EXIT_FAILED = 1;
constexpr int BATCH_EXIT_USAGE = 2;
void start_batch_run(HWND window);
void end_batch_run(HWND window);

// Configuration key Exit_Windows: log the user off when the program ends (recorded only here).
// exit_windows: shell state (shell/state.h).
void set_exit_windows(int flag);

// Key down: lock keys, page, arrow and function keys.
void WM_KeyDown(HWND window, unsigned vkey);
// Close asked: with unsaved changes the save question decides. No (or no changes) ends; Yes saves
// and then closes once the save has run and left nothing unsaved. When the save fails or the
// answer keeps the window, it stays open for a user; a batch run (macro or link running, the
// headless box unanswered by a script) reports on stderr and ends with exit code 1 instead.
void WM_Close(HWND window);
// The close posted again behind the save of the answer Yes.
void close_after_save(HWND window);
// Destruction: the release list of every subsystem, then the end of the message loop.
void WM_Destroy(HWND window);
