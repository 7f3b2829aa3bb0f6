// System services: the executable's path, the private temp folder, starting programs, sleeping,
// the clock, the system's version text, run-time libraries, sounds and help.
//
// Requests that reach outside the program (start a program, play a sound, show help, log off) are
// recorded; with `set_system_requests_recorded_only` (tests, headless runs) they are only recorded,
// and stderr says what was not started ("kavo: program not started: <command line>").
#pragma once

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

// Full path of the running executable, or empty when the system does not tell.
std::string executable_path();

// The program's own temp folder, "$TMPDIR/kavo-<uid>" ("/tmp" without TMPDIR), made with mode 0700
// when missing. Empty (and `error` says why) when it cannot be made private: it exists and is not
// a directory of ours, or is a link. No trailing "/".
std::string private_temp_folder(std::string* error = nullptr);

// This run's own folder for its scratch files, "<private temp folder>/run-XXXXXX" (mode 0700), made
// on first use: no other run of the program ever writes in it. It is removed with its contents when
// the process ends, unless the run named one of its files to the user (a report that stderr names
// in place of an editor, a file handed to another program). Empty (and `error` says why) when it
// cannot be made. No trailing "/".
std::string run_temp_folder(std::string* error = nullptr);
// True when `path` lies in this run's folder (as run_temp_folder gave it; false before it is made).
bool in_run_temp_folder(const std::string& path);

// Results of starting another program, in the convention callers report on: 32 and above when
// it was started, else why not.
enum : int {
    LAUNCH_NOT_FOUND = 2,        // no such program (or an empty command line)
    LAUNCH_PATH_NOT_FOUND = 3,   // the folder the program's path names does not exist
    LAUNCH_NOT_EXECUTABLE = 11,  // the file is there but cannot be run (no right to, or a folder)
    LAUNCH_OK = 33,
};
constexpr bool launched(int code) {
    return code >= 32;
}

// Starts `command_line` (program and blank-separated words; double quotes group a word) without
// waiting for it: a program named with a "/" is taken as it stands, any other is looked up along
// PATH. The program is checked before anything is recorded; a request that passes is recorded
// and, recording only, named on stderr instead of started. Returns a launch code.
int start_program(const char* command_line, bool hidden);

// Starts `command_line` (as start_program does) to show `file` to the user: a viewer given the
// file. Recording only (a headless run, a test), nobody is there to look at it: the request is
// recorded, no program is looked for or started, and stderr names the file as `what`. Returns a
// launch code.
int start_viewer(const char* command_line, const std::string& file, const char* what);

// Opens a text file for the user in $VISUAL, else $EDITOR (either may hold words), else the
// desktop's opener (xdg-open). Recording only, stderr names the file instead. Returns a launch
// code: LAUNCH_OK when started, LAUNCH_NOT_FOUND when no program ran.
int start_text_editor(const char* path);

// Sleeps the thread (the caller does nothing meanwhile and nothing else may happen).
void sleep_milliseconds(int milliseconds);

// The clock as UTC calendar time, to the millisecond. Tests pin it so that outputs are the same on
// every run.
struct utc_time {
    int year, month, day, hour, minute, second;  // month 1..12
    int millisecond = 0;                         // 0..999
};
std::time_t current_time();
utc_time current_utc_time();
// Pins the calendar clock at `when` and `millisecond` past it; nullopt lets it run again.
void pin_clock(std::optional<std::time_t> when, int millisecond = 0);

// Milliseconds of a steady clock, for timing waits: unaffected by changes of the calendar clock,
// and unlike the C library's clock() it counts time, not the processor's work. Tests replace it
// (null puts the steady clock back).
int64_t monotonic_milliseconds();
void replace_monotonic_clock(int64_t (*clock)());
// Waits until the monotonic clock has advanced by `milliseconds`, dozing between its reads. A
// replaced clock decides alone when the wait ends: the thread then never sleeps.
void wait_milliseconds(int milliseconds);

// "<system> <release> (<machine>)", as the running kernel reports it.
std::string os_version_text();

// Run-time loading of a shared library by file name, and its symbols by name; null when missing.
void* load_library(const char* file_name);
void* find_symbol(void* library, const char* name);
void free_library(void* library);

// Plays a WAV file without waiting; false when it cannot be played.
bool play_wav_file(const char* path);
// Shows a help file at a topic (key may be empty) in the desktop's opener (the user's browser for
// an HTML page); false when the file cannot be read or there is no way to show it. The request is
// recorded either way.
bool show_help_file(const char* path, const char* key);
// The same in the program `opener` names (program and words, as start_program takes them; null,
// empty: the desktop's opener; "NONE", in any case: none), saying which part failed.
enum class help_shown { shown, no_page, no_opener };
help_shown show_help_page(const char* path, const char* key, const char* opener);
// Stands in for logging the user off at exit: recorded, nothing else happens.
void log_off_user();

struct system_request {
    std::string kind;    // "start", "editor", "sound", "help", "logoff"
    std::string detail;  // the command line, file or topic
};
const std::vector<system_request>& system_requests();
void clear_system_requests();
void set_system_requests_recorded_only(bool recorded_only);
