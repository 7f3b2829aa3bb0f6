// Start-up values of the data model's own state. The program's start-up defaults (the shell's
// set_defaults) call this first and then give every other subsystem its values.
#pragma once

// No current slice; slice_index 1 until the first file is read; new headers 256 bytes long;
// output byte order 1; the displayed region 0..1 of the real part at scale 1; the sine table
// filled; no link or macro running.
void set_data_defaults();
