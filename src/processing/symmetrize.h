// Tilt (TILT / TL) and symmetrisation (SY): a 2D data set treated as a picture. The tilt shears
// it by rotating each slice circularly by an amount that grows with its distance from the middle
// slice; the symmetrisation makes it symmetric about its diagonal (or, "tilted", about its middle
// slice) by keeping, of each pair of mirror points, the real part smaller in magnitude.
// Imaginary parts are never touched.
#pragma once

#include <span>

#include "data/memory.h"
#include "data/outcome.h"
#include "data/sub_words.h"
#include "platform/window_handle.h"

// TL [c|cc] [slope]: 1 after tilting, 2 with a reply on the command line when refused.
outcome tilt_command(HWND window, const char* word);
std::span<const sub_word> tilt_sub_words();
// Rotates slices m+t (t = 1, 2, ...; m = P2 / 2) by trunc(slope t) places, to the right for
// direction 1, to the left for 0, and slices m-t the other way; a negative count turns the other
// way. Returns 1.
int tilt_slices(int direction, double slope);
// Rotate n points by one place: left moves each point to the previous index and the first to the
// end; right the other way.
void rotate_left_one(long n, fcomplex* vector);
void rotate_right_one(long n, fcomplex* vector);

// SY [tilted]: done, or refused (the usage as a reply) or failed with the reason.
outcome symmetrize_command(HWND window, const char* word);
// Symmetrisation about the diagonal by arrayed level (0 through files, 1 in memory); failed after
// the message.
outcome symmetrize_square(HWND window);
int symmetrize_in_memory();
// Level 0: the slices of File A symmetrised in one n x n matrix and written as File C, which
// becomes File A. 0 when a slice cannot be written (the caller then takes the file road).
int symmetrize_matrix_to_fileC(HWND window, fcomplex** matrix, long n);
// About the middle slice at level 1: slices m - t and m + 1 + t (m = P2/2 - 1). Returns 1.
int symmetrize_tilted();
