// The header record field by field, for tests that compare the records two roads make of one
// data set.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iomanip>
#include <limits>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

#include "data/cdff_header.h"

namespace kavo_test {

// One field of the header record, for the comparison of two records field by field: its name,
// where it lies, and how to compare, show and copy it.
struct header_field {
    const char* name;
    size_t offset, size, alignment;
    bool (*same)(const cdff_header&, const cdff_header&);
    std::string (*show)(const cdff_header&);
    void (*copy)(cdff_header& to, const cdff_header& from);
};

// Values compared as the record compares them, except that NaN equals NaN.
template <class T>
bool same_value(const T& a, const T& b) {
    if constexpr (std::is_array_v<T>) {
        for (size_t i = 0; i < std::extent_v<T>; ++i)
            if (!same_value(a[i], b[i])) return false;
        return true;
    } else if constexpr (std::is_floating_point_v<T>) {
        return a == b || (std::isnan(a) && std::isnan(b));
    } else {
        return a == b;
    }
}

template <class T>
void show_value(std::ostream& out, const T& v) {
    if constexpr (std::is_array_v<T> && std::is_same_v<std::remove_extent_t<T>, char>) {
        out << '"' << std::string(v, strnlen(v, sizeof v)) << '"';
    } else if constexpr (std::is_array_v<T>) {
        out << '{';
        for (size_t i = 0; i < std::extent_v<T>; ++i) show_value(out << (i ? ", " : ""), v[i]);
        out << '}';
    } else if constexpr (std::is_floating_point_v<T>) {
        out << std::setprecision(std::numeric_limits<T>::max_digits10) << v;
    } else {
        out << +v;
    }
}

// NaN (a value no file gives the same twice) made 0, for the whole record's own comparison.
template <class T>
void without_nan(T& v) {
    if constexpr (std::is_array_v<T>) {
        for (auto& e : v) without_nan(e);
    } else if constexpr (std::is_floating_point_v<T>) {
        if (std::isnan(v)) v = 0;
    }
}

template <auto member>
header_field field_of(const char* name, size_t offset) {
    using T = std::remove_cvref_t<decltype(std::declval<cdff_header&>().*member)>;
    return {name,
            offset,
            sizeof(T),
            alignof(T),
            [](const cdff_header& a, const cdff_header& b) { return same_value(a.*member, b.*member); },
            [](const cdff_header& h) {
                std::ostringstream out;
                show_value(out, h.*member);
                return out.str();
            },
            [](cdff_header& to, const cdff_header& from) {
                std::memcpy(&(to.*member), &(from.*member), sizeof(T));
                without_nan(to.*member);
            }};
}

#define HEADER_FIELD(m) field_of<&cdff_header::m>(#m, offsetof(cdff_header, m))

// Every field of the record, in the order of its declaration (data/cdff_header.h). A field added
// there and not here fails HeaderFieldListCoversTheRecord below.
inline const std::vector<header_field>& header_fields() {
    static const std::vector<header_field> fields = {
        HEADER_FIELD(acq_time),
        HEADER_FIELD(axis_type),
        HEADER_FIELD(hz_per_mm),
        HEADER_FIELD(acquisition_mode),
        HEADER_FIELD(data_offset),
        HEADER_FIELD(first_point_delay),
        HEADER_FIELD(decimation),
        HEADER_FIELD(domain),
        HEADER_FIELD(header_word5),
        HEADER_FIELD(dsp_firmware),
        HEADER_FIELD(group_delay),
        HEADER_FIELD(header_length),
        HEADER_FIELD(hdr_type),
        HEADER_FIELD(variant_word),
        HEADER_FIELD(dimensions),
        HEADER_FIELD(offset),
        HEADER_FIELD(group_word19),
        HEADER_FIELD(frequency),
        HEADER_FIELD(sweep_width),
        HEADER_FIELD(total_lb),
        HEADER_FIELD(group_word20),
        HEADER_FIELD(points),
        HEADER_FIELD(td),
        HEADER_FIELD(phase_A),
        HEADER_FIELD(phase_B),
        HEADER_FIELD(phase_C),
        HEADER_FIELD(receiver_gain),
        HEADER_FIELD(averages),
        HEADER_FIELD(scans_to_do),
        HEADER_FIELD(pulse_length),
        HEADER_FIELD(pulse_angle),
        HEADER_FIELD(delay),
        HEADER_FIELD(freq_tms),
        HEADER_FIELD(chi),
        HEADER_FIELD(d1_list),
        HEADER_FIELD(temperature),
        HEADER_FIELD(changer_slot),
        HEADER_FIELD(tailer_flag),
        HEADER_FIELD(writer_version),
        HEADER_FIELD(date),
        HEADER_FIELD(name1),
        HEADER_FIELD(name2),
        HEADER_FIELD(name3),
        HEADER_FIELD(path),
        HEADER_FIELD(formula),
        HEADER_FIELD(comment),
        HEADER_FIELD(user),
        HEADER_FIELD(solvent),
        HEADER_FIELD(pulse_program),
        HEADER_FIELD(process_type),
        HEADER_FIELD(nucleus),
        HEADER_FIELD(acq_order),
        HEADER_FIELD(spectrometer),
        HEADER_FIELD(access_code),
        HEADER_FIELD(uid),
    };
    return fields;
}

#undef HEADER_FIELD

// Whether two offsets (Hz) agree within 0.003 of a point of `sweep` Hz over `points`: as closely
// as a written OFFSET and the carrier it is rounded from.
inline bool within_a_point(double a, double b, float sweep, int32_t points) {
    return std::fabs(a - b) <= 0.003 * std::fabs(double(sweep)) / std::max(points, 1);
}

// The entry of a table of named differences between two roads' records for `field`, or null.
template <class Difference, size_t N>
const Difference* difference_of(const Difference (&table)[N], const char* field) {
    for (const Difference& d : table)
        if (std::strcmp(d.field, field) == 0) return &d;
    return nullptr;
}

// What a test allows where two roads' records differ in a field: the reason (null where the field
// is no named difference) and whether what must still hold between the two records holds.
struct allowed_difference {
    const char* why = nullptr;
    bool holds = false;
};

// Expects the record `road` makes to be the record `other` makes, field by field, but where
// allowed(field name, road, other) names the difference and it holds; then, with every listed
// field copied across, that the records are one (else the list lacks a field). `road_gives` and
// `other_gives` name the two roads in the failures.
template <class Allowed>
void expect_one_record(cdff_header road, const cdff_header& other, const std::string& road_gives,
                       const std::string& other_gives, Allowed allowed) {
    cdff_header other_settled = other;
    for (const header_field& f : header_fields()) {
        if (!f.same(road, other)) {
            const allowed_difference a = allowed(f.name, road, other);
            EXPECT_TRUE(a.why && a.holds)
                << f.name << ": " << road_gives << " " << f.show(road) << ", " << other_gives << " "
                << f.show(other) << (a.why ? "; allowed only where " : "") << (a.why ? a.why : "");
        }
        f.copy(road, other);
        f.copy(other_settled, other);
    }
    EXPECT_TRUE(road == other_settled) << "a field the list does not name differs";
}

}  // namespace kavo_test
