// The virtual spectrometer's commands: VP (the acquisition parameters) and ZG (zero the data set and
// acquire the sample scan by scan, showing the growing sum, playing each scan's FID and waiting the
// recycle delay between scans). The sample itself and GS are the simulation's (simulation/vspec.h).
#pragma once

#include "data/memory.h"
#include "data/outcome.h"
#include "platform/window_handle.h"

// VP: the acquisition dialog; when the points, mode, offset, sweep width, first-point delay, pulse,
// gain or recycle delay changed, the sample is built again before the next scan. 1.
int vspec_parameters(HWND window);

// ZG over `data` (n points, the current slice): done after an acquisition (the data then the sum
// of the scans made, marked modified, in the time domain, its averages the scans made) and when the
// user kept unsaved data; failed with the reason when there is no data set, when memory is short
// or when the sample file cannot be read (nothing changed).
outcome collect_vspec_sample(HWND window, fcomplex* data, long n);

// The command table's entries: GS and VP are done; ZG fails only when it could not work (no
// data set, memory short), so that a macro stops there; keeping unsaved data is the user's choice.
outcome get_vspec_sample_action(HWND window, const char* word, int argument);
outcome vspec_parameters_action(HWND window, const char* word, int argument);
outcome collect_vspec_sample_action(HWND window, const char* word, int argument);
