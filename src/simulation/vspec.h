// The virtual spectrometer's sample: the noise-free FID built from a virtual-sample file (every
// transition a decaying complex signal), the noise of each scan, the digitiser's clipping, the
// waits between scans and the sample file chosen with GS. The acquisition itself (ZG) and the
// parameter dialog (VP) are the shell's (shell/vspec_commands.h): they need the window, the sound
// and the acquisition dialog.
#pragma once

#include <cstdint>

#include "data/cdff_header.h"
#include "data/memory.h"
#include "data/outcome.h"
#include "platform/window_handle.h"

// The digitiser's range: each part of each scan is held within +-VSPEC_CLIP.
inline constexpr float VSPEC_CLIP = 4096.0f;

// What shapes the sample FID, taken from headerA and the spectrometer's offset frequency.
struct vspec_acquisition {
    long points = 0;               // N of dimension 1
    double sweep_width = 0;        // Hz; 0 counts as 1 Hz
    int mode = 1;                  // 0 real (nothing is built), 2 sequential, else simultaneous
    double offset = 0;             // Hz
    double first_point_delay = 0;  // s
    int32_t gain = 1;              // receiver gain
};
vspec_acquisition vspec_acquisition_of(const cdff_header& header, float offset);

// Adds one transition at `hz` with `amplitude` to the first points of `fid`: a signal that
// decays at pi x 0.4 per second (0.4 Hz wide) and turns at offset - hz, sampled from the
// first-point delay less 0.7 dwell on, times amplitude and gain. Sequential acquisition samples
// the real part and then the negated sine half a dwell later; real acquisition adds nothing.
void add_vspec_line(fcomplex* fid, const vspec_acquisition& acquisition, double hz, double amplitude);

// Builds the sample into `fid` (points of `header`) from the sample file: a real acquisition mode
// becomes complex, the sample's name and frequency go into the header, and each transition is
// added with its intensity times the sample's sensitivity, concentration and the pulse's tip
// angle. Done, or the failure the file's box told.
outcome read_vspec_sample(fcomplex* fid, cdff_header& header, float offset);

// The seed of one scan's noise from the clock's seconds and the last scan's seed, held to 0..32767.
int32_t seed_vspec_noise();
// Adds noise of +-(0..32767) x gain / 13000 to both parts of n points, from the program's
// generator seeded with seed_vspec_noise; with debug messages on, a box shows the seed and the
// first ten values.
void add_vspec_noise(fcomplex* scan, long n, int32_t gain);
// One scan into `data`: the sample FID plus noise, each part clipped to +-VSPEC_CLIP, added point
// by point; `scan` (n points) is the work vector.
void add_vspec_scan(fcomplex* data, fcomplex* scan, const fcomplex* fid, long n, int32_t gain);

// Waits the whole seconds of `seconds` (the fraction dropped) on the monotonic clock; true when
// the abort key ended the wait early, which the caller takes as the abort itself.
bool wait_seconds(float seconds);
bool wait_ms(int milliseconds);

void zero_cvector(fcomplex* vector, long n);

// The sample FID for n points: kept from the last acquisition unless it must be built again,
// else a new zeroed one, and then vspec_reload_pending() is true. A sample built for another
// number of points is never reused. Null after "Could not allocate memory for  FID!".
fcomplex* vspec_sample_for(long n);
// Fills the sample FID anew from the sample file for `header` (read_vspec_sample) and clears the
// reload mark. When the file could not be read, the failure its box told: the mark stays.
outcome build_vspec_sample(cdff_header& header, float offset);
// The sample must be built again before the next scan (GS with another file, VP with another
// parameter, a receiver gain that had to be set).
void set_vspec_reload();
bool vspec_reload_pending();
// The sample file, "sample.fs" in the current folder until GS chooses another.
const char* get_vspec_file_path();
void set_vspec_file_path(const char* path);

// GS: the sample file chosen with the open dialog; another file (letter case aside) is built anew
// at the next scan. 1, or 0 when the dialog was cancelled.
int get_vspec_sample(HWND window);

// Frees the sample FID (at shut-down).
void free_vspec_sample();
void reset_vspec_state();
