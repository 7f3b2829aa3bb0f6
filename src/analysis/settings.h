// Settings of the spectrum analysis that the configuration, commands and dialogs read and set, and
// the rule of the peak-picking threshold they share.
#pragma once

#include <cstdint>

#include "analysis/state.h"
#include "data/subroutine_state.h"         // the integrals-shown flag
#include "processing/baseline_segments.h"  // RM, the noise multiple, lives with the baseline finders

// MH (the peak-picking threshold), ID_label_position and calculation_type are analysis state
// (analysis/state.h).

// Whether integrals and peak labels are drawn with the trace (keys Ctrl+I and Ctrl+P, AN/AF, PN/PF).
int get_peak_labels_on();
void set_peak_labels_on(int on);

// The absolute value of a percentage, kept within 1e-7 ... 100 (NaN gives 1e-7).
float clamp_threshold_percent(float percent);
