// The export file name that macros set (SET EXPORTFILE, ASK EXPORTFILE): while it is not empty
// the exports write to it without a file dialog. It lives with the data model because the JCAMP-DX
// exports here read it as the ASCII exports do.
#pragma once

#include "data/cdff_header.h"  // PATH_SIZE
#include "data/outcome.h"
#include "data/state.h"
#include "platform/window_handle.h"

// Stores `name` (null: empty) as the export file name.
void set_export_filename(const char* name);

// The file an export writes, copied into fileB_name: the export file name when it is set, else
// the save dialog's choice (which refuses an existing file when overwriting is disabled). Done when a
// name was chosen; cancelled when the dialog was cancelled or refused; refused when the name is
// File A's file or the data file File B named (File B's name as it was).
outcome choose_export_file(HWND window);

class replacing_file;

// Says why the export file (fileB_name) could not be opened or put in place: the configuration's
// refusal of an existing file, or `what` ("Could not open File: %s") with the system's reason.
// Returns that refusal or failure.
outcome warn_export_failed(HWND window, const char* what, const replacing_file& out);

// Done when the current slice holds only finite numbers; otherwise a warning that names the export
// file (it is not written: its numbers would be nonsense), and the failure with its text.
outcome export_data_finite();
