// Menu items, tool-bar buttons and keyboard accelerators all reach the main window as a command
// id. Most ids stand for a typed command or a sub-routine's single key: their characters are
// posted to the window as typed keys, so a menu choice takes exactly the road of typing. A few act
// at once: toggles with check marks, printing, metafiles, some dialogs and help.
#pragma once

#include "platform/keys.h"
#include "platform/menu.h"
#include "platform/messages.h"
#include "platform/window_handle.h"

// How a command id acts.
enum menu_action_kind {
    MENU_TYPES,        // posts the characters, then Enter when commands wait for Enter
    MENU_KEYS,         // posts the characters only
    MENU_KEYS_REDRAW,  // posts the characters, then asks for a redraw
    MENU_SENDS,        // hands the characters to the key handler before the item returns
};
// The characters are held in place: the table holds no pointer the loader would write at start.
struct menu_keys_row {
    int id;
    menu_action_kind kind;
    char chars[8];
};
// The rows of the ids that post or send characters (menu_commands_table.cpp), in rising id order;
// null when the id is not among them.
const menu_keys_row* find_menu_keys_row(int id);

// The handler of MSG_COMMAND: the id is the low word of wparam. Ids without an action go to
// def_window_proc. Returns 0.
msg_result WM_Command(HWND window, unsigned message, msg_wparam wparam, msg_lparam lparam);
// True when the id has an action (a row above or an action of its own).
bool has_menu_action(int id);

// Posts Enter (13) when two-letter mode is off; in two-letter mode the second letter has already
// run the command.
void post_enter(HWND window);

// The menus and accelerators of src/resources, made ready for the window; null when missing.
HMENU load_menu_resource(int id);
HMENU load_menu_resource(const char* name);
const accelerator_table* load_accelerator_resource(int id);
// Tests take a numbered resource away (withheld true) to see start-up cope without it.
void withhold_resource(int id, bool withheld);

// The one message of the items that start a second sub-routine while one is active.
inline constexpr const char* SUBROUTINE_ACTIVE_TEXT = "A Sub-Routine is active.\nExit first.";
