/*
 * Checks a header's axis value against the limits of its kind and, when it fails, warns and
 * overwrites it in place. Both forms of settle_axis_value end in the same check, and the shorter
 * one passes no text, so the warning quotes the number itself.
 */
#include "data/header_values.h"

#include <cmath>
#include <cstdio>

#include "data/services.h"

namespace {

struct axis_rule {
    const char* what;
    const char* unit;
    float stand_in;
    const char* instead;
};

const axis_rule& rule_of(axis_field kind) {
    // Indexed by the enum's value, so the rows must keep the order of axis_field.
    static const axis_rule rules[] = {
        {"spectrometer frequency", "MHz", 1.0f, "A frequency of 1 MHz"},
        {"sweep width", "Hz", 1.0f, "A sweep width of 1 Hz"},
        {"offset", "Hz", 0.0f, "An offset of 0 Hz"},
    };
    return rules[static_cast<int>(kind)];
}

}  // namespace

bool axis_value_usable(axis_field kind, double v) {
    // NaN fails every comparison here, so it counts as unusable for all three kinds.
    switch (kind) {
        case axis_field::frequency:
            return v >= MIN_FREQUENCY_MHZ && v <= MAX_FREQUENCY_MHZ;
        case axis_field::sweep_width:
            return v >= MIN_SWEEP_HZ && v <= MAX_SWEEP_HZ;
        case axis_field::offset:
            return std::fabs(v) <= MAX_OFFSET_HZ;
    }
    return false;
}

bool settle_axis_value(float& value, axis_field kind, int dimension, const std::string& path,
                       const std::string& as_written) {
    if (axis_value_usable(kind, value)) return false;
    const axis_rule& rule = rule_of(kind);
    // Dimensions count from 0 but are shown from 1: 1 gives " of dimension 2", while 0 is left
    // unnamed.
    const std::string of_dimension = dimension > 0 ? " of dimension " + std::to_string(dimension + 1) : "";
    std::string read = as_written;
    if (read.empty()) {
        char number[64];
        std::snprintf(number, sizeof number, "%g", static_cast<double>(value));
        read = std::string(number) + " " + rule.unit;
    }
    const std::string warning = path + "\ngives no usable " + rule.what + of_dimension + " (it reads " +
                                read + "):\n" + rule.instead + " is used instead.";
    warning_box(warning.c_str());
    // Replaced only after the warning text has taken the value read.
    value = rule.stand_in;
    return true;
}

bool settle_axis_value(float& value, axis_field kind, int dimension, const std::string& path) {
    return settle_axis_value(value, kind, dimension, path, std::string());
}
