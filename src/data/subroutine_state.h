// The state of the sub-routines (modes with their own menu, title and single keys) that every
// subsystem reads, and the few shell services by which a mode enters and leaves. The state lives
// in the data layer (its globals in data/state.h) so that core code can read and set it; the
// services forward to the actions the shell installs (data/shell_hooks.h), core tests install
// recording ones.
#pragma once

#include <cstdint>

#include "data/state.h"
#include "platform/window_handle.h"

// Whether the integrals are drawn over the trace (a file's INTEGRALS section and the ID keys set it).
int get_show_integrals();
// Also checks or unchecks the main menu's "Show Integrals" item through the mark the shell installs.
void set_show_integrals(int on);
void install_show_integrals_mark(void (*mark)(int on));

int16_t get_expert_mode();

// Sub-routine nesting depth: n = 1 counts an entry, n = -1 a leaving (never below 0); any other n
// only reads it. Returns the depth.
int subroutine_depth(int n);

// subroutine_title := title (cut to fit) and shown in status part 1.
void show_subroutine_title(const char* title);
// The base level's title back into subroutine_title and status part 1 (leaving a mode).
void show_base_title();

// ---- Shell services (data/shell_hooks.h) ------------------------------------------------------------
// The menus a mode puts on the main window (loaded at start-up).
enum mode_menu {
    MODE_MENU_MAIN,
    MODE_MENU_AS,
    MODE_MENU_NOTE,
    MODE_MENU_INSERT,
    MODE_MENU_MOLE,
    MODE_MENU_DP,
    MODE_MENU_FB,
    MODE_MENU_LF,
    MODE_MENU_VW,
    MODE_MENU_NS,
    MODE_MENU_DR,
    MODE_MENU_ID,
    MODE_MENU_ZO,
    MODE_MENU_MO,
    MODE_MENU_SP,
    MODE_MENU_RE,
    MODE_MENU_MT,
    MODE_MENU_BU,
    MODE_MENU_IP,
    MODE_MENU_SHIM_SIM,
    MODE_MENU_PPM_LINES,
};
// Puts the menu on the window; 1, or 0 when it is missing or cannot be set.
int set_mode_menu(HWND window, mode_menu menu);
// The 2D display's menu while that display is on, else the main menu; 1, or 0 when it fails.
int restore_main_menu(HWND window);
// Leaves every sub-routine that can be left (shim simulator, BU, FB, the 2D display, NS, notes,
// inserts, molecule, MO, RE, PPM lines, LOOK and WindowView stay).
void exit_all_subroutines(HWND window);
