// The user's commands around the digital filter's delay: circular shifts of the data along any
// dimension (RD), the delay measured on the decay itself and turned into a first-order phase after
// the transform (DF), the same followed by a cut of the spectrum's ends (TJ), and the macro
// settings of the rotation. The table delay and the shift of dimension 1 are in group_delay.h.
#pragma once

#include <span>

#include "data/outcome.h"
#include "data/sub_words.h"
#include "platform/window_handle.h"

// SET RDpts n stores |n|; SET RDdirection stores 1 (right) or 0 (left).
void set_RD_points(int n);
void set_RD_direction(int right);

// Circular shift by n points of every line along dimension 2, 3 or 4 (the A and B vectors of
// pairs as lines of their own). Nothing (and done) unless 1 <= n <= the points of that dimension;
// a level without that dimension, or no memory for the line, is said and returned. A shift marks
// the data modified.
outcome rotate_dim2(long n, int direction);
outcome rotate_dim3(long n, int direction);
outcome rotate_dim4(long n, int direction);

// Finds where the signal of the first vector starts (the first of its first 250 points whose
// power reaches 3/4 of their largest), transforms the whole data set along dimension 1 (halves
// exchanged) and clears the decimation. A start between 11 and 149 points is removed as the
// first-order phase B = start x (-357.9) degrees about point 0 on every vector, the header totals
// left alone, and given in `delay` (when not null); otherwise 0 with the data transformed. When
// the transform fails nothing is changed, the delay is 0 and the failure returned.
outcome undigital_filter(int* delay);

// Command handlers: RotateData/RD, DF and JEOLFT/TJ.
outcome rd_command(HWND window, const char* word);
std::span<const sub_word> rd_sub_words();
outcome df_command(HWND window, const char* word);
outcome tj_command(HWND window, const char* word);
std::span<const sub_word> tj_sub_words();
