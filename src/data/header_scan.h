// Header scans: `uid` sets the data set's unique identifier (guarded by its access code) or lists
// the native files of a folder whose "##$UID" contains a text; `hdrsearch` lists those whose
// header line of a keyword contains a text. The scans read each native file's header as text
// lines, so they find the keywords of text (type-3) headers; binary headers never match. A list
// is written into the temporary-file folder ("uid_scan.txt", "hdr_scan.txt"): the folder scanned,
// then one line per matching file (name, value, title, separated by " \t"; a "##TITLE" search
// leaves the title out), and opened in the text editor when a file matched.
#pragma once

#include <cstdio>

#include "data/outcome.h"
#include "platform/window_handle.h"

// Longest UID and title kept (their buffers hold one more).
constexpr int UID_LIMIT = 39;
constexpr int TITLE_LIMIT = 127;

// uid <id> [password] | uid -s <text>. 2 with a reply, else the scan's result.
outcome uid_command(HWND window, const char* word);
// hdrsearch "<keyword>" <text> (or an unquoted keyword of one word). 2 with a reply, else the
// scan's result.
outcome hdrsearch_command(HWND window, const char* word);

// Scans a folder the user picks a file of; `report` names the list in the temporary-file folder
// (null: "uid_scan.txt" / "hdr_scan.txt"). 1 when the scan ran, 0 when it could not start.
int uid_scan(HWND window, const char* text, const char* report);
int header_scan(HWND window, const char* keyword, const char* text, const char* report);

// 1 when the header of the file at `path` has a "##$UID" containing `text` (any case); `uid`
// (UID_LIMIT + 1) then holds it and `title` (TITLE_LIMIT + 1) the title read on the way.
int scan_file_for_uid(const char* path, char* title, const char* text, char* uid);
// 1 when the header line of `keyword` (any case) contains `text` (any case); `value` (PATH_SIZE)
// then holds the line's value and `title` (TITLE_LIMIT + 1) the title read on the way. For the
// keyword "##TITLE" the first line with a key decides alone.
int scan_file_for_field(const char* path, char* title, const char* keyword, const char* text, char* value);
// For the key "##TITLE" (any case): the title of `value` (the text after "=") and of the
// continuation lines that follow in `file`, joined by "; ", into `title` (TITLE_LIMIT + 1); 1.
// 0 for another key or an empty value.
int read_title_field(std::FILE* file, const char* key, const char* value, char* title);
