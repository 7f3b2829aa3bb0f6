/*
 * Turns the integral list into one string: a heading, then for each record its number, its two
 * ends and its value. The tab flag, the unit and the presence of a scale are read once before the
 * loop, so rows of one table cannot differ in layout or unit. Ends are stored as point numbers and
 * converted on the way out; values are taken as last summed, since nothing here recalculates them.
 */
#include "analysis/integral_table.h"

#include <cstdarg>
#include <cstdio>

#include "analysis/integrals.h"
#include "analysis/peak_list.h"
#include "data/dataset.h"
#include "data/units.h"

namespace {

// Appends printf-style text; the string grows to whatever the numbers need.
void appendf(std::string& out, const char* format, ...) {
    va_list args, again;
    va_start(args, format);
    // The measuring call uses up args, so the writing call needs its own copy, taken beforehand.
    va_copy(again, args);
    const int n = std::vsnprintf(nullptr, 0, format, args);
    va_end(args);
    if (n > 0) {
        const size_t at = out.size();
        // The extra byte holds the terminating null of vsnprintf and is cut off again below:
        // adding "12" to 5 characters grows the string to 8, then trims it to 7.
        out.resize(at + static_cast<size_t>(n) + 1);
        std::vsnprintf(out.data() + at, static_cast<size_t>(n) + 1, format, again);
        out.resize(at + static_cast<size_t>(n));
    }
    va_end(again);
}

// The table's frequency scale: the axis mapping of dimension 1.
struct frequency_scale {
    float hz(int point) const {
        return static_cast<float>(
            point_to_hz_d(point, headerA.sweep_width[0], headerA.points[0], headerA.offset[0]));
    }
    float ppm(int point) const { return static_cast<float>(point_to_ppm_d(headerA, 0, point)); }
};

enum axis_unit { UNIT_POINTS, UNIT_HZ, UNIT_PPM };

axis_unit table_unit() {
    switch (headerA.axis_type[0]) {
        case 1:
            return UNIT_POINTS;
        case 2:
            return UNIT_HZ;
        default:
            return UNIT_PPM;
    }
}

// The fixed-width forms end in their own spacing; the tabbed forms do not, so the caller adds the
// tab before the value.
void append_ends(std::string& s, const integral& r, axis_unit unit, const frequency_scale& f, bool tabs) {
    switch (unit) {
        case UNIT_POINTS:
            if (tabs)
                appendf(s, "%d pts\t%d pts", r.start, r.end);
            else
                appendf(s, "%9ld pts %9ld pts ", static_cast<long>(r.start), static_cast<long>(r.end));
            break;
        case UNIT_HZ:
            appendf(s, tabs ? "%.2f Hz\t%.2f Hz" : "%9.2f Hz   %9.2f Hz   ",
                    static_cast<double>(f.hz(r.start)), static_cast<double>(f.hz(r.end)));
            break;
        case UNIT_PPM:
            appendf(s, tabs ? "%.2f PPM\t%.2f PPM" : "%9.2f PPM %9.2f PPM ",
                    static_cast<double>(f.ppm(r.start)), static_cast<double>(f.ppm(r.end)));
            break;
    }
}

}  // namespace

std::string format_integral_table() {
    const bool tabs = get_use_tabs() != 0;
    std::string s = tabs ? "NUMBER\tFROM\tTO\tVALUE\r\n"
                         : "NUMBER         FROM           TO        VALUE            \r\n";
    const frequency_scale f;
    const axis_unit unit = table_unit();
    // Without a positive scale the raw sums are printed, without decimals.
    const bool scaled = REL_VALUE > 0.0f;
    int number = 1;
    for (const integral* r = get_integral_list(); r; r = r->next, ++number) {
        appendf(s, tabs ? "%d\t" : "%4d     ", number);
        append_ends(s, *r, unit, f, tabs);
        if (tabs) s += '\t';
        if (scaled)
            appendf(s, tabs ? "%.2f\r\n" : "%9.2f\r\n", static_cast<double>(REL_VALUE * r->value));
        else
            appendf(s, tabs ? "%.0f\r\n" : "%9.0f\r\n", static_cast<double>(r->value));
    }
    return s;
}
