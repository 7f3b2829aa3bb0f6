// The peak-picking threshold's rule, shared by the commands and dialogs that set it.
#pragma once

// The absolute value of a percentage, kept within 1e-7 ... 100 (NaN gives 1e-7).
float clamp_threshold_percent(float percent);
