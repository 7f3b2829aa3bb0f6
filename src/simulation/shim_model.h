// The shimming simulator's model: a sample of some length in a magnet whose field along the
// sample axis carries its own hidden error of each order Z0 to Z8, corrected by nine shims. The
// field offset at each point of the sample is the sum of the nine orders; every point adds a
// phasor at its own frequency to a simulated FID, which is broadened and transformed into a
// spectrum. The lock level (the spectrum's tallest real value) and the FID area (the sum of the
// FID's absolute values) read 10000 for the uniform field of the first build. A timed challenge
// randomises the magnet and scores how well and how fast the user shims it back.
//
// Everything here is arithmetic on module globals; the sub-routine that shows and drives the
// model is the display's (display/shim_display.h).
#pragma once

#include <cstdint>
#include <ctime>

#include "data/memory.h"
#include "simulation/state.h"

constexpr int MAX_SAMPLE_HALF = 250;  // at most 2 x 250 + 1 sample points
constexpr int MAX_SAMPLE_POINTS = 2 * MAX_SAMPLE_HALF + 1;
// The largest point count the Parameters dialog accepts; larger counts keep the buffers as they
// are (every repaint synthesises sample points x points phasors).
constexpr int32_t MAX_QEL_POINTS = 65536;

// The model's records (shim_model_record), the FID and spectrum, the orders' flags, the picture
// chosen, the challenge (shim_challenge) and the references (shim_references) are simulation
// state (simulation/state.h).

// Whether the shimming sub-routine runs (the one flag of data/subroutine_state.h, by both names
// its callers use).
int is_QEL_active();
int is_shim_sim_active();

// Program start: both records zero, no buffers, no challenge.
void reset_shim_model_state();

// ---- Building and recomputing -------------------------------------------------------------------
// The defaults of every field (and `level` 4 of the magnet), the spectrum picture, the sine table.
int QEL_model_defaults();
// Whether both buffers exist.
int QEL_model_built();
// Defaults, buffers of 256 points and the references of the uniform field; 0 (nothing kept) when
// the buffers cannot be had.
int QEL_first_build();
// The changed order terms, the sample profile, the FID and its broadening; the number of sample
// points that fell inside the sweep window.
int make_field_profile();
// The FID of the first `count` profile points; the number of points used.
int make_QEL_FID(int count);
// Point i of the FID times exp(-i k).
void broaden_QEL_FID(double k);
// The spectrum: the FID with its first point averaged with its last, transformed, halves swapped.
void QEL_FFT();
// The four figures of merit; with `reference` the two references as well.
void measure_QEL_FID(int reference);
void find_spectrum_maximum();
void freeze_spectrum_reference();
float spectrum_normaliser();
// One evaluation: profile, spectrum, figures of merit (the current ones become the previous).
void recompute_shim_model();
// The figure automatic shimming maximises: the FID area in the FID picture, else the lock level.
int32_t QEL_metric();
// The points and the sample profile of the last profile computation.
int QEL_sample_count();
const float* QEL_sample_profile();

// ---- Settings ------------------------------------------------------------------------------------
// setting[n] moves by increment[n] x sensitivity (at least 1), up or down. The caller marks the order.
void shim_step(shim_model_record& record, int n, int up);
void mark_all_terms_changed();
// A shim key: '0' to '8' raise Z0 to Z8 by one step, ')', '!', '@', '#', '$', '%', '^', '&', '*'
// (the shifted digits) lower them; the order is marked changed. Other keys do nothing.
void adjust_shim_by_key(int key);
void increase_shim_sensitivity();
void decrease_shim_sensitivity();
// The point count for a typed value: next_power_of_two, both buffers made anew (zeroed). 1, or 0
// when the count cannot be had (above MAX_QEL_POINTS or no memory): count and buffers then stay.
int set_QEL_points(int32_t typed);
// The vertical scale for a scroll position: scale_position = -position, 2^(scale_position/100).
void set_QEL_vertical_scale(int position);
// 1 the spectrum picture, 2 the FID picture; other values are ignored.
void set_shim_sim_display_type(int type);

// ---- The Z1 profile: a strong Z1 gradient images the sample along z -------------------------------
void begin_Z1_profile();
void end_Z1_profile();
void negative_Z1_profile();
void positive_Z1_profile();
void remove_Z1_profile();
int is_Z1_profile_active();
// Forgets a parked value (every entry into the sub-routine).
void clear_Z1_profile();

// ---- The challenge ---------------------------------------------------------------------------------
void zero_magnet_gradients();
// Starts a challenge: shims and magnet zero, the uniform lock level kept, the magnet randomised,
// the clock started.
void randomize_shim();
// Random errors for orders 1 to record.level, seeded from the UTC clock.
void randomize_shims(shim_model_record& record);
void set_shim_sim_answer_display(int on);
int get_shim_sim_answer_display();
// Ends a challenge's timing; the elapsed seconds.
int32_t stop_QEL_clock();
// stop / start lock level (0 before any challenge), kept in lock_recovery_ratio.
float lock_recovery();
int32_t QEL_score();

// A figure of merit or a setting from a float: truncated toward zero, 0 for NaN, held within
// int32 (a sweep or line width typed as 0 makes the scaled figures undefined).
int32_t truncated_to_int32(float v);

// Frees both buffers (program exit).
void free_QEL_buffers();
