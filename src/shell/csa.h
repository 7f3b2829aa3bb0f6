// The CSA powder pattern: the solid-state line shape of a chemical-shift-anisotropy tensor
// (principal values sigma_xx, sigma_yy, sigma_zz) as a sum of Lorentzian lines over a grid of
// crystal orientations, on the frequency axis of the data set, drawn over the 1D display with
// its parameters. The pattern is a vector of its own; the data set is not changed.
#pragma once

#include <span>

#include "data/memory.h"
#include "data/outcome.h"
#include "data/sub_words.h"
#include "platform/dc.h"
#include "platform/window_handle.h"

struct view_context;

// CSA [on | off | clear | ? | sigma_xx v | sigma_yy v | sigma_zz v | width v |
//      <sigma_xx> <sigma_yy> <sigma_zz> <width>]: done (? and the usage with a reply); refused when a
// named value is missing or no number, failed when memory is short.
outcome do_csa(HWND window, const char* word);
// CSA's sub-words, which CSA dispatches from.
std::span<const sub_word> CSA_sub_words();
// Adds the pattern of the tensor (line half-width `width` Hz, amplitude factor `amplitude`) to
// the real parts of `pattern`, `n` points on the frequency axis of headerA (spectrometer frequency
// F of dimension 1, each line centred at -F (1 - xx - yy - zz) Hz).
void calc_CSA(float sigma_xx, float sigma_yy, float sigma_zz, float amplitude, float width, fcomplex* pattern,
              long n);
// Draws the pattern and its parameters while it is on; a pattern shorter than the data set is
// drawn only as far as it reaches.
void paint_CSA(const view_context& view, DC& dc, int width, int height);
// Releases the pattern (window destruction).
void free_CSA();

int is_CSA_on();
// The pattern and its length (null and 0 when none has been computed).
const fcomplex* get_CSA_pattern(long* n);

// The start values: off, no pattern, sigma 3, 0, -55, width 40 Hz, amplitude 1000.
void reset_CSA();
