// Two text formats that carry spin simulations outside the program, both beginning with the
// keyword "KAVOsimulation" and ending with "End KAVO Simulation File", every line ended by CR LF:
// the simulation file (a whole spin system with its transition list) and the virtual-sample file
// (a sample for the virtual spectrometer: its name, the spectrometer frequency, concentration,
// sensitivity, 90 degree pulse width and the transitions with intensities adding up to 100).
//
// Readers split lines at blanks, tabs, CR, LF and equals signs, compare keywords without regard to
// case and take numbers by their leading numeric part (0 when there is none).
#pragma once

#include <cstdio>
#include <functional>

#include "data/cdff_header.h"
#include "data/outcome.h"
#include "platform/window_handle.h"

// The VS_BOX values a virtual-sample file is written with.
struct virtual_sample_values {
    float concentration = 0;  // mM
    float sensitivity = 0;    // on 0.1% ethyl benzene
    float pw90 = 0;           // microseconds
    char name[40] = {};       // at most 39 characters
};
virtual_sample_values& get_virtual_sample_values();

// The last path of the simulation file dialog.
char* get_simulation_path();

// Writes the spin system to a file chosen with the save dialog (from the last simulation path).
// Done, or after a message ("Common Dialog failed to open File: %s" when the dialog gives no name,
// "Could not open File: %s" when the file cannot be written) cancelled with the dialog or failed
// with the box's text.
outcome save_simulation(HWND window);
// The same to `path`, without a dialog.
outcome write_simulation_file(const char* path);

// Reads a file chosen with the open dialog into the spin system, lets the user check it in the
// shift dialog (when the display has installed it) and redigitises. Done (also when the dialog is
// cancelled), or the failure after a message.
outcome ReadSimulation(HWND window);
// Reads `path` into the spin system, without dialogs. Done, or why not after the messages (the spin
// system is then as it was), also for a number that is NaN, infinite or beyond the float range.
outcome read_simulation_file(const char* path);

// The shift dialog that ReadSimulation opens after a file was read; the display installs it. Its
// failure is the read's; a dialog cancelled leaves the spin system as read.
void set_simulation_review(outcome (*review)(HWND window));

// Writes the virtual-sample file from the spin system and the VS_BOX values to a file chosen with
// the save dialog (from the last virtual-sample path). 1, or 0 after a message as the simulation
// writer.
int write_virtual_sample(HWND window);
outcome write_virtual_sample_file(const char* path);

// What the header lines of a virtual-sample file set, with the reader's values for absent keys.
struct vspec_sample_header {
    float ebsensitivity = 100;
    float concentration = 1;
    float pw90 = 10;
    float intensity_per_spin = 1;
};
// Parses the virtual-sample file at `path`: a real acquisition mode of dimension 1 of `header`
// becomes complex; the sample name becomes the header's comment (the blank after the equals sign
// and inner blanks kept, at most 127 characters) and the spectrometer frequency its frequency of
// dimension 1; each row of the transition table with four tokens is handed to `add_line` (Hz,
// intensity). Done, also for a file without a table; for a file that cannot be opened or does not
// begin with the keyword, the failure its box told (the header then unchanged but for the mode).
// Numbers are handed on as read, NaN and infinity too: the virtual spectrometer judges them.
outcome read_vspec_sample_file(const char* path, cdff_header& header, vspec_sample_header& values,
                               const std::function<void(float hz, float intensity)>& add_line);

// CR LF.
void write_crlf(std::FILE* file);

// The simulation files' state at its start values.
void reset_simulation_file_state();
