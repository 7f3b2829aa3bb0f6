// Short spellings of menu_entry rows, so the tables read like the menus they describe.
#pragma once

#include "platform/menu.h"
#include "resources/menus.h"

namespace menu_rows {

constexpr menu_entry popup(menu_text title) {
    return {MENU_POPUP, 0, title, 0};
}
constexpr menu_entry end_popup() {
    return {MENU_END, 0, {}, 0};
}
constexpr menu_entry item(int id, menu_text text) {
    return {MENU_ITEM, id, text, 0};
}
constexpr menu_entry separator() {
    return {MENU_SEPARATOR, 0, {}, 0};
}

}  // namespace menu_rows

// The tables of menus_main.cpp and menus_subroutines.cpp.
extern const menu_resource MAIN_MENU_RESOURCE_ENTRY;
extern const menu_resource SUBROUTINE_MENU_RESOURCES[];
extern const int SUBROUTINE_MENU_RESOURCE_COUNT;
