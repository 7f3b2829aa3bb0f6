// File C, the output file built slice by slice: opened with File A's header (or an existing file
// opened to append), each slice appended in order, and on closing rewritten beside itself with
// the number of slices actually written. UpdateHeaderA (UH) rewrites File A with the current
// header the same way. Failures are shown where they arise and returned as the outcome.
#pragma once

#include <cstdio>

#include "data/cdff_header.h"
#include "data/memory.h"
#include "data/outcome.h"
#include "data/state.h"
#include "platform/window_handle.h"

// Reads a header of `type` (1, 2, 3) from the open stream into `record`, leaving headerA and the
// running command log as they were. 1 or 0.
int read_header_record(std::FILE* stream, int type, cdff_header& record);

// Creates File C afresh with File A's header in the header type in force.
outcome open_fileC(HWND window, const char* path);
// Opens an existing File C to write at slice n, or after its last slice for n below 0.
outcome open_fileC_append(HWND window, long n, const char* path);
// Appends the current slice, or a vector of n points (failed: "Error writing slice to File C").
outcome write_slice_to_fileC();
outcome write_vector_to_fileC(const fcomplex* vector, long n);
// Closes File C, writing it over its target. With n the count of slices its header gives (rows x
// planes x cubes) the header stands; otherwise it counts n rows, or the rows written when n is not
// above 0, in one plane. On a failure File C is closed all the same and its target stays as it was.
outcome close_fileC(HWND window, int n);
// Closes File C without writing it: a writer that failed part way leaves the target as it was.
void discard_fileC();
// Drops an open File C without writing it (its target stays as it was): the data model's reset.
void reset_fileC();
// A macro starts: no File C counts as started by it. While a macro runs, SC refuses to start
// afresh a File C it started before (File C closes at each line's end): OC appends to it.
void forget_fileC_starts();
// UH: rewrites File A with headerA (and the tailer of types 1 and 2), keeping the data set as it
// is in memory; its outcome.
outcome UpdateHeaderA(HWND window);

// SC: starts File C with the current slice, or appends it. OC: opens File C to append. CC: closes
// it, and refuses when File C is not open. Their outcomes.
outcome open_fileC_command(HWND window);
outcome open_fileC_append_command(HWND window);
outcome close_fileC_command(HWND window);
