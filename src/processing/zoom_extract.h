// Cutting the data set: the current vector cut to a stored zoom region (X0-X9), to the displayed
// region or to a ppm range (extract / XT, the macro's DO EXTRACT_PPM), and the slice table cut to
// a range of slices (XT -2).
#pragma once

#include <span>

#include "data/outcome.h"
#include "data/sub_words.h"
#include "platform/window_handle.h"

// The current vector's points between the edges of stored region n (data/zoom_store.h) become a
// data set of one slice: its sweep width the region's width (when dimension 1 is a spectrum), its
// offset the region's centre, shown as real parts over the whole new vector. An edge beyond the
// data is taken at the data's end and the edges are taken in either order; a region wholly beyond
// the data is refused with a warning. data_modified stays as it was. Done, or why not (nothing
// changed).
outcome extract_zoom_region(int n);

// Xn as the command table runs it, n being the entry's digit.
outcome extract_zoom_region_action(HWND window, const char* word, int n);

// The same cut to the zoom region shown (zoom_x0 .. zoom_x1). Failed without data.
outcome extract_displayed_region();
// The same cut between two shifts in ppm (in Hz when dimension 1 has no spectrometer frequency),
// in either order; a range wholly outside the data is refused with a warning. `command` names the
// command in a reason.
outcome extract_ppm_region(double first, double second, const char* command);

// extract / XT: without a word the cut to the displayed region; "-2" FirstHalf, LastHalf or
// StartSlice EndSlice (one-based) keeps those slices. Done, or refused (the usage as a reply) or
// failed with the reason.
outcome extract_command(HWND window, const char* word);
std::span<const sub_word> extract_sub_words();
// Keeps slices start..end (0-based) of a set at arrayed level 1. Done, or why not.
outcome extract_slices(HWND window, long start, long end);
