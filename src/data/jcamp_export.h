// The JCAMP-DX exports: EJ writes the real part of the current slice as an XYDATA table with a Hz
// axis (the zoom region only, when the display shows it); E6 writes every slice of the current
// plane as NTUPLES pages, a real and an imaginary page for each, behind the text form of the
// type-3 header. Both write to the export file name when a macro set it, else to the file the save
// dialog gives; File B then names the file. A file is written whole beside its target and takes
// its place only when complete.
#pragma once

#include <cstdint>
#include <cstdio>

#include "data/jcampdxb.h"
#include "data/outcome.h"
#include "platform/window_handle.h"

// EJ and E6: done when the file was written, else why not (cancelled when no file was chosen).
// E6 refuses the pairwise arrayed level, whose pairs its pages cannot hold.
outcome export_jcamp_xydata(HWND window);
outcome export_jcamp_full(HWND window);

// The type-3 header of the current data set (binary form when `native`, else text form with the
// ##VAR_FORM that `compressed` chooses), then the slices: binary, or pages whose values are
// written as floats when `compressed` is set, as integers otherwise. The text form holds the
// current plane of a 3D or 4D set, and its header counts one plane and one cube. 1 or 0; the file
// stays open.
int write_jcamp_file(HWND owner, std::FILE* file, int16_t compressed, int16_t native);
// The NTUPLES pages of every slice of the current plane and the end lines, in units of the Y factors
// of `extremes`, the plane's. 1 or 0.
int write_jcamp_pages(HWND owner, std::FILE* file, int16_t float_values, const jcamp_extremes& extremes);
// Every slice of every plane and cube in the binary form of header type 3, dimension 2 fastest;
// both slices of each pair at the pairwise level. 0 at level 0 for a set of more than one plane,
// whose other planes cannot be read there. 1 or 0.
int write_binary_slices(HWND owner, std::FILE* file);
