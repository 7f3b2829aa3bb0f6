// The configuration file KAVO.INI: KEY=value lines read at start-up, after "-i" and by the ini
// command. The file is never written. Each recognised key goes to the setter of the module that
// owns the setting (the key table is in config_keys.cpp).
#pragma once

#include <cstdint>
#include <cstdio>

#include "data/cdff_header.h"  // PATH_SIZE
#include "data/outcome.h"
#include "platform/window_handle.h"
#include "shell/state.h"

// Full path of the configuration file. A reader that finds nothing there replaces it with the
// KAVO.INI of the parent folder, and the replaced path stays for later reads.
// ini_path: shell state (shell/state.h).

// Key and value of a line hold at most 255 characters.
constexpr int INI_TEXT_SIZE = 256;

// First pass at window creation: finds the file (the fallback, for the program folder's own file
// alone, may replace ini_path) and reads its lines without acting on them. 1 when a file was read,
// 0 (after a beep and "No KAVO.INI file found.", or for a file the user named "No configuration
// file found:" and its path) when none was found.
int find_ini_file(HWND main_window);
// Reads the file and hands every recognised key to its setter. Done after reading; failed when no
// file was found (beep and message as above; nothing changes).
outcome read_ini_file(HWND main_window);
// Whether ini_path names a file that opens (nothing is said).
bool ini_file_found();

// Reads the next line of file and splits it into key and value (buffers of INI_TEXT_SIZE).
// Returns the line's first character, 0 for a comment or section line or a line without a key,
// and -1 at the end of the file.
int parse_ini_line(FILE* file, char* key, char* value);

// Copies text into a buffer of `size` bytes, cut to fit.
void copy_cut(char* to, size_t size, const char* text);

// Value forms of the key table.
// "TRUE" in any case is on; anything else, an empty value too, is off (a batch run names on stderr
// a value that is neither TRUE nor FALSE).
int ini_flag(const char* value);
// The leading decimal number after optional blanks and sign; 0 when there is none. Integers
// beyond the int range are held at its ends; reals beyond the float range give 0.
int ini_integer(const char* value);
float ini_real(const char* value);

// Window placement in pixels, -1 until configured. Window creation reads it through the getters:
// a negative position gives 3, a negative size WINDOW_SIZE_DEFAULT (the system chooses).
// X0_START, Y0_START, XW_START, YW_START: shell state (shell/state.h).
constexpr int WINDOW_SIZE_DEFAULT = -32768;
int get_x0_start();
int get_y0_start();
int get_xw_start();
int get_yw_start();
