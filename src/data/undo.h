// The undo ring: before each typed command the data set is saved into one of ten scratch files
// ("Undo0.tmp" to "Undo9.tmp" in the folder of temp_file_path), and each undo step reads the
// newest saved state back and steps the ring back, so repeated steps walk back through up to ten
// earlier states. A slot file is a native data file in File A's header type: the header, the
// rows of cvmxSlices and, for header types 1 and 2, the text tailer.
//
// Only data sets held in cvmxSlices are saved: a one-slice set at level 0 and every set at level
// 1. A multi-slice set at level 0 lives in File A, and the tables of levels 2 to 4 are not held
// by the ring, so at those levels undo neither saves nor restores.
#pragma once

#include "platform/window_handle.h"

constexpr int UNDO_SLOTS = 10;

// UN (1), UF (0) and the configuration key UNDO.
void set_undo(int value);
int get_undo();

// Saves the data set into the next slot. 0 when nothing was saved: no current slice, a macro or
// link running, a multi-slice set at level 0, levels 2 to 4, or a failed write (the ring and the
// slot's previous state are then as they were).
int save_undo(HWND window);
// Reads the newest saved state back (undo on, a slot saved, levels 0 and 1) and steps the ring
// back; the first slice is current and the data set is marked modified. 1 or 0; on 0 the data set
// is as it was.
int restore_undo(HWND window);
// At exit: deletes every slot file the ring made and forgets the slots.
void delete_undo_files();

// The slot of the newest saved state, 0 to 9, and the ring's steps.
int get_undo_index();
void undo_step_forward();
void undo_step_back();
// The slot file's path, or empty while the slot has not been used.
const char* undo_file_name(int slot);
