/*
 * Lays out the status bar's parts and keeps their texts current. Set-up writes through the bar's
 * handle; later updates from key presses and menu selections go through to_status_bar, which takes
 * only a part and a text. Both paths take the lock keys' parts and texts from one table.
 */
#include "shell/statusbar.h"

#include <algorithm>

#include "data/services.h"
#include "data/subroutine_state.h"
#include "platform/keys.h"
#include "platform/statusbar.h"
#include "platform/window.h"
#include "resources/menus.h"
#include "shell/startup.h"

namespace {

struct lock_key {
    unsigned vkey;
    status_part part;
    const char* text;  // the tab centres it in its part
};
const lock_key LOCK_KEYS[] = {
    {VKEY_CAPS_LOCK, STATUS_CAPS, "\tCaps"},
    {VKEY_NUM_LOCK, STATUS_NUM, "\tNum"},
    {VKEY_SCROLL_LOCK, STATUS_SCROLL, "\tScrl"},
};

// Right edges in average character widths from the right border.
const int PART_EDGES[] = {75, 50, 25, 18, 11, 4};

// Entry i of PART_EDGES is the right edge of part i, so its order must follow status_part. With a
// width of 1000 and characters 8 wide, part 0 ends at 1000 - 75 * 8 = 400 and part 5 at 968. At a
// width of 500 the first edge would be -100 and is held at 0.
void set_part_edges(HWND status_bar) {
    int width = 0;
    get_window_rect(status_bar, nullptr, nullptr, &width, nullptr);
    const int w = status_bar_char_width(status_bar);
    int edges[std::size(PART_EDGES)];
    for (size_t i = 0; i < std::size(PART_EDGES); ++i) edges[i] = std::max(0, width - PART_EDGES[i] * w);
    set_status_parts(status_bar, edges, static_cast<int>(std::size(edges)));
}

// The empty text matters: it wipes the label left from when the lock was on.
void show_lock(const lock_key& key) {
    to_status_bar(key.part, is_key_toggled(key.vkey) ? key.text : "");
}

}  // namespace

// The parts are laid out first, so that the texts of parts 1 to 5 have their place before the
// first resize.
void init_status_bar(HWND status_bar) {
    set_part_edges(status_bar);
    set_status_text(status_bar, STATUS_MESSAGE, "Ready", STATUS_NO_BORDER);
    set_status_text(status_bar, STATUS_TITLE, subroutine_title);
    for (const lock_key& key : LOCK_KEYS)
        if (is_key_toggled(key.vkey)) set_status_text(status_bar, key.part, key.text);
}

void layout_status_bar(HWND main_window, HWND status_bar) {
    set_part_edges(status_bar);
    set_focus(main_window);
}

int update_key_states(unsigned vkey) {
    // Done before the table is searched, so the title is refreshed for every key, not just the
    // locks.
    to_status_bar(STATUS_TITLE, subroutine_title);
    for (const lock_key& key : LOCK_KEYS) {
        if (key.vkey != vkey) continue;
        show_lock(key);
        return 1;
    }
    return 0;
}

void menu_help(HWND, msg_wparam wparam, msg_lparam lparam) {
    // Both conditions must hold for a closed menu; otherwise the low word is looked up as a menu
    // item's number.
    if (param_high_unsigned(wparam) == MENU_SELECT_CLOSED && lparam == 0) {
        to_status_bar(STATUS_MESSAGE, "Ready");
        return;
    }
    to_status_bar(STATUS_MESSAGE, menu_help_text(static_cast<int>(param_low_unsigned(wparam))));
}
