// Small commands that reach outside the data set: deleting files (DE, DO DELETEFILE), mailing a
// file through the mail library (EF), typing keys into the program's input (SENDKEY), setting the
// clock through the time library (menu "Set NetTime") and showing the program's folders (WP).
// The two libraries, libSendMail.so and libNetTime.so, are looked for in the program folder.
#pragma once

#include "data/outcome.h"
#include "platform/window_handle.h"

// An empty pattern: the file chosen in the dialog "Delete" is deleted; else the files matching
// the pattern (delete_matching_files, for DE). Fails with the reason when no file was chosen or the
// chosen one could not be deleted.
outcome delete_file_dialog(HWND window, const char* pattern);
// Deletes every file (never a folder) of the pattern's folder whose name matches its last part
// ("*" and "?" as wildcards, "*.*" every name). Refused as "<command> <pattern>: no file matches"
// when none does; a file that cannot be deleted fails it, naming the first such file, after the
// others were deleted.
outcome delete_matching_files(const char* command, const char* pattern);

// Hands `path` to SendDoc of the mail library: 1 sent, 0 not sent or no library, -1 no entry.
int email_file(HWND window, const char* path);
// enter_NetTime of the time library: 1 when it set the clock, 0 when not or no library, -1 no
// entry.
int do_NetTime(HWND window);

// SENDKEY <a-z> [alt | ctrl]: the key (as its capital) typed into the main window. 1, or 2 with a
// reply.
outcome do_sendkey(HWND window, const char* word);
// WP: one box with the program, data, import, temporary-file and macro folders; the box's answer.
outcome do_which_path(HWND window, const char* word);
