// The acquisition dialog of the virtual spectrometer ("FS_PARAMETERS"): user, date, experiment,
// scans, pulse width, recycle delay, receiver gain, sweep width, offset, data size, first-point
// delay and the acquisition scheme, with the dwell time, acquisition time and digital resolution
// worked out as the values change. Its values go into headerA, the offset into fs_offset.
#pragma once

#include "platform/dialog.h"
#include "platform/window_handle.h"

// Runs the dialog over `window`; 1 whatever the user did. OK with another data size replaces the
// data set by one zeroed slice of that size.
int FS_PARAMETERS_dialog(HWND window);
void FS_PARAMETERS_proc(HWND dialog, const dialog_event& event);
// The virtual spectrometer's offset frequency in Hz (0 at start).
float get_FS_offset();
// The offset back to 0 and the simultaneous scheme, as at start.
void reset_FS_dialog_state();
// Replaces the data set by one zeroed slice of headerA's points of dimension 1, raised to a power
// of two; the header takes that count and one slice, so header and data agree. Returns 1, or 0
// (the data set left as it was) when arrayed mode could not be left or the memory was short.
int reset_fs_data();
