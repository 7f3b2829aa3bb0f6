// The program's menus, keyboard accelerators and menu help texts as data. The main window's menu
// bar is the menu 1268; every sub-routine puts its own menu (found by name) in its place while it
// runs. Choosing an item sends its id to the main window (shell/menu_commands.h says what each id
// does); highlighting one shows its help text in the status bar.
#pragma once

#include <vector>

#include "platform/keys.h"
#include "platform/menu.h"
#include "resources/menu_ids.h"

constexpr int MAIN_MENU_ID = 1268;
constexpr int ACCELERATOR_TABLE_ID = 1266;

struct menu_resource {
    const char* name;  // "Main", "AS_MENU", ...
    int id;            // MAIN_MENU_ID for the main menu, 0 for a sub-routine's menu
    const menu_entry* entries;
    int count;
};

// The menu with this number, or null.
const menu_resource* find_menu_resource(int id);
// The menu with this name in any letter case ("DP_Menu" finds "DP_MENU"), or null.
const menu_resource* find_menu_resource(const char* name);
// Every menu: the main menu first, then the sub-routines' menus.
std::vector<const menu_resource*> all_menu_resources();

// The keyboard accelerators with this number, or null.
const accelerator_table* find_accelerator_resource(int id);

// The one-line help of a menu item, shown in the status bar while the item is highlighted; empty
// for an item without one (pop-ups, sub-routine items, ids of no item).
const char* menu_help_text(int id);
