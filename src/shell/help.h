// Small services of the shell: on-line help (the help file, or the HTML help file beside it), the
// About box, the window-size dialog of the WS command, the four vertical-scale steps of the page
// and arrow keys, and the peak-picking option DO_PP_WITH_M.
#pragma once

#include <cstdint>

#include "platform/window_handle.h"
#include "shell/state.h"

// ---- Help -------------------------------------------------------------------------------------------
// HTML help instead of the help file; 0 at start. set_html_help (configuration HTMLHELP) takes the
// flag only on a system whose code (get_os_version) is above 1 and returns that code.
// use_html_help: shell state (shell/state.h).
int set_html_help(int flag);
int16_t get_html_help();
// The command HS: HTML help off while it is on, else on (where the system has it). Returns 1.
int switch_html_help(HWND window, const char* word, int argument);

// What a help request asks of the help file (platform show_help_file's topic): the contents, a
// keyword, the index; or of the HTML help file, a context number ("context 4") or its start page.
inline constexpr const char* HELP_INDEX_TOPIC = "(index)";
inline constexpr const char* HTML_HELP_FILE = "kavohtml.chm";

// F1, "&Help on KAVO" and the last tool-bar button.
void help_contents(HWND window);
// Shift+F1 and the sub-routines' Help items (context 0: the active sub-routine's topic), and
// "&Data File Format" (context 3) with HTML help.
void help_on_subroutine(HWND window, int context);
// The help file at a keyword.
void help_on_key(HWND window, const char* key);
// The HTML help file at a context, or at its start page for context 0.
void show_html_help(HWND window, int context);

// ---- About box ----------------------------------------------------------------------------------
// The modal "AboutBox" with the system line in field 709 and the build line in field 619.
void show_about_box(HWND window);

// ---- Window size (WS) ---------------------------------------------------------------------------
// The size last asked in the WINDOW_SIZE dialog (0 at start: the drawing size is offered).
// window_size_x, window_size_y: shell state (shell/state.h).
// Runs the dialog; on OK the window goes to (1, 1) with the asked size plus 1 each way and is
// shown. 1 on OK, 0 on Cancel.
int do_window_size(HWND window);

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
