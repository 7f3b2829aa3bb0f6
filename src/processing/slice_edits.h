// Edits across the slices of a data set: negating alternate slices or one part of every point
// (invert), merging two 2D files slice by slice (Interleave) and adding the two sides of each
// slice about the offset diagonal of an INADEQUATE spectrum (inadequate).
#pragma once

#include <span>

#include "data/outcome.h"
#include "data/sub_words.h"
#include "platform/window_handle.h"

// Both parts of slices 0, 2, 4, ... (odd counted from 1) or 1, 3, 5, ... (even), or the real or
// imaginary part of every point, negated: at level 1 in cvmxSlices, at level 2 in both vectors
// of the pairs, at level 3 in every plane. Levels 0 and 4 are refused with a warning; without a
// current vector, or with a single slice where slices alternate, a reply tells the failure.
// invert odd / even / real / imag (any case): done and redrawn, a reply (usage or failure), or
// the refusal of the level.
outcome do_invert(HWND window, const char* word);
std::span<const sub_word> invert_sub_words();

// Level 1 only: for slice i the centre c = N/2 - trunc(((S/2 - i) q / 2) / p) (p and q the Hz per
// point and per slice); for j = 0, 1, ... while c - j > 0 and c + j < N the real parts of points
// c - j and c + j both become (Re(c + j) + 3 Re(c - j)) / 2. Another level is refused with a
// warning. A slice whose centre cannot be worked out (a sweep width or count of 0) stays.
outcome inadequate_diagonal();
// inadequate diagonal: done and redrawn, or refused (the usage as a reply) or failed.
outcome do_inadequate(HWND window, const char* word);
std::span<const sub_word> inadequate_sub_words();

// At level 1: the 2D files at path1 and path2 (same points and slices) read in turn as File A and
// merged, file 1's slices at the even places and file 2's at the odd ones; the header and the
// name are file 2's and the data set counts as unmodified. Done and redrawn; refused or failed
// with a message (a failure after a file was read leaves that file loaded).
outcome interleave_2D_files(HWND window, const char* path1, const char* path2);
