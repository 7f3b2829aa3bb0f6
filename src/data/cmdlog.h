// The command log: while logging is on, every accepted command line goes to the scratch file
// "Cmd_log.tmp" in the temp folder (each line ended by CR LF). A type-3 save copies the whole
// log into its header as a "##$CMD_LOG" section; opening such a file with logging on makes that
// section the new log, so a data set's history grows with every open, process and save.
#pragma once

#include <cstddef>
#include <cstdio>
#include <ctime>
#include <span>

#include "data/outcome.h"
#include "data/path_util.h"  // temp_file_path
#include "data/state.h"
#include "data/sub_words.h"
#include "platform/window_handle.h"

// Longest line the log holds, its CR LF included; longer texts are cut to fit.
constexpr int LOG_LINE_MAX = 256;

// Configuration switch: n > 0 turns logging on; otherwise the log is closed and logging is off.
void set_command_logging(int n);
// Suspend and resume writing command lines (links, macro lines) without touching the file.
void command_log_off();
void command_log_on();
int is_command_logging();
// The open scratch log, or null.
std::FILE* get_command_log_file();

// The take-over flag: 1 when a type-3 file's "##$CMD_LOG" section replaces the log as its header
// is read. The setter clamps to 0..1 and returns its argument.
int get_cmd_log_reload();
int set_cmd_log_reload(int n);

// With logging on: sets the take-over flag, starts a fresh log and writes
// "Opening <path> for processing". 0 when logging is off or the line was not written.
int log_file_opened(const char* path);
// Empties (creates) the scratch log and writes its two head lines. 0 when logging is off or the
// file cannot be made or written.
int open_command_log();
// 1 when the log closed cleanly or was not open; the stream is forgotten in every case.
int close_command_log();
// The command line without its prompt. With logging off: 1, nothing written.
int log_command_line();
// The command line, a blank and `text`; marks the command as logged so the dispatcher does not
// write the plain line too.
int log_command(const char* text);
// `text` as one line whether or not command lines are being written (a log must be open or
// openable); marks the command as logged.
int log_text(const char* text);
// Steps the write position back over the CR LF of the last line, so the next line continues it.
int rewind_command_log();

// Copies the whole log into `out` between "##$CMD_LOG" and "##$END_CMD_LOG" lines; 0 when no log
// is open. The log stays positioned at its end.
int write_cmd_log_section(std::FILE* out);
// Called with `in` just after a "##$CMD_LOG" line: the section's lines become a fresh log,
// followed by "File log opened at <date>". 0 when logging is off (the caller passes over the
// section) or the log cannot be remade.
int restore_cmd_log_section(std::FILE* in);
// Finds the "##$CMD_LOG" section of a data file and shows it in the text editor: 1 when shown,
// CMD_LOG_NONE when the file has none, 0 when it could not be read or shown.
inline constexpr int CMD_LOG_NONE = -1;
int read_cmd_log_section(std::FILE* in);
// Copies the section lines that follow into "CmdLog.txt" in the temp folder and opens it in the
// text editor.
int view_cmd_log_section(std::FILE* in);

// The "cmdlog" / "commandlog" command: on, off, or the name of a data file whose log is shown.
outcome cmdlog_command(HWND window, const char* word);
// Its sub-words.
std::span<const sub_word> cmdlog_sub_words();

// "Wednesday December 09, 2026 11:36:20": weekday (tm_wday 0 = Sunday), month (tm_mon + 1),
// two-digit day, year, two-digit time. Out-of-range weekday and month give "Unknown Day of Week "
// and "Unknown Month ".
void format_log_date(char* out, std::size_t size, const std::tm& when);
// Test seam for the clock of the log's date lines (null: the system clock).
void set_command_log_clock(std::time_t (*now)());

int get_command_logged();
void set_command_logged();
