// Macro files and the macro runner. A macro is a text file whose first word is "KAVOMACRO"; the
// runner takes one line per idle turn of the message loop. Lines beginning with ";", a blank or
// nothing, and label lines (":name", the targets of GOTO), are passed over; a line without a word
// (",") is typed, so that a line of "," leaves a sub-routine; DO, SET, ASK, IF, GOTO, CALL, LOOP,
// QUESTION and END are statements the runner carries out; every other line is typed into the main
// window as a link, and the next line is read only once that link has ended. A macro ends at END
// or the end of its file ("Macro Completed Successfully"), on a statement that did not do its work
// (its reason, "SET LB: \"abc\" is not a number"; "Macro error on line # n" only where there is
// none) or by a QUESTION answer ("Aborted Macro on line # n").
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/cdff_header.h"  // PATH_SIZE
#include "data/outcome.h"
#include "platform/window_handle.h"
#include "shell/state.h"

// Macro lines hold a whole command line (typed through the link buffer, which holds as much). A
// longer statement or command line stops the macro with its error line and a second line saying
// why (a cut line could act on another file); a longer comment is passed over.
constexpr int MACRO_LINE_MAX = 255;
// RU from a line of a running macro calls the macro, and the caller goes on with its next line once
// the called macro has ended; calls wait inside calls at most this deep. RU as the last thing a
// macro runs starts the new macro in its place instead, which is no call.
constexpr int MACRO_CALL_DEPTH_MAX = 16;

// Slot 0 is the start-up macro (AutoExecMacro), slots 1..12 the macros of Ctrl+F1..Ctrl+F12.
// macro_slots: shell state (shell/state.h).
// The macro file to load next.
// macro_file_name: shell state (shell/state.h).

// The words of the statements the runner carries out itself with the rest of their line (DO, SET,
// ASK, IF, GOTO, CALL, LOOP), in the order they are compared; QUESTION and END stand apart.
std::vector<std::string> macro_statement_words();

// The number of the last line read from the macro file (the KAVOMACRO line is line 1).
int get_macro_line_number();

// The macro file dialog: prepared once with the window; its title (null: the system's default).
void init_macro_dialog(HWND window);
void set_macro_dialog_title(const char* text);
// Runs the open-file dialog in the macro folder for an existing file; name holds PATH_SIZE
// characters, title 512. Non-zero when a file was chosen.
int choose_macro_file(HWND window, char* name, char* title);

// Starts the macro `name`, or the one the user picks ("Open Macro File") when name is null. 1 when
// the macro started.
int run_macro(HWND window, const char* name);
// The command RunMacro / run / RU: without a word the macro is chosen; a name without a folder is
// looked for in the macro folder. Done when the macro started; else refused or failed with the
// reason (a macro that stopped at its first line keeps the text it left in the status bar).
outcome run_macro_action(HWND window, const char* word, int argument);
// Configuration: the name of slot n (0..12). A name that does not fit is refused (slot emptied).
void set_macro_slot(int n, const char* name);
// Slot n's name into macro_file_name (1); an empty slot gives 0, after the warning "No macro name
// in Control-F%d location" for the Ctrl+F slots. The caller then calls load_macro_file.
int run_macro_slot(int n);
// Starts the macro named in macro_file_name: 1, or 0 when the file cannot be opened ("Unable to
// open Macro file pointer for %s.") or does not begin with KAVOMACRO ("Macro error on line # 0").
int load_macro_file(HWND window);

// The idle step while a macro runs and no link does: one statement or command line. Returns at
// once while a message for the window waits.
void run_macro_line(HWND window);

// The three ends of a macro: each closes the file, clears macro_running and redraw_in_macro, forgets
// a LOOP, ends a FindFile walk, redraws, puts the arrow cursor back and shows its text in status
// part 0 (a beep before the completed text, after the aborted one).
void macro_completed(HWND window);
void macro_error(HWND window);
void macro_abort(HWND window);

// Two-letter mode is the macro's own (shell/macro_modes.h).

// How the last macro that was to start went: it could not be opened (or had no name), runs, ran to
// END or the end of its file, or stopped (a statement error, a command that failed, an abort).
enum class macro_outcome { unopened, running, completed, stopped };
macro_outcome last_macro_outcome();
// The status text the last macro ended with, empty while none has ended since the last start. A
// start that fails before the status bar exists shows it once the bar is there.
const char* last_macro_end_text();

// A command typed by the running macro gave 0: `failure` is what the key road showed ("Not a
// Valid Command", "<word> is not available yet"), `command` the line as typed. The macro and its
// line's link stop there, the status bar keeps `failure`, and a batch run says so on stderr.
// Nothing happens when no macro runs.
void macro_command_failed(HWND window, const char* failure, const char* command);
// In a headless run: "kavo: <macro file>:<line>: <text>" on stderr (headless::report_line).
void report_in_macro(const char* text);
// The line the running macro typed last, as read from its file.
const char* macro_line_text();
// The main window is going: a running macro stops quietly, its file closed and its flags cleared.
void stop_macro();
