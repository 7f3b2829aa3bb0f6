// The main window procedure: every message of the one main window comes here and is routed to its
// handler; the function and cursor keys, closing and destruction are handled here.
#pragma once

#include <cstdint>

#include "platform/messages.h"
#include "platform/window_handle.h"

// Returns 0 for every message it handles, except MSG_CHAR (the key handler's result).
msg_result main_wnd_proc(HWND window, unsigned message, msg_wparam wparam, msg_lparam lparam);

// The idle step after every message: one character of a running link, else one line of a
// running macro. Each returns at once while another message waits.
void idle_step(HWND window);

// Configuration key Exit_Windows: log the user off when the program ends (recorded only here).
extern int16_t exit_windows;
void set_exit_windows(int flag);

// Key down: lock keys, page, arrow and function keys.
void WM_KeyDown(HWND window, unsigned vkey);
// Close asked: with unsaved changes the save question decides; only No (or no changes) ends.
void WM_Close(HWND window);
// Destruction: the release list of every subsystem, then the end of the message loop.
void WM_Destroy(HWND window);
