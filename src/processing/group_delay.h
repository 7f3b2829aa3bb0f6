// The digital filter's group delay: decays recorded through a decimating filter begin some tens of
// points late. The delay comes from a table indexed by the decimation factor and the filter's
// firmware version, and is removed by a circular left shift of every decay before the transform.
#pragma once

#include "data/memory.h"
#include "platform/window_handle.h"
#include "processing/state.h"

// The rotation settings (RD_points, RD_direction; SET RDpts / RDdirection, the rotation dialog)
// are processing state (processing/state.h).

// The delay in points for decimation a, firmware version v and a stored delay g, read against
// the spectrometer text and decimation of headerA.
float group_delay_points(int a, int v, int g);

// Circular shift of one vector by n points: right gives new[i] = old[(i - n) mod N], left
// new[i] = old[(i + n) mod N].
void rotate_vector(fcomplex* v, long N, int direction, long n);
// rotate_vector on every vector of the data set (levels 0 to 4); 0 unless 1 <= n <= N.
int rotate_vectors(long n, int direction);
// Removes the delay: automatic (from the transform) looks it up; otherwise a running macro or
// link uses RD_points, and the rotation dialog asks. Clears the decimation when shifted; always
// marks the data modified. Returns 1.
int rotate_data(HWND window, int automatic);

// The ROTATION dialog that rotate_data asks, which the shell registers at start: it edits
// RD_points, RD_direction and the decimation and firmware version of headerA as the user types,
// and returns 1 for OK (rotate now) or 0 (no rotation). With none registered (core tests, tools
// without a window) the answer is 0.
using rotation_dialog_fn = int (*)(HWND window);
void set_rotation_dialog(rotation_dialog_fn dialog);
