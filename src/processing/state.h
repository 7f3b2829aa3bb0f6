// The processing commands' state as a whole: the processing globals that other files read or
// write, and the resets that put every setting and session of the commands back to the values the
// program starts with, which lets test programs run their cases in any order. What a part keeps
// to itself lives in its own file and comes back through the part's reset.
#pragma once

#include <cstdint>

#include "data/cdff_header.h"  // PATH_SIZE
#include "data/memory.h"

// ---- The baseline segments and the fits through them (baseline_segments.h, fit_baseline.h,
// fix_baseline.h) ----------------------------------------------------------------------------------

// One segment: selected (1 or 0), first and last point (inclusive, counted from the start of the
// vector worked on), the absolute standard deviation and the mean of its real parts.
struct baseline_segment {
    int32_t selected;
    int32_t first;
    int32_t last;
    float noise;
    float mean;
};

// Coefficients c0..c5 of a baseline c0 + c1 x + ... + c5 x^5.
constexpr int BASELINE_COEFFICIENTS = 6;

// The noise multiple of the baseline finders and of peak picking (configuration key RM, the
// processing dialog, macros); 3 at start.
extern float RM;

// The Fit Baseline sub-routine. The points being corrected: a copy of the zoom region, or the
// current vector itself.
extern fcomplex* FB_work;
extern int FB_work_count;
extern int FB_region_start;  // point of the current vector at which FB_work begins
extern int FB_work_is_copy;
extern baseline_segment* FB_segments;
extern int FB_segment_count;
extern float FB_coefficients[BASELINE_COEFFICIENTS];
extern float FB_noise_factor;  // the factor with which the last automatic selection succeeded

// FX: its own segments, coefficients and template.
extern baseline_segment* FX_segments;
extern int FX_segment_count;
extern float FX_coefficients[BASELINE_COEFFICIENTS];
extern char FX_template_path[PATH_SIZE];

// ---- Linear prediction (linear_prediction.h) -----------------------------------------------------

// Parameters of LN (never saved): points replaced backward, the order M, the number of signals K
// (-1 automatic) and the direction (1 forward, 0 backward). Start values 2, 64, -1, 0.
extern int LNpts;
extern int LNmdim;
extern int LNnsig;
extern int LNdirection;

// ---- Rotation, reordering (group_delay.h, reorder.h) ---------------------------------------------

// Rotation settings (SET RDpts / RDdirection, the rotation dialog): the amount in points and the
// direction, 1 right, 0 left. Both start at 0.
extern int RD_points;
extern int RD_direction;

// 1 while the A and B vectors of the PairWise data stand exchanged by SwitchAB.
extern int ab_switched;

// ---- Reference deconvolution and the transforms' scratch (convolution_filter.h, ft.h) -----------

// The filter: `size` complex points (0 and null when there is none). After CF the real parts hold
// the filter and the imaginary parts the reference FID it was made from.
extern fcomplex* convolution_filter;
extern long convolution_filter_size;

// Scratch vector of the convolution-filter commands (alloc_ft_temp, free_ft_temp).
extern fcomplex* ft_temp;

// ---- Dispersion elimination (dispersion.h) -------------------------------------------------------

// The state of one ED command: the centre point N/2, the half-width of the fit window, N over the
// sweep width of dimension 1, the vector being corrected and its length, and the line found.
extern int ed_center;
extern int ed_half_width;
extern float ed_scale;
extern fcomplex* ed_vector;
extern long ed_points;
extern float ed_position;
extern float ed_width;
extern float ed_amplitude;

// Every global above, for the test that holds the reset to them: X(name) once each.
// clang-format off
#define KAVO_PROCESSING_RESET_GLOBALS(X)                                                            \
    X(RM) X(FB_work) X(FB_work_count) X(FB_region_start) X(FB_work_is_copy) X(FB_segments)          \
    X(FB_segment_count) X(FB_coefficients) X(FB_noise_factor) X(FX_segments) X(FX_segment_count)    \
    X(FX_coefficients) X(FX_template_path) X(LNpts) X(LNmdim) X(LNnsig) X(LNdirection) X(RD_points) \
    X(RD_direction) X(ab_switched) X(convolution_filter) X(convolution_filter_size) X(ft_temp)      \
    X(ed_center) X(ed_half_width) X(ed_scale) X(ed_vector) X(ed_points) X(ed_position) X(ed_width)  \
    X(ed_amplitude)
// clang-format on

// Window and phase settings at their defaults, no PH session, no scratch vectors.
void reset_processing_state();

// The same without the phase commands, whose PH session still draws through the platform's
// windows: for programs that link no windows.
void reset_processing_settings();

// The parts whose state is private to their own file.
void reset_phase_state();  // phase.cpp: defaults, totals and the PH session (its copy freed)
