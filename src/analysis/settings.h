// Settings of the spectrum analysis that the configuration, commands and dialogs read and set, and
// the rule of the peak-picking threshold they share.
#pragma once

#include <cstdint>

#include "data/subroutine_state.h"         // the integrals-shown flag
#include "processing/baseline_segments.h"  // RM, the noise multiple, lives with the baseline finders

extern float MH;                   // peak-picking threshold, percent of the maximum; 20 at start
extern int16_t ID_label_position;  // integral labels: 0 top, 1 middle, 2 bottom; 1 at start
extern int calculation_type;       // 1 native, 0 WIN32

// Whether integrals and peak labels are drawn with the trace (keys Ctrl+I and Ctrl+P, AN/AF, PN/PF).
int get_peak_labels_on();
void set_peak_labels_on(int on);

// The absolute value of a percentage, kept within 1e-7 ... 100 (NaN gives 1e-7).
float clamp_threshold_percent(float percent);
