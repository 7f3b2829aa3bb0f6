// Opening data files: the road every command that opens a data set takes (native files are read
// directly, foreign files and native variants are translated first by the import driver), the
// one shared open/save file dialog, a few file routines the other modules share, and the filtered
// line reader of the shift-table searches.
#pragma once

#include <cstdio>

#include "data/outcome.h"
#include "platform/window_handle.h"

// ---- The shared file dialog -------------------------------------------------------------------
// File types offered: "All Files (*.*)" (shown first), "NMR Files (*.NMR, *.FID)", "Two D Files
// (*.2D)". Paths and names are buffers of PATH_SIZE characters.

// Sets the dialog up for the main window: no title, the open flags (hide read-only, path and file
// must exist).
void init_file_dialog(HWND window);
// Open dialog starting in data_dir (made the current folder), on the file in `path`. Non-zero
// when a file was chosen: `path` holds it, `name` its name and extension. A platform failure is
// shown; an invalid start name is reported, emptied and the dialog shown once more.
int open_file_dialog(HWND window, char* path, char* name);
// The same starting in import_dir, without failure messages.
int import_file_dialog(HWND window, char* path, char* name);
// Save dialog (asks before replacing a file). Done when a file was chosen; cancelled when none was;
// with the no-overwrite setting an existing file is refused with its message.
outcome save_file_dialog(HWND window, char* path, char* name);
// The title of the next dialogs (null or empty: the chooser's own), and the open dialog's flags.
void set_file_dialog_title(const char* title);
void set_file_dialog_flags(unsigned flags);
void reset_file_dialog_flags();

// 1 when `path` names an existing file.
int file_exists(const char* path);
// 1 when `folder` ends with a separator and the user may create files in it.
int is_dir_writable(const char* folder);
// fileA_name := path, fileA_title := its name and extension.
void remember_file_A_name(const char* path);
// 1 when File A may be replaced: it has no unsaved changes, a macro or link runs, or the user
// agrees to drop them.
int ask_before_replacing_data_set(HWND window);

// ---- Opening a data set -----------------------------------------------------------------------
// Opens a data set. While a macro or link runs (and `path` is not empty) no question is asked: a
// native file is read whole, or only the current slice when a slice other than the first of a
// multi-slice set is current (so a macro can walk one slice through a series of files); other
// files are imported. Its failures end the running link and close File C. Otherwise: a modified
// data set is not replaced without the user's Yes (unless expert mode is on), `ask` shows the
// open dialog, and the file chosen is read by read_named_file; on failure path, name and data_dir
// are put back. On success `name` holds the file's name (with ask, File A is `path`). 1 or 0.
int open_data_file(HWND window, char* path, char* name, int ask);
// Reads the file at `path` without a dialog: native files directly (`name` then holds its name
// and the window shows it), foreign files after the "Import ?" question (not asked in macros,
// links or expert mode), native variants through the import driver. 1 or 0.
int read_named_file(HWND window, char* path, char* name);
// After open_data_file or read_named_file gave 0: when `path` cannot be opened, the refusal they
// have told of it (IsFileCDFF's box, or while a link runs the reply in its words); else done.
outcome unopened_refusal(const char* path);

// ---- The import road --------------------------------------------------------------------------
// Translates the foreign file `path` through the import driver into a native file in `out_dir`
// (named `out_name`, or "$" and the file's name when null; `format` names the variant or format,
// null to detect it) and reads it back into the data set; the native file becomes File A. The
// reader the program registers at start (the import subsystem's) does the work and puts the
// native file's path into `written` (PATH_SIZE); until one is registered, opening a foreign
// file reports the failure. 1 or 0, the failure reported.
using import_reader = int (*)(HWND window, const char* path, const char* out_name, const char* out_dir,
                              const char* format, char* written);
void set_import_reader(import_reader reader);
int import_and_read(HWND window, const char* path, const char* out_name, const char* out_dir,
                    const char* format);
// After an import that wrote the native file `written`: it becomes File A and the file that
// set_fileA_from_import takes. The import command, which translates itself, calls it.
void remember_import(const char* written);
// File A := the native file the last import wrote.
void set_fileA_from_import();

// ---- Text -------------------------------------------------------------------------------------
// One line of printable characters (and tabs) of at most n characters into `buffer` (n + 1
// bytes), every byte passed through `decoder` first when one is given. The line ends at CR, LF,
// a zero byte or after n characters; the byte after a CR is dropped. Null at end of file before
// any character was kept, and for a null stream.
char* read_filtered_line(char* buffer, int n, std::FILE* stream, int (*decoder)(int));
