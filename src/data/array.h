// The arrayed levels: moving the data set between the non-arrayed layout (only the current slice
// in memory) and the four in-memory layouts, and the ARRAY / AR command.
//
// Every entry reads File A afresh from its data offset into a new table and installs it only when
// that worked, so a refusal or failure leaves the data set as it was. At level 2 the dimension-2
// count of headerA counts pairs: entering from a 2D set halves it and leaving doubles it, except
// for the pairs of tppi2pairwise, each made of one slice. Each entry is done when the data set is
// at its level afterwards (also when it already was), else refused or failed with the reason.
#pragma once

#include <span>

#include "data/outcome.h"
#include "data/sub_words.h"
#include "platform/window_handle.h"

// ARRAY / AR: the word read from the command line selects the level (none: leave the level, or
// at level 0 the level the process type implies).
outcome array_command(HWND window, const char* word);
// Its sub-words.
std::span<const sub_word> array_sub_words();

outcome enter_complex_arrayed(HWND window);   // level 1: every slice a row
outcome enter_pairwise_arrayed(HWND window);  // level 2: slices 2k and 2k + 1 form pair k
outcome enter_tppi2pairwise(HWND window);     // level 2: slice k is vector A of pair k, B stays zero
outcome enter_3D_arrayed(HWND window);        // level 3: planes of rows
outcome enter_4D_arrayed(HWND window);        // level 4: cubes of planes of rows
// The file's slices each entry of dimension 2 holds at the current level: 2 for the pairs of
// level 2 (but those of tppi2pairwise, each made of one slice), else 1.
long slices_per_entry_of_dimension_2();
// Back to level 0 with the current slice kept (asking first when the data are modified and no
// macro runs); the other slices in memory are dropped. Done when at level 0 afterwards; cancelled
// when the question was not answered Yes.
outcome exit_arrayed_mode(HWND window);

// The slices of File A (rows x planes x cubes), and those of them the data set holds at its level
// (one at level 0; the rows of one plane at levels 1 and 2).
long fileA_slices_in_file();
long fileA_slices_held();
// The place in File A (0-based, rows first, then planes, then cubes) of the current slice.
long current_slice_place();
