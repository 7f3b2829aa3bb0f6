// FX: the baseline fit of FB applied to every vector of the data set at the current arrayed
// level without the user: automatic segments with a least-squares polynomial, or the segments of
// an FB_Mask template with a polynomial, the fudge or the linear spline. Its segments,
// coefficients and template are its own; it reads FB's continuous-baseline setting.
#pragma once

#include "data/cdff_header.h"
#include "data/memory.h"
#include "data/outcome.h"
#include "platform/window_handle.h"
#include "processing/baseline_segments.h"

// FX's own segments, coefficients and template are processing state (processing/state.h).

// FX [path] and FX -p|-1|-f|-2|-s|-3 path: done, replied or refused, or failed.
outcome do_FX(HWND window, const char* word);
// Reads a template into FX_segments (setting the display layout and zoom region as it says);
// done, or the failure (reported).
outcome read_FX_template(const char* path);
// Fits every vector of the level: kind 0 or 1 polynomial, 2 fudge, 3 linear spline; with the
// template flag the segments read last, else automatic ones. Done; refused at level 4 with a
// message; failed (reported; vectors already corrected stay corrected).
outcome fix_baseline_all(int kind, int template_flag);
// The polynomial fit of one vector, through the scratch copy of the zoom region in the zoom
// layout: done, or failed with the box that said why (too few segments or no memory, no noise to
// select by, or the least-squares fit failed); a failed fit leaves the vector as it was.
outcome FX_fit_vector(fcomplex* v, long n, fcomplex* scratch, long scratch_count, int template_flag);
// FX's segment model: the number selected (the segment count with the template flag), 0 too few
// segments or no memory, -1 no segment noise above 0.
int FX_find_baseline(const fcomplex* v, long count, int template_flag);

void reset_FX_state();
