// Links: a stored command string that the program types into its own main window, one key per
// idle turn of the message loop, so that a run of commands goes exactly the road typed keys go.
// The ten stored strings LINK0..LINK9 start through A0..A9; every command line of a macro runs as
// a link too. IN and IE type the string again over the slices of a 2D set or over numbered files.
// This module also owns the redraw policy after commands, which holds back while a link or macro
// runs.
//
// String format: each character is typed as a key; "," is Enter; ";" ends the link; tab, CR and LF
// are passed over; a blank is typed only while commands wait for Enter (two-letter entry off).
#pragma once

#include <span>
#include <string>

#include "data/outcome.h"
#include "data/sub_words.h"
#include "platform/window_handle.h"
#include "shell/state.h"

// The stored link strings, entries 0..9 for LINK0..LINK9, each kept to LINK_STRING_SIZE - 1
// characters.
// link_strings: shell state (shell/state.h).
// The most characters a running link holds: a whole command line, as a macro line holds it. A
// longer text is refused, never typed cut.
constexpr int LINK_TEXT_MAX = 255;

// Set by DO ZZWAIT: the display is redrawn after each command although a macro runs. Cleared when
// a macro starts or ends.
// redraw_in_macro: shell state (shell/state.h).
int get_redraw_in_macro();

// Starts typing `text` (1), or refuses while a link runs or when the text is longer than
// LINK_TEXT_MAX (0). The text goes to the command log as one line, and the log is suspended until
// the link ends, so its commands are not logged one by one.
int start_link(const char* text);
// True when the last link ended because IN or IE found no next slice or file: the normal end of a
// stepping run, although the command that ended it gives 0. Cleared when a link starts.
bool link_ran_out();
// Why the end of the last link failed a running macro (File C could not be written), taken once;
// empty when it did not.
std::string take_link_end_failure();
// The shell's end of a link, which the start-up installs as end_link (data/shell_hooks.h): resumes
// the command log as it was before the link, closes File C, ends a file-name stepping run, brings
// the title back, relays the window out and shows "Link Finished" in status part 0.
void shell_end_link(HWND window);

// Suspends the command log for a link or macro line, remembering whether it was on so that the end
// of the link puts it back as it was (a link never turns on a log the user has off).
void suspend_command_log();

// The idle step while a link runs: types the next key (blanks that are typed come before it in the
// same turn), or ends the link at the end of its string or at ";". Returns at once while a message
// for the window waits.
void link_feed(HWND window);
// The key the running link types next as it stands in its text (a blank, ',' or ';' included), or
// 0 when no link runs or its text has ended.
char next_link_key();
// True when the text types a command after its last comma (up to its ";"): while commands wait
// for Enter, that one is left on the command line, and what is typed next runs into it.
bool leaves_command_unentered(const char* text);
// What the running link has still to type, up to its ";" or its end; empty when no link runs or
// only separators are left (blanks, tabs, line ends and commas).
std::string link_text_left();

// One step of IN over the slices: the next slice (1), or 0 at the last one. On a one-slice set the
// step is IE's.
int link_step_slice(HWND window);
// IN inside a link: 1 when the string is to be typed again from its start; 0 when the link ended
// (last slice or file reached, or the repeat limit passed: with limit n the string runs n + 1 times).
int do_link_increment(HWND window);
// IE without a word: steps the numbered names of File A, File B and the import file. 1 when any
// was stepped; otherwise ends the link and returns 0.
int do_increment_ext(HWND window);

// The repeat limit of IN: 0 means none; a negative limit is stored as 0.
void set_link_limit(int n);
int get_link_limit();

// Command table actions: A0..A9 start link string n (while a link runs, its commands are typed
// where A0..A9 stood, ahead of the rest of the running text, or A0..A9 refuse saying why); IN steps a running
// link (elsewhere it refuses); IE without a word is do_increment_ext, IE A [n] and IE B [n] step File
// A's or File B's numbered name by n (1 without a number), IB as IE B; UD redraws whatever runs.
outcome link_string_action(HWND window, const char* word, int n);
outcome link_increment_action(HWND window, const char* word, int argument);
outcome increment_ext_action(HWND window, const char* word, int argument);
std::span<const sub_word> increment_ext_sub_words();
outcome increment_B_action(HWND window, const char* word, int argument);
outcome redraw_all_action(HWND window, const char* word, int argument);

// Posts a size message with the client size: the window lays itself out and draws again.
void post_client_size(HWND window);

// The shell's redraw_after_command (data/services.h): in the worksheet view the whole window is
// drawn again; otherwise redraw_all, unless a link or macro runs (and DO ZZWAIT has not asked for
// redraws).
void redraw_when_allowed(HWND window);
// Rescales to the current slice's extremes, recomputes shown integrals, sets the title for File A
// and draws the whole window again, whatever runs.
void redraw_all(HWND window);
