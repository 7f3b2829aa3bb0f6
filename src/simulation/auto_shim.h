// Automatic shimming of the simulator's model: "As A Person", a nested search of one shim at a
// time that imitates an operator, and "Simplex", repeated downhill-simplex runs over Z1 to Zlevel.
// Both maximise the model's metric (QEL_metric), evaluate each trial by recomputing the whole
// model, and log their progress in shimlog.txt of the data folder.
#pragma once

#include <cstdint>
#include <cstdio>

#include "data/outcome.h"
#include "platform/window_handle.h"

// "As A Person": a coarse pass (steps of 30) and a fine pass (steps of 1) from Zlevel down to Z1;
// in the FID picture at sweep widths 500 and 200. The metric after the fine pass.
int32_t do_people_type_shimming(HWND window);
// One shim's search, with a full search of the shims below it after every trial value; the metric
// at the setting it leaves. A walk that goes 100 steps without a strictly better metric stops.
int32_t shim_search(HWND window, int n, int multiplier);
// "Simplex": the result of the last run (0 converged, 1 limit reached, -1 stopped by Q), 0 when
// memory was short or no run took place.
int do_CompUshim(HWND window);
// The same as the key B runs it: done after the run (whatever its result, given in *result), failed
// with the box when memory was short (also without an order to adjust).
outcome CompUshim(HWND window, int* result);
// The simplex's cost of a trial vector of Z1 to Zlevel: 1 / metric (1e12 for a metric of 0).
float CompUshim_objective(float* x);

// Log lines: a row of the figures and Z1 to Z8, a text line between CR LF pairs.
void log_shim_row(std::FILE* log);
void log_shim_text(std::FILE* log, const char* text);
