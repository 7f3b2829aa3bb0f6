// Menus as data. A menu is built from a table (src/resources/ holds the program's tables), set on
// the window, swapped for another without being destroyed, and destroyed only on request.
// Choosing an item posts MSG_COMMAND with its id; highlighting one posts MSG_MENU_SELECT.
// Item texts keep "&" mnemonics ("&&" is a literal "&"); text after a tab is a key hint shown at
// the right and binds nothing (accelerators are the only key bindings, keys.h).
#pragma once

#include <string>

#include "platform/table_text.h"
#include "platform/window_handle.h"

struct platform_menu;
using HMENU = platform_menu*;

enum menu_entry_kind {
    MENU_ITEM,       // id and text
    MENU_SEPARATOR,  // neither
    MENU_POPUP,      // text; the entries up to the matching MENU_END are its items
    MENU_END,        // closes the innermost open popup
};

// Item states (entry flags and check_menu_item / enable_menu_item read-backs).
enum : unsigned { MENU_CHECKED = 0x1, MENU_DISABLED = 0x2 };

// The text is held in the row, so that a menu's table is read-only data the loader never touches.
using menu_text = table_text<64>;
struct menu_entry {
    menu_entry_kind kind;
    int id;
    menu_text text;
    unsigned flags;
};

// Builds a menu bar from a table of `count` entries; `name` names it in read-backs. The top level
// holds popups only. Null when the table does not balance its popups or has items at the top.
HMENU load_menu(const char* name, const menu_entry* table, int count);
// Frees the menu and its popups, taking it off a window's bar first; false when it does not exist.
bool destroy_menu(HMENU menu);
bool is_menu(HMENU menu);

// Puts `menu` on the window's bar in place of the menu there (which stays alive); false when
// either does not exist. Null removes every menu from the bar.
bool set_menu(HWND window, HMENU menu);
HMENU get_menu(HWND window);
std::string menu_name(HMENU menu);

// Check state of every item with `id` (searched through the popups). Returns the previous state of
// the first such item (MENU_CHECKED or 0), or -1 when the menu holds no such item.
int check_menu_item(HMENU menu, int id, bool checked);
int enable_menu_item(HMENU menu, int id, bool enabled);
// Flags of the first item with `id`, or -1 when there is none.
int menu_item_state(HMENU menu, int id);
std::string menu_item_text(HMENU menu, int id);

// Acts as if the user chose the item: posts MSG_COMMAND for it to the window whose bar holds the
// menu. False when the window's current menu has no enabled item with `id`.
bool choose_menu_item(HWND window, int id);
// Acts as if the user highlighted the item (id 0: closed the menu): posts MSG_MENU_SELECT.
bool highlight_menu_item(HWND window, int id);
