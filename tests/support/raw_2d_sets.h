// Raw 2D data sets made from the physics of the experiment, written the way the spectrometers
// write them: a Bruker experiment folder (ser, acqus, acqu2s; the digital filter off or on) and a
// Varian experiment folder (fid, procpar), for every acquisition scheme of the 2D macros. Each set
// holds two lines at known offsets from the carriers, one above and one below the carrier in each
// dimension, so that a mirrored, shifted or mis-paired processing puts them elsewhere. The
// conventions (the sense of rotation, the order of the rows, the phase cycles) and where they are
// documented are written beside the code in raw_2d_sets.cpp; none is taken from the program.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace kavo_test {

enum class raw_scheme { magnitude, jres, tppi, states, states_tppi, echo_antiecho };
enum class raw_vendor { bruker, varian };

// One line: its offsets from the carriers in Hz (F2 the acquired dimension, F1 the indirect one).
struct raw_line {
    double f2_hz, f1_hz;
};

struct raw_2d_set {
    raw_scheme scheme = raw_scheme::states;
    raw_vendor vendor = raw_vendor::bruker;
    bool digital_filter = false;  // Bruker only: the oversampling filter's delay in the data
    // F2: spectrometer frequency (MHz), carrier position (ppm), sweep width (Hz), complex points.
    double sf2 = 500.13, carrier2_ppm = 4.70, sw2 = 5000;
    long points2 = 256;
    // F1: likewise; `increments` counts t1 values (complex points of F1; TPPI records two real
    // steps for each).
    double sf1 = 125.7670, carrier1_ppm = 80.0, sw1 = 8000;
    long increments = 64;
    std::vector<raw_line> lines;
    // Rows actually written; the parameters still announce all of them (an acquisition stopped
    // early). 0: all.
    long rows_written = 0;

    // Rows the scheme records (planned).
    long rows() const;
    // The shift of a line's F2 and F1 offsets, the way the vendor's axis gives it.
    double ppm2(double hz) const { return carrier2_ppm + hz / sf2; }
    double ppm1(double hz) const { return carrier1_ppm + hz / sf1; }
};

const char* scheme_name(raw_scheme s);

// A set for `scheme`: homonuclear (1H in both dimensions) for the magnitude and J-resolved
// schemes, 1H-13C for the phase-sensitive ones; J-resolved lines are the doublets' components.
raw_2d_set typical_raw_set(raw_scheme scheme, raw_vendor vendor, bool digital_filter = false);

// Writes the set below `folder` and returns the path of its data file: for Bruker
// folder/1/ser beside acqus and acqu2s, for Varian folder/set.fid/fid beside procpar.
std::filesystem::path write_raw_2d_set(const std::filesystem::path& folder, const raw_2d_set& set);

}  // namespace kavo_test
