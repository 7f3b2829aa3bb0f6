// Point, Hz and ppm conversions and the display's rounding.
#include "data/units.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include "data/dataset.h"
#include "data/header_values.h"
#include "data/numeric.h"
#include "data/services.h"

// The subtraction leaves the fraction of x in tenths: 2.51 gives 25.1 - 20 = 5.1, hence 3. For a
// negative x it is zero or below, so negative values are cut toward zero.
int display_round(float x) {
    const int t = trunc_to_int(x);
    const float tenths = x * 10.0f - static_cast<float>(t) * 10.0f;
    return tenths > 5.0f ? t + 1 : t;
}

// With sw 1000, n 4 and offset 0, points 0 to 3 lie at 500, 250, 0 and -250 Hz; the low edge,
// -500, would be point 4.
float point_to_hz(float point, float sw, int n, float offset) {
    if (n < 2) return 0.0f;
    return sw / 2.0f + offset - point * sw / static_cast<float>(n);
}

double point_to_hz_d(double point, double sw, int n, double offset) {
    if (n < 2) return 0.0;
    return sw / 2.0 + offset - point * sw / static_cast<double>(n);
}

// The end points lie n - 1 steps apart while the width counts n steps: a span of 750 over 4 points
// means steps of 250 and a width of 1000.
double sweep_width_of_ends(double span, long n) {
    return n > 1 ? span * static_cast<double>(n) / static_cast<double>(n - 1) : span;
}

// The comparison is also false for a NaN frequency, which therefore gives 0 too.
double reference_frequency(double sf, double offset) {
    return sf > 0.0 ? sf - offset / 1.0e6 : 0.0;
}

double hz_to_ppm(double hz, double sf, double offset) {
    const double reference = reference_frequency(sf, offset);
    return reference != 0.0 ? hz / reference : 0.0;
}

double ppm_to_hz(double ppm, double sf, double offset) {
    return ppm * reference_frequency(sf, offset);
}

double reference_frequency(const cdff_header& h, int d) {
    return reference_frequency(h.frequency[d], h.offset[d]);
}

double hz_to_ppm(const cdff_header& h, int d, double hz) {
    return hz_to_ppm(hz, h.frequency[d], h.offset[d]);
}

double ppm_to_hz(const cdff_header& h, int d, double ppm) {
    return ppm_to_hz(ppm, h.frequency[d], h.offset[d]);
}

void move_carrier(cdff_header& h, int d, double offset) {
    // Read before the offset is overwritten, because it is derived from the old offset and
    // frequency.
    const double reference = reference_frequency(h, d);
    h.offset[d] = static_cast<float>(offset);
    // Uses the offset as stored, after its narrowing to float, so that the frequency matches what
    // later conversions read.
    if (reference != 0.0) h.frequency[d] = static_cast<float>(carrier_frequency(reference, h.offset[d]));
}

void cut_dimension(cdff_header& h, int d, long first, long count) {
    const long n = h.points[d];
    h.points[d] = static_cast<int32_t>(count);
    // Points dropped from a time-domain dimension leave its dwell and its carrier: the spectrum
    // it gives spans the same sweep width about the same frequency.
    if (count >= n || h.domain[d] != 1) return;
    // The points kept span `count` steps of SW/n from the first one's frequency.
    const double width = double{h.sweep_width[d]} / static_cast<double>(n) * static_cast<double>(count);
    // Needs the old point count, sweep width and offset, so it must be found before the header's
    // width and carrier change.
    const double first_hz =
        point_to_hz_d(static_cast<double>(first), h.sweep_width[d], static_cast<int>(n), h.offset[d]);
    h.sweep_width[d] = static_cast<float>(width);
    // Point 0 lies half a width above the carrier. Keeping the first 4 of 8 points with width 800
    // and offset 0 gives first_hz 400, width 400 and carrier 200; kept point 3 stays at 100 Hz.
    move_carrier(h, d, first_hz - width / 2.0);
}

double carrier_frequency(double reference, double offset) {
    return axis_value_usable(axis_field::frequency, reference) ? reference + offset / 1.0e6 : reference;
}

// Works in double and narrows only the result, so the single-precision rounding of point_to_hz
// does not enter.
float point_to_ppm(float sf, float point, float sw, int n, float offset) {
    return static_cast<float>(hz_to_ppm(point_to_hz_d(point, sw, n, offset), sf, offset));
}

double point_to_ppm_d(const cdff_header& h, int d, double point) {
    return hz_to_ppm(h, d, point_to_hz_d(point, h.sweep_width[d], h.points[d], h.offset[d]));
}

// A sweep width of 0 has no points to map to: every frequency lies at point 0.
float hz_to_point_f(float hz, float sw, int m, float offset) {
    if (sw == 0.0f) return 0.0f;
    return ((sw / 2.0f + offset) - hz) * static_cast<float>(m) / sw;
}

// Undoes point_to_hz_d: 250 Hz with sw 1000, m 4 and offset 0 gives (500 - 250) * 4 / 1000 = 1.
// Frequencies beyond the edges give positions below 0 or above m.
double hz_to_point_d(double hz, float sw, int m, float offset) {
    if (sw == 0.0f) return 0.0;
    return ((static_cast<double>(sw) / 2.0 + offset) - hz) * m / static_cast<double>(sw);
}

double PPM_line_ppm_to_point(double ppm, float sf, float sw, int m, float offset) {
    return hz_to_point_d(ppm_to_hz(ppm, sf, offset), sw, m, offset);
}

// The fraction is dropped, so position 2.9 becomes point 2 and -0.5 becomes point 0.
int ppm_to_point(double ppm, float sf, float sw, int m, float offset) {
    return trunc_to_int(PPM_line_ppm_to_point(ppm, sf, sw, m, offset));
}

namespace {

struct frequency_limits {
    const char* above;  // message when the result lies beyond the last index
    const char* below;  // message when it is negative
};

// The format must take exactly one floating-point value. The text overwrites the shared
// message_buffer.
void report_outside(const char* format, float hz) {
    if (get_debug_messages() == 0) return;
    std::snprintf(message_buffer, MESSAGE_BUFFER_SIZE, format, static_cast<double>(hz));
    warning_box(message_buffer);
}

// Index of `hz` along a dimension of `count` indices; held within 0..count-1.
int frequency_to_index(float hz, float sw, float offset, int count, const frequency_limits& texts) {
    // Callers pass a count of at least 2, which keeps this division valid. With sw 1000, count 4
    // and offset 0 the step is 250, and 240 Hz gives 260 / 250 = 1.04, index 1.
    const float step = sw / static_cast<float>(count);
    const int index = step == 0.0f ? 0 : display_round((sw / 2.0f + offset - hz) / step);
    // Indices grow as frequency falls, so this catches frequencies that are too low. The low edge
    // itself is caught: -500 Hz in the example gives index 4, held to 3.
    if (index > count - 1) {
        report_outside(texts.above, hz);
        return count - 1;
    }
    if (index < 0) {
        report_outside(texts.below, hz);
        return 0;
    }
    return index;
}

}  // namespace

int hz_to_point(float hz) {
    const int n = headerA.points[0];
    if (n < 2) return 0;
    static constexpr frequency_limits texts = {
        "Requested frequency %12.3f Hz is outside legal points\nReturning closest legal data point.",
        "Requested frequency %12.3f Hz is outside legal points\nReturning closest legal data point."};
    return frequency_to_index(hz, headerA.sweep_width[0], headerA.offset[0], n, texts);
}

int hz_to_slice(float hz) {
    const int s = headerA.points[1];
    if (s < 2) return 1;
    static constexpr frequency_limits texts = {
        "Requested frequency %12.3f Hz is outside legal slices\nReturning closest legal slice.",
        "Requested frequency %12.3f Hz is outside legal slice\nReturning closest legal slices."};
    return frequency_to_index(hz, headerA.sweep_width[1], headerA.offset[1], s, texts);
}
