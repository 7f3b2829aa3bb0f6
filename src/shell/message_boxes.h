// The program's caption, the question asked before unsaved changes are dropped and the main
// window's title. warning_box and file_warning_box, the universal error reports, are declared
// with the other shell services in data/services.h.
#pragma once

#include <cstdint>
#include <string>

#include "data/services.h"
#include "platform/window_handle.h"

// Title of every message box and first element of the window title.
inline constexpr const char* caption = PROGRAM_CAPTION;

// "Save current changes in <file>?" ("(untitled)" for an empty name) with Yes, No and Cancel.
// Returns 7 for No and 2 for Cancel. Yes on a one-slice data set sends the save command to the
// window (its keys are queued, so the save runs after this returns) and returns 6; on one of several
// slices it warns that a single-step save is not possible and returns 2.
int16_t ask_save_changes(HWND window, const char* file_name);

// "Kavo - <file title> - <comment of headerA>", with UNTITLED for an empty file title.
std::string window_title_text(const char* file_title);
// Puts that title on the main window (set_window_text sets the raw text): the shell's
// set_window_title of data/services.h.
void show_window_title(HWND window, const char* file_title);
