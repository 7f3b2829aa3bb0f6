// Header type 3 of the native data file: a JCAMP-DX text header of the NTUPLES kind followed by
// IEEE single-precision binary data ("JCAMP-DXB"). The header carries the program's own "##$"
// parameters and the "##$" sections of the lists saved with the data.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "data/cdff_header.h"
#include "data/state.h"
#include "platform/window_handle.h"

// The marker line that names the binary form (two blanks before "$$").
inline constexpr const char* JCAMPDXB_MARKER = "##JCAMP-DXB  $$JCAMPDX Header and Binary Data";

// The extremes of the real and imaginary parts that the text form's ##FIRST to ##FACTOR lines
// are taken from.
struct jcamp_extremes {
    float real_low = 0, real_high = 0, imaginary_low = 0, imaginary_high = 0;
};

// Writes the header of `header` into `file` at its current position (the start of the file).
// `native` non-zero: the binary form, ending in "##BINARY(...)=...,IEEE32L", a pad and 0x1A so
// that the data begin 4-byte aligned; 0: the text form of the full export, ending in the
// "##FIRST" to "##FACTOR" lines, whose extremes and Y factors come from `extremes` (null: the
// display's extremes of the current slice, or of the slices held). `compressed` chooses the
// "##VAR_FORM" line. An `axis_type` outside 0..4 and an unknown `process_type` are corrected in the
// record as they are written. Returns 1 when every line was written, 0 at the first failed write.
// `owner` is not used.
int write_JCAMPDXB_header(HWND owner, std::FILE* file, cdff_header& header, int16_t compressed,
                          int16_t native, const jcamp_extremes* extremes = nullptr);

// Significant digits the largest magnitude of the values is written with.
inline constexpr int JCAMP_Y_DIGITS = 9;

// The Y factor of the JCAMP-DX exports, which every written value is a whole multiple of: a power
// of ten that writes the largest magnitude with JCAMP_Y_DIGITS digits (an integer the int range
// holds), so that small values keep their digits as large ones do. 1 when every value is 0.
struct jcamp_factor {
    int exponent = 0;     // the factor is 10^exponent
    char text[16] = "1";  // as written: decimals ("0.001", "100"), beyond six places "1E-09"
    double value = 1.0;   // the text as a reader reads it: what the values are divided by
    // The integer a value is written as: value / factor, rounded to the nearest and held within
    // the int32 range (NaN is 0).
    int32_t integer(double v) const;
    // A value as the integer it is written as times the factor, in decimals, exactly.
    std::string decimals(double v) const;
};
jcamp_factor jcamp_y_factor(double low, double high);
// The nearest integer, held within the int32 range; NaN is 0.
int32_t jcamp_integer(double value);
// The ##DATA TYPE text of a domain: "NMR FID" (0), "NMR TPPI" (2), else "NMR SPECTRUM".
const char* jcamp_data_type(int domain);
// The time between two points of a FID: 1 / |SW| (|SW| taken as 1 when SW is 0), half that in
// acquisition mode 0.
double jcamp_dwell(const cdff_header& header);
// The frequency in Hz of a point of dimension 1.
double jcamp_point_hz(const cdff_header& header, int point);
// The abscissa of ##FIRST and ##LAST: the Hz of the first and last point of a spectrum, or 0 and
// points x dwell of a FID.
void jcamp_abscissa_limits(const cdff_header& header, double& first, double& last);

// 1 when the open file holds a JCAMP-DXB header (at byte 0, or at byte 128 after an empty first
// line), else 0. Sets `header_at_128`; leaves the file position where the test stopped.
int16_t JCAMPDXB_test(std::FILE* file);

// Fills `header` from the file (which `JCAMPDXB_test` has just recognised). After the
// "##BINARY" line the record's `data_offset` is the byte after the Ctrl-Z and `hdr_type` is 3.
// Returns 1, or 0 with a message (seek error, no "IEEE32L" data, no Ctrl-Z, no "##BINARY" line).
int read_JCAMPDXB_header(std::FILE* file, cdff_header& header);

// Hands the list sections of the header (peak list, integrals, Meta Objects, notes, inserts) to
// their owners. Returns 1, or 0 when the file cannot be positioned at its start.
int read_JCAMPDXB_sections(HWND owner, std::FILE* file);

// 1 when the header read last announced buffer blocks ("##$BUFFER" lines) after its slices.
int JCAMPDXB_buffers_announced();
