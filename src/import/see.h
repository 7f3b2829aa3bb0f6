// The raw binary reader (SEE, SE): a file of bare numbers read straight into the data set as one
// row, laid out as the user says: bytes to skip at the start, the type of the numbers (8-, 16- and
// 32-bit signed integers, 32- and 64-bit IEEE floats), real values or (real, imaginary) pairs, and
// the byte order. Nothing but the point counts of the header changes; the numbers are not scaled.
#pragma once

#include <cstdint>

#include "data/cdff_header.h"  // PATH_SIZE
#include "data/outcome.h"
#include "import/state.h"
#include "platform/window_handle.h"

enum see_word_type : int { SEE_CHAR = 0, SEE_SHORT = 1, SEE_INT = 2, SEE_FLOAT = 3, SEE_DOUBLE = 4 };

// The settings at their start values (0, float, complex, little-endian, no path).
void reset_see_settings();

// Replaces the data set by the numbers of the file at `path`: one row of n points, n the whole
// words (pairs) after the bytes skipped. The file is only read. A skip outside the file, a file
// holding no whole word (pair), a data set too large or memory too short is refused with a
// warning, and the data set stays as it was. Done, or why not.
outcome read_raw_file(HWND window, int32_t bytes_to_skip, int word_type, int complex_pairs, int big_endian,
                      const char* path);

// The dialog "SEE" over the settings: 1 for OK, 0 for Cancel (which puts the settings back).
using see_dialog_fn = int (*)(HWND window);

// SEE [Bytes2Skip WordType real|complex big|little FileName]: with all five words, reads the file
// at once; with none, asks for the file (open-file dialog on SEE_path) and the settings (`dialog`)
// first. Each word is stored as it is accepted; a missing or wrong word is answered on the command
// line (refused). Done after a read, else the read's refusal or failure.
outcome do_SEE(HWND window, const char* word, see_dialog_fn dialog);
