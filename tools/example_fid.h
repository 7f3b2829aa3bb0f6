// The example FID of the demo: a few decaying proton lines with a little noise, made here so that
// the program has something real to show without any file from elsewhere.
#pragma once

#include <vector>

#include "data/cdff_header.h"
#include "data/memory.h"

namespace example_fid {

// One line of the example: its shift, height at the start of the decay and width at half height.
struct line {
    double ppm;
    double amplitude;
    double width_hz;
};

// Acquisition of the example: 4096 complex points of 1H at 400.13 MHz over 10 ppm centred on
// 4.7 ppm.
constexpr int POINTS = 4096;
constexpr double FREQUENCY_MHZ = 400.13;
constexpr double SWEEP_WIDTH_HZ = 4001.3;
constexpr double CENTRE_PPM = 4.7;
// Every line carries this zero-order phase error, so that a phase correction of this many
// degrees gives pure absorption.
constexpr double PHASE_ERROR_DEGREES = 35.0;
// Standard deviation of the noise on each part of each point.
constexpr double NOISE = 20.0;

// The lines, tallest at 3.71 ppm.
const std::vector<line>& lines();

// The header of the example: one dimension, complex, time domain, axis in ppm, nucleus 1H.
cdff_header header();
// The points: the lines as decaying complex exponentials with the phase error, plus noise from a
// fixed seed, so the file is the same on every build.
std::vector<fcomplex> points();

}  // namespace example_fid
