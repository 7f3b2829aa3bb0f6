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

// Starts `command_line` (program and blank-separated words; double quotes group a word) without
// waiting for it. Returns true when the program was started (or, recording only, recorded).
bool start_program(const char* command_line, bool hidden);

// Opens a text file for the user in $VISUAL, else $EDITOR (either may hold words), else the
// desktop's opener (xdg-open). Recording only, stderr names the file instead. Returns a
// launcher code: LAUNCH_OK (32 and above) when started, LAUNCH_NOT_FOUND when no program ran.
enum : int { LAUNCH_NOT_FOUND = 2, LAUNCH_OK = 33 };
int start_text_editor(const char* path);

void sleep_milliseconds(int milliseconds);

// The clock as UTC calendar time. Tests pin it so that outputs are the same on every run.
struct utc_time {
    int year, month, day, hour, minute, second;  // month 1..12
};
std::time_t current_time();
utc_time current_utc_time();
void pin_clock(std::optional<std::time_t> when);

// "<system> <release> (<machine>)", as the running kernel reports it.
std::string os_version_text();

// Run-time loading of a shared library by file name, and its symbols by name; null when missing.
void* load_library(const char* file_name);
void* find_symbol(void* library, const char* name);
void free_library(void* library);

// Plays a WAV file without waiting; false when it cannot be played.
bool play_wav_file(const char* path);
// Shows a help file at a topic (key may be empty); false when there is no way to show it.
bool show_help_file(const char* path, const char* key);
// Stands in for logging the user off at exit: recorded, nothing else happens.
void log_off_user();

struct system_request {
    std::string kind;    // "start", "editor", "sound", "help", "logoff"
    std::string detail;  // the command line, file or topic
};
const std::vector<system_request>& system_requests();
void clear_system_requests();
void set_system_requests_recorded_only(bool recorded_only);
bool system_requests_recorded_only();
