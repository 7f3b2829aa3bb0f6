// The import's state as a whole: every global of the import that other files read or write, and
// the reset that puts the import settings, the names of the last import and what the last
// translation kept of its file back to the values the program starts with, which lets test
// programs run their cases in any order. The part headers include this one, so their users see
// the globals as before; the records of the translators are defined in their own headers.
#pragma once

#include <cstdint>

#include "data/cdff_header.h"       // cdff_header, PATH_SIZE
#include "import/import_formats.h"  // IMPORT_PATH_SIZE

// ---- The import command (import_command.h) --------------------------------------------------------

// The file last chosen or named for import and its name without folder. Macros and links may
// preset it; the file-name stepping commands step it.
extern char import_file_name[PATH_SIZE];
extern char import_file_title[PATH_SIZE];
// The native file the last import wrote (the driver may have renamed it), and the name this front
// end gave it before the driver ran, which the window title shows.
extern char import_out_path[IMPORT_PATH_SIZE];
extern char import_out_title[PATH_SIZE];
// DEFAULT_IMPORT_OUT_DIR: where imports write when it names a writable folder; empty when unset.
extern char default_import_out_dir[PATH_SIZE];
// Whether an import leaves its native file in the folder its road names (the data folder) when
// DEFAULT_IMPORT_OUT_DIR names none: 1 in the window, where the user finds it there; 0 in a batch
// run, whose imports stay in the run's scratch folder. Every import is written into a folder of its
// own in the scratch folder first and read back from there, so no run reads what another wrote.
extern int import_output_kept;
// BRUKER_ASPECT_RI, BRUKER_XWIN_RI, BRUKER_UNIX_BS: corrections of the data read back.
extern int bruker_aspect_ri;
extern int bruker_xwin_ri;
extern int bruker_unix_bs;

// ---- The raw binary reader (see.h) ----------------------------------------------------------------

// The settings, kept for the whole run and shared by the command's words and the dialog "SEE".
extern int32_t SEE_bytes_to_skip;
extern int SEE_word_type;   // see_word_type
extern int SEE_complex;     // 1: (real, imaginary) pairs; 0: real values
extern int SEE_big_endian;  // 1: most significant byte first
extern char SEE_path[PATH_SIZE];

// ---- What one translation keeps of its file, from the test to the data reader ----------------------

// Every translator keeps it in the import job (import_job::record, import_dispatch.h), as the
// translation keeps its record and frame (import_job::header and frame).

// Every global above, for the test that holds the reset to them: X(name) once each.
// clang-format off
#define KAVO_IMPORT_RESET_GLOBALS(X) \
    X(import_file_name) X(import_file_title) X(import_out_path) X(import_out_title) X(default_import_out_dir) \
    X(import_output_kept) X(bruker_aspect_ri) X(bruker_xwin_ri) X(bruker_unix_bs) \
    X(SEE_bytes_to_skip) X(SEE_word_type) X(SEE_complex) X(SEE_big_endian) X(SEE_path)
// clang-format on

// No names of a last import, the import settings at their defaults, nothing kept of a file, no
// test format or clock.
void reset_import_state();
