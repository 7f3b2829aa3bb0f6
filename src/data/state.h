// The data model's state as a whole. Its globals live in the headers of their parts (dataset.h,
// subroutine_state.h, window_state.h, ...); this puts all of them back to the values the program
// starts with, which lets test programs run their cases in any order.
#pragma once

// No data set, no file names, the settings at their defaults, an empty command line, no undo
// steps, no open File C or command log, no sub-routine, macro or link running, no pending mark. Services and
// callbacks that a higher layer installed stay installed.
void reset_data_state();

// The parts whose state is private to their own file.
void reset_undo_state();  // undo.cpp: the slots are forgotten (their files are the caller's)
