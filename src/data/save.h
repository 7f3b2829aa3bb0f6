// The commands that write the current data set to disk: SaveFile (SA) under File A's name,
// SaveFileB (SB) under File B's, S2 for a whole 2D data set, and the line-fit sub-routine's saver
// of its calculated spectrum. (SC, which builds File C slice by slice, lives with File C.)
//
// A save at arrayed level 0 writes the displayed slice as a 1D file; levels 1 to 4 write the
// whole data set. While a FindFile walk runs every save goes into the walk's result folder.
#pragma once

#include "data/cdff_header.h"  // PATH_SIZE
#include "data/outcome.h"
#include "data/state.h"
#include "platform/window_handle.h"

// The worker of SA and SB: `name` and `title` are the name slot and its title slot; `which` is
// 0 for File A, 1 for File B (anything else: the dialog is always shown); `named` is 1 when the
// command line gave the name. The dialog is skipped for a named save, for names being stepped,
// and in a macro that named the file. On success the data set is no longer modified, the data
// folder follows the file and the window shows its title; at level 0 the data set becomes the 1D
// set that was written. A failure leaves names, point counts and the path text as they were.
// Done, or refused, failed or cancelled with the reason.
outcome save_file(HWND window, char* name, char* title, int which, int named);
// Writes the data set as "$" + File A's name into the FindFile result folder. 1 or 0.
int save_file_in_find(HWND window);

// SA and SB: a word names the file (a bare name lies in the data folder); without one, a name in
// the run's scratch folder (an import of a batch run) is saved under its title in the data folder.
outcome save_file_command(HWND window, const char* word);
outcome save_file_B_command(HWND window, const char* word);

// S2: writes the whole 2D data set under a name chosen in the dialog; onto File A's own name only
// the displayed slice is rewritten in its place. The data set in memory, its names and its
// modified flag stay as they were.
outcome save_2D_command(HWND window);
// Writes every slice of the data set (rows, planes and cubes) to `path`; at level 0 onto File A
// itself only the current data, into the slice at place `slice` of File A (rows first, then
// planes, then cubes). 1 or 0.
int File_2D_Write(HWND window, long slice, const char* path);

// The line-fit sub-routine's "Save Digitized Simulation": its calculated spectrum as a 1D file
// under a name chosen in the dialog; the data set and its names are not changed. 1 or 0.
int save_LF_simulation(HWND window);

// Keeps the data set (as a save at its level writes it) in a new file beside File A (in the data
// folder as "untitled" when File A has no name, and under File A's name there when File A is a
// scratch file of this run): File A's name followed by ".unsaved", or
// ".unsaved2" ... ".unsaved99" when that exists; no file is replaced. The data set, its names and
// its modified flag stay as they were. 1 with the path in `kept` (PATH_SIZE), or 0.
int keep_changes_in_new_file(HWND window, char* kept);

// 1 when File A's extension is "tmp" in any case.
int fileA_is_tmp();
