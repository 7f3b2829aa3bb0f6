// The single-key tables of the sub-routines (inside the shell: the key order in
// subroutine_keys.cpp walks them, subroutine_keys_tables.cpp holds the plain ones).
#pragma once

#include <array>
#include <cstddef>
#include <vector>

#include "data/key_outcome.h"
#include "data/numbered_forms.h"
#include "platform/window_handle.h"

// display_layout of the zoom region.
constexpr int DISPLAY_LAYOUT_ZOOM = 3;

enum : unsigned {
    KEY_REDRAW = 1,      // redraw after the action
    KEY_EXACT_CASE = 2,  // a letter matches only in the case given (otherwise either case does)
};

// One key of a mode and its action, which says how it ended: done, or refused or failed with the
// reason it could not act (the key road names the sub-routine and the key).
struct written_key_action {
    int key;
    form_ref<outcome (*)(HWND window)> run;
    unsigned flags;
};
// A key's action as the program keeps it: the action by its number among the actions of
// the tables (subroutine_keys_tables.cpp), so that no table holds a pointer the loader would write.
struct key_action {
    int key;
    unsigned short action;
    unsigned flags;

    outcome run(HWND window) const;
};

// An action that always does its work, as a key action: acts<function>, or acts<+[](HWND) {...}>
// for one written in the table (the + makes the lambda a plain function).
template <void (*act)(HWND)>
outcome acts(HWND window) {
    act(window);
    return outcome::done();
}

// A mode's table and what it does with a key the table does not hold.
struct key_table {
    const key_action* actions;
    std::size_t count;
    key_outcome (*unknown)(HWND window, int key);
};

template <std::size_t N>
constexpr key_table make_key_table(const std::array<key_action, N>& actions,
                                   key_outcome (*unknown)(HWND, int)) {
    return {actions.data(), N, unknown};
}

// The sub-routines in the order their keys are tried, each with its table (null for one whose keys
// are handled in code): the command reference lists them.
struct subroutine_keys_entry {
    const char* name;
    const key_table* table;
};
std::vector<subroutine_keys_entry> subroutine_key_order();

// Runs the table's action for the key, or its rule for unknown keys.
key_outcome run_key_table(HWND window, const key_table& table, int key);

// The rules for keys a table does not hold. Those that keep the key refuse it as none of the mode's.
key_outcome unknown_sub_command(HWND window, int key);  // "Sub-Command not known.", redraw
key_outcome unknown_command(HWND window, int key);      // "Command not known.", redraw
key_outcome unknown_in_SP(HWND window, int key);        // "Not a legal command in the SP ...", redraw
key_outcome unknown_redraws(HWND window, int key);
key_outcome unknown_ignored(HWND window, int key);
// The modes a user types commands over: outside a macro the key goes on to the command line (after
// a beep for the first); a macro line's keys were meant for the mode, which refuses them.
key_outcome unknown_beeps_and_passes(HWND window, int key);
key_outcome unknown_passes(HWND window, int key);
// Keys that go on wherever they come from (the 2D display's keys while a button is held).
key_outcome unknown_always_passes(HWND window, int key);

// True while the keys come from a running macro's line (not from a user typing over a mode).
bool keys_from_macro();

// Lays the display out again for the client size (a size message to the window).
void resize_display(HWND window);

// Moves the clipboard text to the last click and restarts its drag (DR and the read-out cursor C).
void move_clipboard_text(HWND window);

// The plain tables, in the key order.
extern const key_table LOOK_KEYS, SHIM_SIM_KEYS, BU_KEYS, MT_KEYS, SP_KEYS, DR_KEYS, FB_KEYS, RE_KEYS,
    LF_KEYS, NS_KEYS, DP_KEYS, NOTE_KEYS, INSERT_KEYS, MOLECULE_KEYS, AS_KEYS, MO_KEYS;
// The 2D display's PPM-line keys: while the left button is held, and in the PPM-line mode.
extern const key_table PPM_BUTTON_KEYS, PPM_LINE_KEYS;
