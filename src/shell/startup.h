// Start-up: the program's entry, the creation of its one main window and the program's folders.
// Everything here runs once, before the message loop starts.
#pragma once

#include <cstdint>
#include <string>

#include "data/cdff_header.h"  // PATH_SIZE
#include "data/tailer.h"       // auto_tailer_read, auto_tailer_overwrite (main-menu items 795, 796)
#include "data/window_state.h"
#include "platform/menu.h"
#include "platform/messages.h"
#include "platform/window_handle.h"
#include "shell/state.h"

// ---- Program paths -------------------------------------------------------------------------------
// The folders (root_path, macro_dir, data_dir, import_dir), temp_file_path and browser_path live
// with the data model (data/path_util.h), which every layer reads; ini_path with the configuration
// reader.
// help_file: shell state (shell/state.h).
// Start-up fills root_path and data_dir; the others keep their start values aside until their first
// use (defer_path, path_now and path_value in data/path_util.h), so a run that never asks for one
// writes none of its page.

// Name of the scratch file in the private temp folder, and of the configuration file.
inline constexpr const char* TEMP_FILE_NAME = "KAVOFILE.TMP";
inline constexpr const char* INI_FILE_NAME = "KAVO.INI";

// ---- Windows, menus and flags ---------------------------------------------------------------------
// The main window, the status bar, the menus (hWndMain, hWndStatus, hMainMenu, hMenu_AS, ...),
// os_version_code and helper_windows are shell state (shell/state.h).

// The status bar's window id (the menus and accelerators are numbered in resources/menus.h).
constexpr int STATUS_BAR_ID = 199;
// Where the main window first appears.
constexpr int MAIN_WINDOW_X = 3;
constexpr int MAIN_WINDOW_Y = 3;

// ---- Entry ------------------------------------------------------------------------------------------
// The program's main: makes the application object, numbers in the "C" form, the command line
// from the arguments, then WinMain.
int kavo_main(int argc, const char* const* argv);
// The arguments after the program's name joined by blanks, an argument holding a blank in double
// quotes, so the command-line rules see what a user would have typed.
std::string program_command_line(int argc, const char* const* argv);
// Without a display only a macro can run: false, after "kavo: no display; run a macro with -m
// FILE" on stderr, when the command line names none (or, without that line, when the name given
// was refused). The program then ends at once with BATCH_EXIT_USAGE.
bool batch_request_usable(const char* command_line);
inline constexpr const char* NO_DISPLAY_TEXT = "no display; run a macro with -m FILE";
// The program: start-up, then the message loop until the main window is gone. Returns the exit
// code: the loop's code, or 0 when start-up failed. Headless, the run is a batch run that ends
// with its macro (main_window.h).
int WinMain(const char* command_line, int show_state);
// Start-up alone (the shell's user services installed, class, window, accelerators, the loop's idle
// step): 1 when the loop may run.
int begin_program(const char* command_line, int show_state);
// The message loop with the program's accelerators; returns the code the release list ends it with.
int run_program_loop();
const accelerator_table& program_accelerators();

// Nothing to register on this platform: the procedure is given with the window. Returns 1.
int register_main_class();
// Creates the main window (its creation runs WM_Create), shows it and stores hWndMain. 1 or 0.
int create_main_window(const char* command_line, int show_state);
// The handler of the window's creation: paths, menus, defaults and configuration, the command
// line, the title, the start-up action, status bar and tool bar, placement.
void WM_Create(HWND window, const char* command_line);

// ---- Pieces of the start-up ------------------------------------------------------------------------
// The program folder (ending "/") for the executable at exe_path: the executable's folder, or its
// parent when the folder is a build folder (DEBUG, RELEASE, SHARE_DEBUG, SHARE_REL, any case).
// Without an executable path, current_dir + "/". 0 (after a warning) when it does not fit.
int find_program_folder(const char* exe_path, const char* current_dir, char* folder);
// Tests run the program from a pretend executable; null goes back to the real one.
void set_executable_path_override(const char* exe_path);

// What the program's command line asks for. Texts are empty when not given.
struct startup_request {
    // Nothing asked: every path empty. Zeroed in place, not copied from a zeroed image of the
    // 12 KB that the compiler would keep among the program's constants and read at every start.
    startup_request() : ini_file(), macro(), data_file() {}
    char ini_file[PATH_SIZE];   // -i
    char macro[PATH_SIZE];      // -m
    char data_file[PATH_SIZE];  // the plain words, less their quotes
    bool ini_given = false;
    bool macro_given = false;  // -m had a value, though it may have been refused
    bool data_file_given = false;
};
// Reads the command line: "-i" and "-m" take the next token (a quoted one up to its closing quote,
// so it may hold blanks; any other up to the next blank); any other switch skips its value; the words that
// are not switches nor their values, less their ' and " characters, make the data file. A value over
// PATH_SIZE - 1 characters is refused with a warning and the request left out.
void parse_command_line(const char* command_line, startup_request* request);
