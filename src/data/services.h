// The few services through which core code (data, processing, import, analysis, simulation) and
// the display reach the user. Each function forwards to the implementation that the owner of the
// process installed (data/user_services.h): the shell in the program, the recording services in
// tests, quiet ones in benchmarks; before any is installed, boxes go to stderr with their safe
// answer.
#pragma once

#include <cstdint>

#include "data/outcome.h"
#include "data/state.h"
#include "platform/window_handle.h"

// Message-box styles and results (the values callers compare with).
enum : unsigned {
    MB_OK_ONLY = 0x0,
    MB_OK_CANCEL = 0x1,
    MB_YES_NO_CANCEL = 0x3,
    MB_YES_NO = 0x4,
    MB_ICON_STOP = 0x10,
    MB_ICON_QUESTION = 0x20,
    MB_ICON_WARNING = 0x30,
    MB_ICON_INFORMATION = 0x40,
};
enum : int { ID_OK = 1, ID_CANCEL = 2, ID_YES = 6, ID_NO = 7 };

int is_macro_or_link_running();
// The running link: ends it when a command gives up inside a link (the shell's action,
// data/shell_hooks.h), and the number of times its string has been typed again (0 on the first
// pass; the shell's link runner counts).
void end_link(HWND window);
int get_link_pass();
int16_t macro_named_fileA();
int16_t macro_named_fileB();

// The debug-messages flag (command NB, configuration key KAVOBUG): when non-zero, routines of
// every subsystem show extra boxes and texts. The setter stores n as a 16-bit value and returns it.
int16_t set_debug_messages(int n);
int16_t get_debug_messages();

// Title of every message box unless a caller gives another.
inline constexpr const char* PROGRAM_CAPTION = "Kavo";

HWND get_main_window();
// A message box owned by `owner` (null: the window with the focus, else the main window) with the
// program's caption unless `caption` is given. Returns the answer (ID_OK, ID_YES, ...).
int message_box(HWND owner, const char* text, const char* caption, unsigned style);
// An OK box with the warning icon and the program's caption.
int warning_box(const char* text);
// The same for `format` with its one %s replaced by `file_name` ("(untitled)" when empty); the
// text is cut to FILE_WARNING_LIMIT characters.
int file_warning_box(HWND owner, const char* format, const char* file_name);
constexpr int FILE_WARNING_LIMIT = 575;
// A failure of the running command told in that box: shows it and returns the failure with its
// text as the reason, the command's outcome.
[[nodiscard]] outcome fail_with_file_box(HWND owner, const char* format, const char* file_name);
void message_beep(unsigned kind);

void to_command_line(const char* text);
// A refusal of the typed command: the text (printf-style) is its reply on the command line and the
// reason it failed, which the status bar shows and which stops a running macro with that line.
// Returns the refusal, the command's outcome.
refusal refuse_reply(const char* format, ...) __attribute__((format(printf, 1, 2)));
// A refusal of the running command in a warning box (`text`): the box, and the command fails with
// that reason, which stops a running macro. Returns the refusal, the command's outcome.
refusal refuse_with_box(const char* text);
// A failure of the running command told in a warning box (`text`): shows the box and returns the
// failure with that reason, the command's outcome.
outcome fail_with_box(const char* text);
void to_status_bar(int part, const char* text);
void redraw_after_command(HWND window);
void begin_wait_cursor();
void end_wait_cursor();
// True when the abort key (Q or Esc) was pressed since the last poll; long loops call it.
bool abort_key_pressed();
// True while the key `vkey` (VKEY_... of platform/keys.h) is held down; false where the process
// has no keyboard.
bool key_down(unsigned vkey);

// Draws one line of text straight onto the main window, at the foot of the first text line below
// the tool bar, and leaves it there for `milliseconds` (the next redraw removes it).
void show_transient_text(HWND window, const char* text, int milliseconds);

// The main window's title for the data set `file_title` (File A's name without its folder).
void set_window_title(HWND window, const char* file_title);

// The platform's open and save file choosers, as the shared file dialog of the data model asks
// for them.
enum : unsigned {
    FILE_DIALOG_OVERWRITE_PROMPT = 0x0002,  // save: ask before an existing file is replaced
    FILE_DIALOG_HIDE_READ_ONLY = 0x0004,
    FILE_DIALOG_PATH_MUST_EXIST = 0x0800,
    FILE_DIALOG_FILE_MUST_EXIST = 0x1000,
};
struct file_dialog_filter {
    const char* description;  // "NMR Files (*.NMR, *.FID)"
    const char* patterns;     // "*.nmr;*.fid"
};
struct file_dialog_request {
    bool save = false;             // a save chooser, else an open chooser
    const char* title = nullptr;   // null: the chooser's own
    const char* folder = nullptr;  // start folder; null or empty: the current folder
    const file_dialog_filter* filters = nullptr;
    int filter_count = 0;
    int filter_index = 1;  // the entry shown first, from 1
    unsigned flags = 0;
};
// Shows the chooser starting with the file in `path` (PATH_SIZE). 1 when a file was chosen:
// `path` holds its full path and `name` (PATH_SIZE) its name without folder. 0 when it was
// cancelled, or when it failed, with the platform's reason in *error (0 otherwise).
int show_file_dialog(HWND owner, const file_dialog_request& request, char* path, char* name, int* error);
