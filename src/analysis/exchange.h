// Two equally populated sites exchanging with a given lifetime: the simulated spectrum over the
// frequency axis of the current data set, kept for the 1D display's overlay.
#pragma once

#include <span>

#include "data/memory.h"
#include "data/services.h"
#include "data/sub_words.h"

struct exchange_parameters {
    float freq1 = 1500.0f;    // Hz
    float freq2 = 1660.0f;    // Hz
    float lifetime = 0.002f;  // s
    float linewidth = 48.0f;  // Hz, applied as an exponential window
    float amp = 40000000.0f;
};

// "exchange <freq1> <freq2> <lifetime> <linewidth>", or on, off, clear, or a parameter name and
// its value. Done; refused with the usage as a reply, or for a name without its value; failed
// without memory.
outcome exchange_command(HWND window, const char* word);
// Exchange's sub-words, which Exchange dispatches from.
std::span<const sub_word> exchange_sub_words();

// The line shape at frequency v (Hz) before the linewidth window.
float exchange_line_shape(const exchange_parameters& p, float v);

const exchange_parameters& get_exchange_parameters();
int get_exchange_show();
// The simulated spectrum (points of dimension 1 of headerA when it was made), or null.
const fcomplex* get_exchange_data();
long get_exchange_points();
void free_exchange_data();
// Start values, nothing shown, nothing held.
void reset_exchange_state();
