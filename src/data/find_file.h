// The FindFile walk (FindNext, FF): every entry of a folder is opened in turn as File A, and while
// the walk runs every save goes into the folder's "_Target" sub-folder (data/save.h). A sub-folder
// entry stands for the "fid" file inside it. Entries are taken in name order without regard to
// case; ".", ".." and "_Target" are passed over.
#pragma once

#include "data/outcome.h"
#include "platform/window_handle.h"

// The reply of FF at the end of its walk.
inline constexpr const char* FIND_WALK_ENDED = "  FindFile: the walk has no more files.";

// FF [folder text pattern | folder reset | folder ?]: without words the walk starts on a folder
// chosen in the open dialog (pattern "*.*") or goes on; "folder text pattern" starts on that
// folder with that pattern, and passes over the entries whose header (the first 64 KB of the file;
// of a sub-folder its "acqus", else its "fid") does not hold the text in any letter case ("*" holds
// every one). Done when an entry was opened: entries that hold nothing to open (a sub-folder
// without a fid, a foreign file that does not translate) are passed over within the step, each
// noted in a batch run; at the end of the walk failed with the reply FIND_WALK_ENDED, so that a
// macro's loop over the walk ends there; refused with its reply when a word is missing; failed, naming the
// entry, when the walk could not start or an entry could not be read (the walk then ends).
outcome FF_command(HWND window, const char* word);
// Starts a walk over `folder` + `pattern` (an empty folder: the open dialog asks for a file of the
// folder; an empty pattern: "*.*") unless one runs, creating the result folder, then opens the
// next entry. 1, or 0 when nothing was opened and the walk ended.
int find_step(HWND window, const char* folder, const char* pattern);
// Opens one file of the walk by its kind (native, foreign, native variants): 1 when it is File A;
// 2 when it is a foreign file that does not translate (the import said why; File A is as it was);
// 0 when it could not be read.
int find_load_file(HWND window, const char* path);
// Whether `path` is a file the last walk opened as File A (kept after the walk's end, until the
// next walk starts or a macro starts): a save with no name of its own never goes there.
bool is_walk_entry(const char* path);
void forget_walk_entries();
// Ends the walk: the search closed, in_find 0, no folder searched.
void end_find_walk();

// No walk (reset_data_state).
void reset_find_file();
