// Finding the menus and the accelerators by number or name.
#include <strings.h>

#include <iterator>

#include "resources/menu_table.h"

namespace {

// Copying the display (as the key Ctrl+C does), and the metafile copies to the clipboard and to files.
const accelerator ACCELERATORS[] = {
    {'C', KEYSTATE_CONTROL, IDM_COPY_BITMAP},
    {VKEY_INSERT, KEYSTATE_CONTROL, IDM_COPY_BITMAP},
    {'C', KEYSTATE_CONTROL | KEYSTATE_ALT, IDM_WMF_TO_FILE},
    {'C', KEYSTATE_ALT | KEYSTATE_SHIFT, IDM_WMF_TO_CLIPBOARD},
    {'E', KEYSTATE_CONTROL | KEYSTATE_ALT, IDM_EMF_TO_FILE},
    {'E', KEYSTATE_ALT | KEYSTATE_SHIFT, IDM_EMF_TO_CLIPBOARD},
    {'L', KEYSTATE_CONTROL | KEYSTATE_ALT, IDM_PLACEABLE_WMF_TO_FILE},
    {'P', KEYSTATE_CONTROL | KEYSTATE_ALT, IDM_PRINTER_EMF_TO_FILE},
    {'P', KEYSTATE_ALT | KEYSTATE_SHIFT, IDM_PRINTER_EMF_TO_CLIPBOARD},
};
// The count is taken from the array, so a new accelerator row needs no other change here.
const accelerator_table ACCELERATOR_TABLE{ACCELERATORS, static_cast<int>(std::size(ACCELERATORS))};

}  // namespace

// Only the main menu can be found by number. Sub-routine menus have the id 0, which names none of
// them, so asking for 0 gives null.
const menu_resource* find_menu_resource(int id) {
    return id == MAIN_MENU_ID ? &MAIN_MENU_RESOURCE_ENTRY : nullptr;
}

// The main menu is tried first and then the sub-routine table in order, so the first match wins if
// a name occurs twice. The result points into the static tables and must not be freed.
const menu_resource* find_menu_resource(const char* name) {
    // strcasecmp must not be given a null pointer.
    if (!name) return nullptr;
    if (strcasecmp(name, MAIN_MENU_RESOURCE_ENTRY.name) == 0) return &MAIN_MENU_RESOURCE_ENTRY;
    for (int i = 0; i < SUBROUTINE_MENU_RESOURCE_COUNT; ++i)
        if (strcasecmp(name, SUBROUTINE_MENU_RESOURCES[i].name) == 0) return &SUBROUTINE_MENU_RESOURCES[i];
    return nullptr;
}

// The vector belongs to the caller, but its SUBROUTINE_MENU_RESOURCE_COUNT + 1 pointers refer to
// the static tables.
std::vector<const menu_resource*> all_menu_resources() {
    std::vector<const menu_resource*> all{&MAIN_MENU_RESOURCE_ENTRY};
    for (int i = 0; i < SUBROUTINE_MENU_RESOURCE_COUNT; ++i) all.push_back(&SUBROUTINE_MENU_RESOURCES[i]);
    return all;
}

const accelerator_table* find_accelerator_resource(int id) {
    return id == ACCELERATOR_TABLE_ID ? &ACCELERATOR_TABLE : nullptr;
}
