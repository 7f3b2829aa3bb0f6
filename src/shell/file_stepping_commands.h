// The commands that move the data set between files: DX steps the numbered names back, LC reads
// a file again, FN starts a new, empty data set from parameters typed in its dialog.
#pragma once

#include "data/outcome.h"
#include "platform/window_handle.h"

// DX [n]: File A's, File B's and the import file's names, each when set, stepped back by n
// (default 1; n <= 0 does nothing); the first name that cannot be stepped ends the command. Done,
// or refused for a count that is no whole number or a word too many.
outcome step_file_names_back(HWND window, const char* word);
// LC [path]: opens the path, else File A, else a file chosen in the open dialog, as File A. The
// open's outcome, or refused with a reply when no file was chosen.
outcome load_current_file(HWND window, const char* word);
// FN: the dialog FILENEWBOX over the acquisition parameters of dimension 1 and the texts; OK makes
// the data set one zeroed slice, Cancel puts the values back. Asks for a redraw; done.
outcome new_file_dialog(HWND window, const char* word);
