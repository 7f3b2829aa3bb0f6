// Slice access: making one slice of the current data set current at any arrayed level, reading a
// single slice of a native file, and the slice reader of the 2D displays.
//
// At level 0 only the current slice is in memory (row 0 of cvmxSlices, slice slice_index of
// File A); every other slice is read from File A when it is asked for. At levels 1 to 4 every
// slice is in memory and making one current only moves show.cvNMRdata. Slice numbers are 0-based;
// messages show them 1-based.
#pragma once

#include <cstdint>
#include <cstdio>

#include "data/memory.h"
#include "data/outcome.h"
#include "platform/window_handle.h"

// Reads slice n of the first plane and cube of the native file at `path` (any header type; opened
// read-only) into the current data set at level 0; headerA becomes that file's header. At or beyond the slice
// count of the current set, n becomes the last slice, except inside a macro or link, where it is refused. The
// data set is replaced only when the slice was read whole; a missing slice inside a macro or link
// also ends the link and closes File C. 1 or 0.
int get_slice(HWND window, const char* path, long n);

// Makes slice n of File A's data set current in the current plane and cube: level 0 reads it from
// File A (every plane and cube of the file can be read), levels 1 to 4 point show.cvNMRdata at it.
// n is bounded as by get_slice. 1 or 0.
int Set_sliceA(long n);

// A place the user names with 1-based numbers: slice (dimension 2), plane (3) and cube (4).
struct slice_choice {
    long slice, plane, cube;
};
// The planes and cubes the level in force holds: every one at level 0 (read from File A) and 4;
// plane 1 of cube 1 at levels 1 and 2; the planes of cube 1 at level 3.
long planes_held();
long cubes_held();
// The current place by the user's numbers (1-based), each held within the data set.
slice_choice current_slice_choice();
// Makes the slice at `choice` current, for every command, statement and link step that selects
// one (SL, SETX, SETY, SETZ, XYZ, Plane, SET SL, ASK SL, the link step IN): refused with the reason, nothing
// moved, when the data set has no such slice, plane or cube or when the level in force does not hold it;
// failed with `failure` when it could not be made current.
outcome select_slice(const char* command, slice_choice choice, const char* failure);

// Loads slice n (0 .. points[1] - 1) for the 2D displays. Without a stream, levels 1 to 4 point
// show.cvNMRdata at it (level 4 also sets slice_index); level 0 gives 0. With a stream (File A,
// open), the slice is read from it into show.cvNMRdata. 1 or 0.
int get_display_slice(std::FILE* stream, long n);

// Frees the four slice tables and nulls them, show.cvNMRdata with them. Returns 1.
int free_arrayed_data();

// Makes `table` (one row of n points, as alloc_cvmx(1, n) gives it) the whole data set: the
// tables of every level are freed, the arrayed level becomes 0, the counts n x 1 x 1 x 1, the
// position 0 and the row the current slice. The data model owns the table from then on.
void install_single_row(fcomplex** table, int32_t n);

// The row of slice n in the table of the current level (at the current plane and cube), or null
// when the level holds no such slice.
fcomplex* arrayed_slice(long n);
