// The shell's state as a whole: the shell's globals that other files read or write, and the reset
// that puts the command line, macros, links, mouse drags, scroll positions and the shell's settings
// back to the values the program starts with, which lets test programs run their cases in any
// order. Windows the shell made stay; their handles are cleared where the window is gone with the
// test that made it.
#pragma once

#include <cstdint>

#include "data/cdff_header.h"  // PATH_SIZE
#include "platform/menu.h"
#include "platform/window_handle.h"

// ---- Globals the reset puts back -----------------------------------------------------------------

// The configuration (config.h): the full path of the configuration file (a reader that finds
// nothing there replaces it with the KAVO.INI of the parent folder, and the replaced path stays
// for later reads), and the window placement in pixels, -1 until configured.
extern char ini_path[PATH_SIZE];
extern int X0_START, Y0_START, XW_START, YW_START;
// Configuration key Exit_Windows: log the user off when the program ends (recorded only here).
extern int16_t exit_windows;

// Help and the settings the help menu holds (help.h, startup.h).
extern char help_file[PATH_SIZE];  // the manual's start page, root_path + "manual/index.html"
extern int16_t helper_windows;     // main-menu item 961, 1 at start
// HTML help instead of the help file; 0 at start.
extern int16_t use_html_help;
// Peak picking with MH.
extern int do_pp_with_m;
// The size last asked in the WINDOW_SIZE dialog (0 at start: the drawing size is offered).
extern int window_size_x, window_size_y;

// The tool bar (toolbar.h).
extern int16_t toolbar_shown;   // shown now (1 at start)
extern int16_t toolbar_wanted;  // the user's setting, brought back after a sub-routine (1 at start)

// The scroll bars (scroll.h).
extern int vscroll_pos, vscroll_min, vscroll_max;
extern int hscroll_pos, hscroll_min, hscroll_max;
extern int last_hscroll_pos;  // the horizontal position set by the last resize
// Configuration HORIZONTAL_SCROLL_BARS: the horizontal bar's range is 0 to 100, else 0 to 0.
extern int horizontal_scroll_bars;

// The command line (key_dispatch.h): the last finished line (a command with any reply), shown
// above the current one; 0 while nothing of the current line has been typed, else its first
// character (sign-extended); 1 while a zoom box is being dragged with the mouse.
constexpr int PREVIOUS_LINE_SIZE = 256;
extern char previous_line[PREVIOUS_LINE_SIZE];
extern int16_t first_key_latch;
extern int zoom_dragging;
// A double click asked for the zoom operation at the next release of the left button (mouse.h).
extern int dblclick_zoom_pending;

// The text of the last value a query command reported; the macro statement IF compares with it
// (nucleus.h).
constexpr int QUERY_VALUE_SIZE = 128;
extern char last_query_value[QUERY_VALUE_SIZE];

// Macros (macros.h, macro_statements.h). Slot 0 is the start-up macro (AutoExecMacro), slots
// 1..12 the macros of Ctrl+F1..Ctrl+F12; the macro file to load next; the milliseconds DO SLEEP
// waits, set by SET SLEEPTIME and by DO ZZWAIT (which shrinks it as it waits). The macro file's
// name is kept aside until read (data/path_util.h): it is written with defer_path and read with
// path_value, so a batch run writes none of its page.
constexpr int MACRO_SLOT_COUNT = 13;
extern char macro_slots[MACRO_SLOT_COUNT][PATH_SIZE];
extern char macro_file_name[PATH_SIZE];
extern int sleep_time;

// Links (links.h, link_dialogs.h). The stored link strings, entries 0..9 for LINK0..LINK9, each
// kept to LINK_STRING_SIZE - 1 characters.
constexpr int LINK_COUNT = 10;
constexpr int LINK_STRING_SIZE = 84;
extern char link_strings[LINK_COUNT][LINK_STRING_SIZE];
// Set by DO ZZWAIT: the display is redrawn after each command although a macro runs. Cleared when
// a macro starts or ends.
extern int redraw_in_macro;
// The link chosen with the Execute buttons: 0-9, or -1 for none. Reset at every opening of LinkBox
// and by Cancel.
extern int16_t link_to_run;

// The factor typed in "AC_Box" and how CX reads each word (contour_scale_convert.h).
extern float AC_factor_box;
extern int16_t CX_mode;

// Every global above, for the test that holds the reset to them: X(name) once each.
// clang-format off
#define KAVO_SHELL_RESET_GLOBALS(X)                                                                 \
    X(ini_path) X(X0_START) X(Y0_START) X(XW_START) X(YW_START) X(exit_windows) X(help_file)        \
    X(helper_windows) X(use_html_help) X(do_pp_with_m) X(window_size_x) X(window_size_y)            \
    X(toolbar_shown) X(toolbar_wanted) X(vscroll_pos) X(vscroll_min) X(vscroll_max) X(hscroll_pos)  \
    X(hscroll_min) X(hscroll_max) X(last_hscroll_pos) X(horizontal_scroll_bars) X(previous_line)    \
    X(first_key_latch) X(zoom_dragging) X(dblclick_zoom_pending) X(last_query_value) X(macro_slots) \
    X(macro_file_name) X(sleep_time) X(link_strings) X(redraw_in_macro) X(link_to_run)              \
    X(AC_factor_box) X(CX_mode)
// clang-format on

// ---- Windows and menus made at start-up (the reset leaves them) ---------------------------------

extern HWND hWndMain;
extern HWND hWndStatus;  // the status bar, child id STATUS_BAR_ID
extern HWND hWndTB;      // the tool bar, null while there is none
// The log's list box while it is open, else null.
extern HWND notify_log_window;
extern int16_t os_version_code;  // get_os_version's code
extern HMENU hMainMenu;
extern HMENU hMenu_AS, hMenu_Note, hMenu_Insert, hMenu_Mole, hMenu_DP, hMenu_FB, hMenu_LF, hMenu_VW, hMenu_NS,
    hMenu_DR, hMenu_ID, hMenu_ZO, hMenu_MO, hMenu_SP, hMenu_RE, hMenu_MT, hMenu_BU, hMenu_IP, hMenu_QEL,
    hMenu_PPMLines;

// The shell's globals at their start values.
void reset_shell_state();

// The parts whose state is private to their own file.
void reset_key_dispatch_state();  // key_dispatch.cpp: the previous line and the two-letter mode
void reset_macro_state();         // macros.cpp: the slots, the open macro file and its loop
void reset_link_state();          // links.cpp
void reset_mouse_state();         // mouse.cpp: the drags under way
void reset_main_window_state();   // main_window.cpp: the batch run and the exit code
