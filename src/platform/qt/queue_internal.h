// The queue as the rest of the Qt half sees it.
#pragma once

#include <deque>

#include "platform/messages.h"

struct platform_window;

// Appends (or, for a mouse move or size that waits at the end, replaces) a message.
void queue_post(const queued_message& message);
// Drops every queued message of a window that goes away.
void queue_forget_window(HWND window);
std::deque<queued_message>& queue_messages();
// Empties the queue and forgets the quit request and the idle hook (driver reset).
void queue_reset();

// True while a message is being dispatched (its key state is then the one that counts).
bool dispatching_now();
// Posts a message that comes from the user (a Qt event) with the keyboard state of that event.
bool post_input(HWND window, unsigned id, msg_wparam wparam, msg_lparam lparam, unsigned key_state,
                int character = 0);

// A message sent to a control (status bar, tool bar, scroll bar).
msg_result control_message(platform_window& control, unsigned message, msg_wparam wparam, msg_lparam lparam);
