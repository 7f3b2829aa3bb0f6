// The oxygen-17 spectrum of water: a 1:2:1 triplet from the coupling to the two protons whose
// splitting shrinks as the protons exchange faster, each line a Lorentzian. The simulation is made
// as a free-induction decay over the points of dimension 1 and transformed; two fits adjust it to
// the data with the simplex driver.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "data/memory.h"
#include "data/outcome.h"
#include "data/sub_words.h"
#include "simulation/state.h"

// The simulation's settings and spectrum (water_state_t, water_state) are simulation state
// (simulation/state.h).

void reset_water_state();

// J^2 / (J + 1 / lifetime): J for slow exchange, towards 0 for fast.
float exchange_split(float coupling, float lifetime);
// The simulated FID of n points into v (SW, O1 and the acquisition mode of dimension 1 of headerA).
void water_model(fcomplex* v, long n, float freq, float split, float linewidth, float amp);
// The simulation made afresh and transformed, shown: 1, or 0 when there is no memory.
int recompute_water();
// The simulation when it belongs to the current data (as many points); null otherwise.
const fcomplex* current_water_data();
// The displayed region: the zoom region in the zoom layout, else every point; false without data.
bool water_region(long* first, long* last);
// RMS difference between simulation and data real parts over the displayed region; 0 without a
// simulation of the data's length or with fewer than two points.
float water_deviation();
float water_cost3(float* p);  // freq, amp, lifetime
float water_cost4(float* p);  // freq, amp, lifetime, linewidth
int water_fit3();
int water_fit4();
void free_water_data();

// The command's words: the outcome of "water <word> [value]" (replied asks for the usage reply;
// refused for a missing or bad value, failed without data or memory). *redraw tells whether the display
// should be redrawn. A first word that is a number starts "<freq> [<lifetime> [<linewidth>]]".
outcome water_command(const char* word, const char* value, const char* value2, const char* value3,
                      int* redraw);
// The words after "water" that pick a setting or an action ("water lifetime 0.01", "water off").
std::span<const sub_word> water_sub_words();
