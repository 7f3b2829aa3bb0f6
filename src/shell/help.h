// Small services of the shell: on-line help (the help file, or the HTML help file beside it), the
// About box, the window-size dialog of the WS command, the four vertical-scale steps of the page
// and arrow keys, and the peak-picking option DO_PP_WITH_M.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/outcome.h"
#include "platform/window_handle.h"
#include "shell/state.h"

// ---- Help -------------------------------------------------------------------------------------------
// HTML help instead of the help file; 0 at start. set_html_help (configuration HTMLHELP) takes the
// flag only on a system whose code (get_os_version) is above 1 and returns that code.
// use_html_help: shell state (shell/state.h).
int set_html_help(int flag);
int16_t get_html_help();
// The command HS: HTML help off while it is on, else on (where the system has it).
outcome switch_html_help(HWND window, const char* word, int argument);

// The manual: HTML pages in the folder "manual" of the program folder, opened in the user's browser.
// help_file is its start page; every other page lies beside it. Both roads of help reach it: the
// HTML help road by context number, the help-file road by keyword, each topic being one page.
inline constexpr const char* MANUAL_FOLDER = "manual/";
inline constexpr const char* MANUAL_START_PAGE = "index.html";
// The help file's index: the command reference, every word, key and setting.
inline constexpr const char* MANUAL_INDEX_PAGE = "commands.html";
// What help says when the page is not there (the full path in %s).
inline constexpr const char* MANUAL_MISSING_TEXT =
    "Cannot find the help page %s.\nThe manual is installed in the folder manual beside the program.";
// What help says when the page is there but no program can open it (the full path in %s).
inline constexpr const char* NO_HELP_OPENER_TEXT =
    "There is no program to open the page %s.\nName your browser with the Browser key of KAVO.INI.";
// Contexts of the pages that no sub-routine test gives: the menu items "&Data File Format" and
// "&Technical Support", and the phase sub-routines PH and PE (which Shift+F1 opens).
inline constexpr int DATA_FILE_FORMAT_HELP_CONTEXT = 3;
inline constexpr int SUPPORT_HELP_CONTEXT = 13;
inline constexpr int PHASE_HELP_CONTEXT = 17;

// Every page help can open: the start page, the index and the page of each topic.
std::vector<std::string> help_pages();

// F1, "&Help on KAVO" and the last tool-bar button: the manual's start page.
void help_contents(HWND window);
// Shift+F1 and the sub-routines' Help items (context 0: the active sub-routine's page), and
// "&Data File Format" (context 3) with HTML help. With no sub-routine active the help-file road
// opens the index (the command reference), the HTML road the start page.
void help_on_subroutine(HWND window, int context);
// The page of a keyword (the index for a keyword of no page).
void help_on_key(HWND window, const char* key);
// The page of a context, or the start page for context 0.
void show_html_help(HWND window, int context);

// ---- About box ----------------------------------------------------------------------------------
// The modal "AboutBox" with the system line in field 709 and the build line in field 619.
void show_about_box(HWND window);

// ---- Window size (WS) ---------------------------------------------------------------------------
// The size last asked in the WINDOW_SIZE dialog (0 at start: the drawing size is offered).
// window_size_x, window_size_y: shell state (shell/state.h).
// Runs the dialog; on OK the window goes to (1, 1) with the asked size plus 1 each way and is
// shown; cancelled on Cancel.
outcome do_window_size(HWND window);

// ---- Vertical-scale steps ---------------------------------------------------------------------------
// Page Up, Page Down, Up and Down (and ">" / "<"): in the 2D display with the right button held
// the slice trace is redrawn at a scale changed by +5, -5, +1 or -1 hundredths of a doubling; in
// the 2D display otherwise the vertical scroll bar moves and the display is redrawn; elsewhere
// the scroll bar moves.
void scale_step_up(HWND window);
void scale_step_down(HWND window);
void scale_fine_up(HWND window);
void scale_fine_down(HWND window);

// ---- Peak picking with MH ---------------------------------------------------------------------------
// do_pp_with_m: shell state (shell/state.h).
void set_DO_PP_WITH_M(int flag);
int get_DO_PP_WITH_M();
