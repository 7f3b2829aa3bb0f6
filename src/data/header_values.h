// The ranges of the axis values a header gives, in every dimension, and the one check that holds
// a value to its range: the native reader and the output stage of every translated import call it.
#pragma once

#include <string>

// Frequencies beyond this many MHz, sweep widths beyond this many Hz and offsets beyond this many
// Hz (some systems give the offset as the absolute frequency) are no instrument's: they come from
// damaged or misread headers.
inline constexpr double MAX_FREQUENCY_MHZ = 100000.0;
// A frequency below this many MHz (1 Hz, far below the kilohertz of the Earth's field) comes from
// a damaged or misread header, as a sweep width below its least does.
inline constexpr double MIN_FREQUENCY_MHZ = 1.0e-6;
inline constexpr double MAX_SWEEP_HZ = 1.0e8;
// A sweep width below this many Hz comes from a dwell time of days: a damaged one.
inline constexpr double MIN_SWEEP_HZ = 1.0e-6;
inline constexpr double MAX_OFFSET_HZ = 1.0e12;

enum class axis_field { frequency, sweep_width, offset };

// Whether an axis can use `v`: a frequency and a sweep width a number within its range, an offset a number
// not beyond its largest in size.
bool axis_value_usable(axis_field kind, double v);

// Holds `value` (of dimension `dimension`, 0 to 3) to its range: a value the axis cannot use is
// replaced by its stand-in (1 MHz, 1 Hz, 0 Hz), and a warning "<path>\ngives no usable <what>
// [of dimension n] (it reads <value> <unit>):\n<stand-in> is used instead." names it. True when
// the value was replaced.
bool settle_axis_value(float& value, axis_field kind, int dimension, const std::string& path);
// The same for a value the file writes as `as_written` ("SF 300,13"), which the warning names in
// place of the number read: "(it reads SF 300,13)".
bool settle_axis_value(float& value, axis_field kind, int dimension, const std::string& path,
                       const std::string& as_written);
