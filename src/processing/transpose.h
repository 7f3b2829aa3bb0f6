// TRANSPOSE / TD: exchanging dimension 1 of the data set with dimension 2, 3 or 4, so that the
// next transform or window reaches another dimension. At arrayed level 0 the file is transposed
// into a new native file built through File C, which then becomes File A; at levels 1 to 4 the
// slice table is replaced by a transposed copy (at level 2 with the pair recombinations). The
// per-dimension header fields of the two exchanged dimensions are exchanged with the data.
#pragma once

#include <cstdio>

#include "data/cdff_header.h"
#include "data/outcome.h"
#include "platform/window_handle.h"

// Transpose codes: 2, 3 and 4 exchange dimension 1 with that dimension (3 and 4 only where the
// level has it); at level 2, 4 is the hypercomplex, 5 the echo/anti-echo recombination and 6 the
// plain transpose of the pairs.
enum : int { TD_DIM2 = 2, TD_DIM3 = 3, TD_HYPER = 4, TD_ECHO = 5, TD_NOSWAP = 6 };

// TD [2|3|4|AiBr|hyper|AiBi|echo|noswap]; without a word the code comes from the process type.
// Done, or refused or failed with the reason.
outcome TD_command(HWND window, const char* word);
// The driver by arrayed level; `path` must be File A's. Failed after the failure was shown.
outcome do_TD(HWND window, const char* path, int code);
// Appends the transpose of the 2D native file `path` (sizes of headerA) to the open File C: P1
// slices of P2 points. Failed after the failure was shown.
outcome TD_2D_file(HWND window, const char* path);

// Opens the native file at `path` for reading at its first slice, its header in `record`; null
// when it cannot be opened or its header read.
std::FILE* open_slices(const char* path, cdff_header& record);
// The output of a file transpose or symmetrisation, File C: the name a running macro or link has
// set, else the save dialog's choice; never File A itself. Done, or how it failed after the message.
outcome choose_fileC_output(HWND window, const char* fileA);
// Commands that work on File A as it is on disk ask before unsaved changes are dropped; while a
// macro or link runs, where nobody is asked, they are refused. Done to go on, cancelled when the
// user keeps the changes.
outcome may_drop_changes(HWND window, const char* command);

// The in-memory transposes of levels 1 to 4; each leaves the data set and header untouched when
// it cannot allocate the new table (failed after the box).
outcome TD_2D();
outcome PairWise(int code);
outcome TD_2to1();
outcome TD_3to1();
outcome TD_4D_2to1();
outcome TD_4D_3to1();
outcome TD_4D_4to1();

// Exchange the per-dimension fields of dimension 1 and dimension 2, 3 or 4 in `header`, the
// stored phase totals and the zoom region with them.
void swap_header_dims_1_2(cdff_header& header);
void swap_header_dims_1_3(cdff_header& header);
void swap_header_dims_1_4(cdff_header& header);
