// The log of control notifications: a list box over the main window's client area that shows the
// name of every notification the main window receives while it is open. Nothing in the program
// opens it; it is a tool for following what the controls report.
#pragma once

#include "platform/messages.h"
#include "platform/window_handle.h"
#include "shell/state.h"

// The log's list box while it is open, else null.
// notify_log_window: shell state (shell/state.h).

// Sets `out` (at least 32 characters) to the name of a notification code and returns 1, or sets
// it to "** Unknown **" and returns 0.
int notify_code_name(int code, char* out);
// Opens the log over the client area, or closes it when it is open (then returns null).
HWND create_notify_log(HWND window);
// Adds a line to the open log and scrolls it to the top.
void notify_log_add(const char* text);
// Adds the name of the notification's code to the open log.
void log_notify(msg_wparam wparam, const notify_header* header);
void notify_log_clear();
