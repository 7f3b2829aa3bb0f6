// How point indices, frequencies in Hz and shifts in ppm turn into one another, and the rounding
// the display's positions use. Nothing here draws or needs a window: the data model's writers,
// the processing commands and the display all use these.
//
// N is the number of points of dimension 1 of headerA, S that of dimension 2 (slices).
#pragma once

struct cdff_header;

// The display's rounding: trunc(x) + 1 when the first decimal of x is above 5 (computed in single
// precision), else trunc(x). 2.5 -> 2, 2.51 -> 3, -2.7 -> -2.
int display_round(float x);

// The one axis mapping of the program, as the spectrometers' processed files space their points:
// point 0 is the high edge SW/2 + O and the points lie SW/n apart, so the carrier O is point n/2
// (where the transform puts zero frequency) and point n-1 lies one step above the low edge
// O - SW/2. 0 for fewer than 2 points. hz_to_point_f and its kin below are the inverse.
float point_to_hz(float point, float sw, int n, float offset);
double point_to_hz_d(double point, double sw, int n, double offset);
// The sweep width of n points whose first and last lie `span` apart (span n / (n-1)): what a file
// that gives only the two end values of its axis means. The span itself for fewer than 2 points.
double sweep_width_of_ends(double span, long n);
// Shifts in ppm are counted from the frequency of 0 ppm, the reference frequency: the
// spectrometer frequency SF (MHz) less the offset O (Hz) of the carrier from it, SF - O / 1e6.
// Every ppm of the program, given or shown, goes through these. 0 when SF is not above 0 (no
// frequency has a shift then).
double reference_frequency(double sf, double offset);
// Hz / reference frequency, and ppm x reference frequency; 0 without a reference frequency.
double hz_to_ppm(double hz, double sf, double offset);
double ppm_to_hz(double ppm, double sf, double offset);
// The same for dimension d (0 to 3) of a header.
double reference_frequency(const cdff_header& h, int d);
double hz_to_ppm(const cdff_header& h, int d, double hz);
double ppm_to_hz(const cdff_header& h, int d, double ppm);
// Puts the carrier of dimension d at `offset` Hz from 0 ppm and moves the spectrometer frequency
// with it, so that the reference frequency (and with it the ppm of every Hz) stays what it was.
// Every change of an offset that keeps the points' shifts (cuts, zero filling, referencing) goes
// through here. Without a frequency (not above 0) only the offset moves.
void move_carrier(cdff_header& h, int d, double offset);
// Dimension d after a cut that keeps `count` of its points from point `first` on: the count
// becomes `count`. Where the dimension is a spectrum (domain 1) the carrier moves (move_carrier)
// to the centre of the points kept and the sweep width becomes theirs, so that every kept point
// keeps its frequency and shift. A dimension in time (any other domain) keeps its sweep width,
// offset and frequency: dropping points changes neither the dwell nor the carrier, so every line
// of the later spectrum keeps its shift. Every cut of a dimension goes through here.
void cut_dimension(cdff_header& h, int d, long first, long count);
// The spectrometer frequency that puts 0 ppm at `reference` MHz with the carrier `offset` Hz above
// it: reference + offset / 1e6; `reference` itself when it is no frequency (not above the least
// a header may give, data/header_values.h), so that the output stage names it rather than a
// frequency the offset alone makes. What a reader stores
// when its file gives the frequency of 0 ppm and places the axis by its end values.
double carrier_frequency(double reference, double offset);
// The ppm of a point, point_to_hz over the reference frequency: 0 when SF is not above 0.
float point_to_ppm(float sf, float point, float sw, int n, float offset);
double point_to_ppm_d(const cdff_header& h, int d, double point);
// The point of a ppm, ppm x reference frequency through hz_to_point_f. Callers pass m = N.
// Neither rounded nor clamped.
int ppm_to_point(double ppm, float sf, float sw, int m, float offset);
double PPM_line_ppm_to_point(double ppm, float sf, float sw, int m, float offset);
float hz_to_point_f(float hz, float sw, int m, float offset);
double hz_to_point_d(double hz, float sw, int m, float offset);
// Dimension 1 (2) of headerA, rounded and held within the points (slices); with debug messages
// on, a frequency outside is reported.
int hz_to_point(float hz);
int hz_to_slice(float hz);
