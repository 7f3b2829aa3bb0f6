// The simple baseline corrections: a constant offset, or a straight line through the averaged
// ends of a vector or of a region, taken out of one vector of complex points; the BC, BA, BF, FR,
// BRUKER/BR, JEOL/JE and BZ commands built on them.
#pragma once

#include <span>

#include "data/memory.h"
#include "data/outcome.h"
#include "data/sub_words.h"
#include "platform/window_handle.h"

// Points averaged at each end of a region by bc_line_ends and FR; 0 selects them from the
// region's length. Start value 0; a negative value is stored as 0.
int get_points_to_average();
void set_points_to_average(int n);
// The ZeroPts setting of BRUKER/JEOL: 1 cuts the skipped points off before the correction and
// pads with zeros after it. Start value 0.
int get_zero_pts();
void set_zero_pts(int on);

// Subtracts the mean real and imaginary parts of the last tenth of the points from every point;
// a vector too short for one such point (n < 10) is left as it is.
void bc_fid(fcomplex* v, long n);
// bc_fid on the current vector with the wait cursor and a redraw; nothing below 64 points.
void bc_fid_current(HWND window, fcomplex* v, long n);
// Straight-line correction of the real parts between the averaged ends of [start, end); points
// before the region lose the left mean, those after it the right mean. 0 (nothing done) when the
// region is empty, reversed or not inside the vector.
int bc_line_ends(fcomplex* v, long n, long start, long end);
// The line through the means of `average` points at each end, `skip` points in from each end,
// subtracted from real and imaginary parts; the skipped points lose the nearer end's means.
// 1 done; 0 refused (vector unchanged) when the two averaged ranges do not fit apart in the vector.
int bc_offset_tilt(fcomplex* v, long n, long average, long skip);
int bc_offset_tilt_d(dcomplex* v, long n, long average, long skip);
// Adds `offset`, and a ramp rising by `tilt` across [start, end), to the real parts (points from
// end on get offset + tilt); marks the data modified.
void add_offset_tilt(fcomplex* v, long n, long start, long end, float offset, float tilt);
// Zeroes the zoom region of the current vector (up to its end). 1 done, 0 when the region starts
// past the vector or there is none.
int zero_zoom_region();

// BC on every vector of the current level, skipping `skip` points at each end of a spectrum.
// Done, or refused at a level it does not serve (reported).
outcome do_bc(HWND window, long skip);
// Subtracts the mean real and imaginary parts of all points.
void do_ba(HWND window, fcomplex* v, long n);
// bc_line_ends over [first, last) with the wait cursor and a redraw; nothing (0) when the region
// reaches past the vector or is empty; 1 done.
int do_BF(HWND window, fcomplex* v, long n, int first, int last);
// The line correction inside the zoom region of the current vector only.
void do_fr();
// BRUKER/JEOL with the maker word "BRUKER" or "JEOL": done (ZeroPts with a reply), or refused or
// failed with the reason.
outcome do_bc_vendor(HWND window, const char* word, const char* maker);
// BZ [all]: done, or refused (the usage as a reply) or failed with the reason.
outcome do_BZ(HWND window, const char* word);

// Command handlers.
outcome bc_command(HWND window, const char* word);
outcome ba_command(HWND window, const char* word);
outcome bf_command(HWND window, const char* word);
outcome fr_command(HWND window, const char* word);
outcome bruker_command(HWND window, const char* word);
outcome jeol_command(HWND window, const char* word);
// The sub-words of BRUKER and JEOL, which both dispatch from.
std::span<const sub_word> vendor_baseline_sub_words();
outcome bz_command(HWND window, const char* word);
