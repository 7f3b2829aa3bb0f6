// The ASCII exports of the current slice (E1 to E5), the stepping of the export file name (EI and
// the macro statements EXPORTFILE and INCREMENT_EXPORT_FILENAME), and a reader of text files of
// a keyword layout into the current data set.
//
// An export writes File A's header (dimension 1) and the points of the current slice to a text
// file whose lines end in CR LF. The file is `export_filename` when that is set (an existing file
// is then replaced without a question), else the one the save dialog gives; either way its name
// goes into fileB_name. The file is written beside its target and takes its place only when
// complete: a failed export leaves the target as it was.
#pragma once

#include <cstdio>

#include "data/outcome.h"
#include "platform/window_handle.h"

// The export file name and its setter are the data model's (data/export_file.h).

// The commands: each reports its failures in a warning box and fails with them; done when the file
// was written, cancelled when no file was chosen.
outcome export_ascii_full(HWND window);         // E1: header, then "DATA  Reals,Imaginaries" and pairs
outcome export_ascii_header(HWND window);       // E2: the header only
outcome export_ascii_reals(HWND window);        // E3: "DATA  Reals Only" and the real parts
outcome export_ascii_data(HWND window);         // E4: "DATA  Reals,Imaginaries" and pairs
outcome export_ascii_ppm(HWND window);          // E5: "ppm,real" pairs only
outcome increment_export_command(HWND window);  // EI: fails, after saying why, when the name was not stepped

// Steps the number in export_filename by one (increment_file_name); 1 when it was stepped.
int increment_export_filename();

// The parts of an export file, written to an open stream; 1 when every line went out whole.
// The nine header lines and the empty line after the user line.
int write_ascii_header(std::FILE* stream);
// The title line and one line a point: the real parts (reals) and the imaginary parts as well
// (imaginaries).
int write_ascii_data(std::FILE* stream, int reals, int imaginaries);
// One "ppm,real" line a point, the first point at the left edge of the spectrum. 0 after a
// warning when there is no spectrometer frequency or no data set.
int write_ascii_ppm(std::FILE* stream);

// Asks for a text file with the open dialog and reads it into the data set: keyword lines (SF,
// SW, OFFSET, POINTS, COMMENT ...) up to a line "DATA", then one point a line ("re" or "re,im")
// up to the number of points named, the rest zero. The data set becomes that one slice at arrayed
// level 0. 1 when it was replaced; 0 when the dialog was cancelled, the file named no points, or
// after a warning (the data set then stays as it was).
int read_ascii_file(HWND window);
