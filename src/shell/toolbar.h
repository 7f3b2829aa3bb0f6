// The tool bar along the top of the main window: twelve buttons for frequent operations, each
// sending the command id of its menu item, with tooltips. Shown or hidden by the configuration
// key TOOLBAR, by Ctrl+T, and around the sub-routines that need the whole window. While it is
// shown, toolbar_height (data/window_state.h) is its height plus 1.
#pragma once

#include <cstdint>

#include "platform/messages.h"
#include "platform/window_handle.h"
#include "shell/state.h"

constexpr int TOOLBAR_ID = 1269;

// The tool bar (hWndTB) and whether it is shown and wanted (toolbar_shown, toolbar_wanted) are
// shell state (shell/state.h).

// Makes the bar with its sixteen buttons (twelve and four separators); null on failure.
HWND make_toolbar_window(HWND window);
// Destroys a bar first, then makes one; toolbar_height follows. The bar, or null on failure.
HWND create_toolbar(HWND window);
// Destroys the bar ("Could not Destroy hWndTB" and 1 when it cannot be); toolbar_height 0; 0.
int destroy_toolbar();
// Around the sub-routines that need the whole window: hide on entry, the user's setting on leaving
// (also when Ctrl+T showed the bar meanwhile).
void hide_toolbar();
void restore_toolbar(HWND window);
// Ctrl+T: shows or hides the bar without changing the user's setting, then asks for a redraw.
void toggle_toolbar(HWND window);
// The user's setting (configuration TOOLBAR): shown and wanted := flag; returns it.
int16_t set_toolbar(int16_t flag);
int16_t get_toolbar_shown();

// The tooltip of the n-th button (0-based, separators not counted); empty outside 0..11.
const char* toolbar_tip_text(int n);
// Fills a tooltip's request for text from its command id; "Invalid Button Index" for an id that is
// not a button's.
void toolbar_button_text(tooltip_request* request);
// The tool bar's own notifications: 1 for the queries whether a button may be inserted or
// deleted, 0 for the rest.
msg_result toolbar_notify(HWND window, msg_wparam id, const notify_header* notification);
