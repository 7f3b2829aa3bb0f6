// The standard choosers: open file, save file, colour, font and printer. Each runs modally inside
// the program's nested loop (queued messages keep being dispatched, the idle step does not run).
//
// Headless (the offscreen platform) a chooser never waits: it takes the next scripted answer of
// its kind (headless.h) or, without one, is cancelled. Every chooser is recorded.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/dc.h"
#include "platform/dc_devices.h"
#include "platform/window_handle.h"

// Flags of the file choosers.
enum : unsigned {
    FILE_CHOOSER_OVERWRITE_PROMPT = 0x0002,  // save: ask before replacing an existing file
    FILE_CHOOSER_HIDE_READ_ONLY = 0x0004,
    FILE_CHOOSER_PATH_MUST_EXIST = 0x0800,  // the folder of the chosen name must exist
    FILE_CHOOSER_FILE_MUST_EXIST = 0x1000,  // open: the chosen file must exist
};

// Why a chooser failed (last_chooser_error); 0 when it succeeded or the user cancelled.
enum : int {
    CHOOSER_ERROR_NONE = 0,
    CHOOSER_ERROR_INITIALIZATION = 2,          // no user interface to show it on
    CHOOSER_ERROR_INVALID_FILE_NAME = 0x3002,  // the name to start with is no usable file name
    CHOOSER_ERROR_BUFFER_TOO_SMALL = 0x3003,   // the chosen path is longer than the caller can hold
    CHOOSER_ERROR_NO_PRINT_SUPPORT = 0x1006,   // the printer module could not be loaded
};

// One entry of the type list: what the user reads and the patterns ("*.nmr;*.fid"). Patterns
// match without regard to letter case.
struct file_filter {
    std::string description;
    std::string patterns;
};

struct file_chooser {
    std::string title;  // empty: "Open" or "Save As"
    std::vector<file_filter> filters;
    int filter_index = 1;     // the type shown first, from 1; out: the type in use at the end
    std::string initial_dir;  // empty: the current folder
    std::string file;         // in: the name to start with; out: the chosen full path
    std::string file_title;   // out: the chosen name without its folder
    unsigned flags = 0;
    std::size_t max_path = 260;  // room of the caller's path buffer, terminator included
};

// True with `file` and `file_title` filled when a name was chosen. False when cancelled (nothing
// changes) or failed (last_chooser_error says why).
bool run_open_file_chooser(HWND owner, file_chooser& chooser);
bool run_save_file_chooser(HWND owner, file_chooser& chooser);
int last_chooser_error();

// Colour: starts at *color; true with the chosen colour there, false (unchanged) when cancelled.
// The sixteen custom colours are kept for the run.
bool run_color_chooser(HWND owner, COLORREF* color);
COLORREF custom_color(int index);  // 0..15; white for an index outside
void set_custom_color(int index, COLORREF color);

// Font: starts from `font` (a negative height is the character height in pixels of the 96-dpi
// screen); on OK `font` holds the choice with that height, `point_size` the size in tenths of a
// point and, with effects, `color` the text colour. Escapement, orientation and the fields the
// chooser does not offer are kept.
struct font_choice {
    log_font font;
    int point_size = 0;
    COLORREF color = 0;
    bool effects = true;  // offer colour, underline and strike-out
};
bool run_font_chooser(HWND owner, font_choice& choice);
inline constexpr int SCREEN_DPI = 96;

// Printer: the full print dialog, or with `setup_only` the page set-up. True with the printer,
// an output file (when printing to a file) and the paper in `choice`; false when cancelled, or
// when the dialog cannot be shown (last_chooser_error says why).
bool run_print_chooser(HWND owner, printer_choice& choice, bool setup_only = false);

struct chooser_record {
    std::string kind;  // "open", "save", "color", "font", "print"
    HWND owner = nullptr;
    std::string title;
    std::string initial;  // the start value in the scripted answer's text form
    std::string answer;   // the result in that form; empty when cancelled
    bool scripted = false;
    bool chosen = false;
    int error = CHOOSER_ERROR_NONE;
    std::string problem;  // a scripted answer the chooser could not take, and why
};
const std::vector<chooser_record>& chooser_log();
void clear_chooser_log();
