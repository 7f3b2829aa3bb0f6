// The archive database's commands: DM indexes a folder, DS searches a master file, VS pages through
// the results and loads one, DI shows a folder listing in the text editor.
#pragma once

#include <string>

#include "data/outcome.h"
#include "platform/window_handle.h"

// DM: a file of the folder to index is chosen, DB_LIST.NDB written, then _MASTER.NDB; done when both
// were written, cancelled when nothing was chosen.
outcome make_DB_list(HWND window);
// _MASTER.NDB of `folder` from its DB_LIST.NDB; File A is read again afterwards. Done, or failed
// when the list is missing or empty or the master cannot be written.
outcome make_MASTER_database(HWND window, const std::string& folder);
// DS: a master file is chosen, SEARCH_DB gives the criteria, the matches go to _Results.NDB beside
// it and VS shows them.
outcome search_database(HWND window);
// VS: the results of the last search, one record at a time; Load reads the file named. Done when
// the results were paged through or the file loaded.
outcome view_search_results(HWND window);
// DI, DIR2 [folder] (null: the program folder): the script "do_dir" in the program folder writes the folder's
// listing into dir.txt in the temporary folder, which the text editor then shows. Refused when the
// script is missing or cannot be started.
outcome show_directory_listing(HWND window, const char* folder);

void reset_archive_display();
