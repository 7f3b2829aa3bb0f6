// The import command and the front end of the import road: choosing the file, the name and folder
// of the native file to write, the driver call, the start message, reading the result back as
// File A, the corrections of Bruker data that the configuration asks for, and the import settings
// of the configuration.
#pragma once

#include <cstdint>
#include <span>

#include "data/cdff_header.h"  // PATH_SIZE
#include "data/outcome.h"
#include "data/sub_words.h"
#include "import/import_formats.h"
#include "import/state.h"
#include "platform/window_handle.h"

// IM / Import: without a word, the file is chosen in the import dialog; "-type KEYWORD" names
// the format of the file chosen; any other word names the file (in import_dir when it has no
// folder), whose format is detected.
outcome import_command(HWND window, const char* word);
std::span<const sub_word> import_sub_words();

// Chooses the file (asking first when a modified File A would be replaced), then reads a native
// file directly or imports any other. Done when a file was read into File A, else the reason.
outcome do_import(HWND window, const char* keyword);

// The import road of every command that opens a foreign file: translates `path` into a native
// file named `out_name` (null: "$" + the input's name and extension) in a folder of this import's
// own in the scratch folder, and reads it back from there as File A; then, in the window or when
// DEFAULT_IMPORT_OUT_DIR names a folder, the file takes its place in `out_dir` (or that folder) and
// File A is named there. Shows the name in the window title; `written` (PATH_SIZE) receives the
// native file's path. `format` names the format (null or empty: detect it). 1 or 0, the failure
// reported.
outcome translate_and_read(HWND window, const char* path, const char* out_name, const char* out_dir,
                           const char* format, char* written);
// Makes translate_and_read the data model's import road.
void register_import_road();

// Draws the driver's start message on one line below the tool bar and leaves it there for
// `milliseconds` (the next redraw removes it).
void show_import_message(HWND window, const char* text, int milliseconds);

// After an import of `code` read back from `path`: exchanges the real and imaginary parts of
// Bruker Aspect (11, 19, 20) and XWinNMR/TopSpin (70, 71) data, or reverses the bytes of the
// samples of Bruker Unix and X32 data (23 to 28), when the configuration asks for it; the file
// is rewritten and read again. Copies go to "B4RI.TMP" (as read) and "BRUKERRI.TMP" (corrected)
// in the temporary folder. A correction that cannot be made fails with its reason; the file and
// File A then stay as the import read them.
[[nodiscard]] outcome bruker_ri_fix(HWND window, const char* path, int16_t code);

// Configuration setters.
void set_import_out_dir(const char* folder);
// import_output_kept: 0 for a batch run.
void set_import_output_kept(int kept);
void set_BRUKER_ASPECT_RI(int flag);
void set_BRUKER_XWIN_RI(int flag);
void set_BRUKER_UNIX_BS(int flag);
