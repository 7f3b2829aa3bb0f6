// Tags: a half-size data set built from the real or imaginary parts of alternate slices (TR, TI)
// and put in place of the data set or appended to File C (ST). One tag set is kept for each of
// levels 0, 1 and 3; the first TR or TI of a level fills its real parts, the next its imaginary
// parts, so TR then TI pairs the reals of the even slices with the imaginaries of the odd ones.
#pragma once

#include "data/outcome.h"
#include "platform/window_handle.h"

// TR and TI at the current level: level 0 the current vector, level 1 slices 2k (first call) or
// 2k + 1 (later calls) into tag slice k, level 3 the same in every plane. Done; else refused or
// failed (level, memory, or a tag set made for a data set of another size), with a warning.
outcome tag_reals();
outcome tag_imags();

// ST's worker. Levels 1 and 3: the tag set of the level replaces the slice table, the slice count
// halves and the current slice stays (slice 0 when it is gone). Level 0: the tag vector becomes
// the current vector and is appended to File C, which must be open. The tag set is gone when it
// was used. Done; failed when there is no tag set of the level fitting the data set, or the write
// failed (the tags are then kept). Neither redraws nor marks the data modified.
outcome save_tags();
// Failed with its reason when the arrayed level in force has nothing tagged to save.
outcome tags_to_save();

// Frees every tag set.
void free_tags();

// TR and TI as the command table runs them, with the wait cursor.
outcome tr_command(HWND window, const char* word);
outcome ti_command(HWND window, const char* word);
