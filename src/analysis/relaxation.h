// Relaxation and first-order kinetics data: one (time, value) pair per delay of a series, the
// times being File A's D1 list; a relaxation or kinetics model fitted to the pairs with the
// simplex minimiser, and the table as text.
#pragma once

#include <string>

#include "data/memory.h"
#include "data/outcome.h"
#include "platform/window_handle.h"

// Fit functions and selection types (the codes of the parameter dialog's buttons).
enum : int {
    DR_T1_IR = 201,
    DR_T1_3IR = 202,
    DR_T2_SINGLE = 203,
    DR_T2_MULTIPLE = 204,
    DR_PRODUCT = 1365,
    DR_REACTANT = 1366,
};
enum : int { DR_AREA = 130, DR_POINT_HEIGHT = 131, DR_INTERPOLATED_HEIGHT = 132 };

constexpr int DR_MAX_PAIRS = 64;

struct relaxation_data {
    float values[DR_MAX_PAIRS] = {};
    int count = 0;
    float T = -1;     // relaxation time (reciprocal rate for kinetics); not positive: start values due
    float A_inf = 0;  // amplitude at infinite time
    float W = 1;      // inversion factor
    float end_time = 0;
    float largest_value = 0;  // largest |value|
    float largest_time = 0;
    int first_point = 0, last_point = 0;  // the region GR measured
    int fit_function = DR_T1_3IR;
    int selection_type = DR_AREA;
    float x_scale = 1.0f;  // at least 0.01
};

relaxation_data& get_relaxation_data();
// The time of pair i (File A's D1 list).
float DR_time(int i);

// The model of the current fit function at time t; 0 when T is 0.
float DR_model(float A_inf, float W, float T, float t);
// Sum of squared differences over the pairs with a positive time; x = (T, A(inf), W).
float DR_residual(float* x);
// Start values when T is not positive, from the pairs of positive time (A(inf) the largest
// |value|, W 1, T 1.45 x the time of the smallest |value|), end time 1.25 x the largest time. Refused
// with the warning "All time values are zero or less." when no time is positive, else done.
outcome init_DR_fit();
// Key O: the simplex fit of T and A(inf) (and W for the three-parameter models) from the current
// values. Done when it ran; a fit that ends at T <= 0 or at a parameter that is not finite is
// refused with the reason in a box and the parameters stay as they were.
outcome fit_DR();

// RR: reads a "Relaxation Data" file: done when read; else failed with the warning shown, with no
// pairs.
outcome read_relaxation_file(const char* path);
// The typed command RR: the file asked with the open dialog.
outcome read_relaxation_data(HWND window);

// The table as the clipboard gets it: the region in ppm, the header line and one row per pair.
std::string DR_table_text();

// The value GR takes of one slice over first..last (inclusive) by the selection type.
float measure_DR_slice(const fcomplex* data, int first, int last, int selection_type);
// GR over the current data set: one value per slice (at most 64) of the shown region; T = -1.
// Done when the values were taken (the count says how many); refused, with no pairs, for a slice
// that holds points that are not finite.
outcome collect_DR_values();

// The DR flag: while it is set the paint dispatcher draws the DR display.
int is_DR_active();
void set_DR_active(int on);

void reset_relaxation_state();
