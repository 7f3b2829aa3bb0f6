// The status bar of the main window: six parts, from left to right the current message (and the
// help of a highlighted menu item), the active sub-routine's title, the arrayed level of the data
// set and the states of the Caps, Num and Scroll locks.
#pragma once

#include "platform/messages.h"
#include "platform/window_handle.h"

enum status_part {
    STATUS_MESSAGE = 0,
    STATUS_TITLE = 1,
    STATUS_ARRAYED_LEVEL = 2,
    STATUS_CAPS = 3,
    STATUS_NUM = 4,
    STATUS_SCROLL = 5,
};

// After the bar is made: "Ready" without a border in part 0, the sub-routine title in part 1 and
// the lock keys' states in parts 3 to 5.
void init_status_bar(HWND status_bar);
// The parts' right edges for the bar's width W and its font's average character width w:
// W - 75w, W - 50w, W - 25w, W - 18w, W - 11w, W - 4w (none left of 0). The focus goes back to the
// main window.
void layout_status_bar(HWND main_window, HWND status_bar);
// First step of the key-down handler: shows the sub-routine title again, and for a lock key its new
// state ("\tCaps", "\tNum", "\tScrl" while on, empty while off). 1 for a lock key, else 0.
int update_key_states(unsigned vkey);
// The menu-select notification: the highlighted item's help text in part 0, or "Ready" when the
// menu was closed.
void menu_help(HWND window, msg_wparam wparam, msg_lparam lparam);
