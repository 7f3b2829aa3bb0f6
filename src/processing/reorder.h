// Reordering edits: values of the data set moved or exchanged without arithmetic. Shifts by whole
// points (LS, RS), real and imaginary parts exchanged (RI), interleaved into a real vector of twice
// the length and back (shuffle, unshuffle), the point order reversed along a dimension (SR),
// exchanges between the A and B vectors of PairWise data (SwitchAB) and two byte-order repairs
// (BS, BV).
#pragma once

#include <span>

#include "data/memory.h"
#include "data/outcome.h"
#include "data/sub_words.h"
#include "platform/window_handle.h"
#include "processing/state.h"

// ab_switched (1 while the A and B vectors of the PairWise data stand exchanged by SwitchAB) is
// processing state (processing/state.h).

// Every vector of levels 0-3 moved by n points to the left (point k := point k + n, the last n
// points 0) or to the right (point k := point k - n, the first n points 0); n in 1..N-1. Another
// level is refused with a warning and nothing moves.
outcome left_shift(long n);
outcome right_shift(long n);
// One vector of N points moved by d points: d > 0 to the left, d < 0 to the right, the uncovered
// points 0 (a move of N or more clears the vector).
void shift_vector(fcomplex* v, long N, long d);

// swap_re_im (data/point_swaps.h) on every vector of levels 0-3; level 4 is refused.
outcome swap_re_im_all();

// Destination point 2k := (Re source k, 0), 2k+1 := (Im source k, 0), for the n source points.
int interleave_re_im(const fcomplex* source, long n, fcomplex* destination);
// Destination point k := (Re source 2k, Re source 2k+1) for k = 0..n/2-1; an odd last point is
// dropped and the imaginary parts of the source are not read.
int deinterleave_re_im(const fcomplex* source, long n, fcomplex* destination);
// Every vector of levels 0-4 replaced by its interleaved (2N points, acquisition mode 0) or
// de-interleaved (N/2 points, acquisition mode 1) form; the first vector becomes current.
// 1 done, 0 when memory is short or there are no data (nothing changed).
int shuffle_all();
int unshuffle_all();

// Exchanges point i and point n-1-i for i = 0..n/2-1.
void reverse_points(fcomplex* v, long n);
// The point order reversed along dimension 1 (levels 0-4), 2 (levels 1-4), 3 (levels 3-4) or
// 4 (level 4); another level, or no work memory, is refused with a warning and nothing moves.
outcome do_sr_1D();
outcome do_sr_2D();
outcome do_sr_3D();
outcome do_sr_4D();

// The exchanges of SwitchAB on every pair of cvmxPairs: whole points (and ab_switched toggled),
// real parts, imaginary parts, Re A with Im B, Im A with Re B. 0 when there are no pairs, else 1.
int switch_AB_full();
int switch_AB_real();
int switch_AB_imag();
int switch_ArBi();
int switch_AiBr();

// Points of the n of `row` that reversing the bytes of each float would turn from finite numbers
// into NaN or infinities, or back.
long byte_reversal_changes_finiteness(const fcomplex* row, long n);
// Done when `changed` is 0; else `command` is refused in a box that counts the points: a reordering
// that makes numbers NaN, or NaN numbers, is no reordering of these data.
[[nodiscard]] outcome refuse_finiteness_change(long changed, const char* command);

// BS: every float of the data set byte-reversed (levels 0, 1 and 3; others refused).
outcome byte_swap_command();
// BV: the real and imaginary parts of the current vector taken as 32-bit integers (truncated,
// held within the int32 range, NaN as 0) with their 16-bit halves exchanged.
outcome vax_swap_command();

// The commands as the command table runs them: done (some with a reply on the command line), or
// refused or failed with the reason.
outcome do_left_shift(HWND window, const char* word);        // LS [n]
outcome do_right_shift(HWND window, const char* word);       // RS [n]
outcome do_swap_re_im(HWND window, const char* word);        // RI
outcome do_shuffle(HWND window, const char* word);           // shuffle
outcome do_unshuffle(HWND window, const char* word);         // unshuffle
outcome do_spectrum_reverse(HWND window, const char* word);  // SR, SpectrumReverse [1D / 2D / 3D / 4D]
outcome do_switch_AB(HWND window, const char* word);         // SwitchAB, AB [zero / real / imag / ...]
std::span<const sub_word> switch_AB_sub_words();             // SwitchAB's sub-words
outcome bs_command(HWND window, const char* word);           // BS
outcome bv_command(HWND window, const char* word);           // BV
