// Fields of the JEOL Delta header as the test leaves them (numbers in the machine's order), shared
// by the parameter and data stages.
#pragma once

#include <cstdint>
#include <cstring>

#include "import/jeol_delta.h"

namespace jeol_delta {

// Byte offsets in the header.
constexpr int ENDIAN_FLAG = 8;
constexpr int DATA_FORMAT = 14;
constexpr int AXIS_TYPE = 24;  // dimensions 1 to 3, one byte each
constexpr int AXIS_UNIT = 33;  // every second byte, dimensions 1 to 4
constexpr int TITLE = 48;      // 124 bytes
constexpr int AXIS_POINTS = 176;
constexpr int DATA_OFFSET_START = 208;  // first and last point of the data, axes 1 to 8
constexpr int DATA_OFFSET_STOP = 240;
constexpr int AXIS_START = 272;  // the axis value at those points, in the axis unit
constexpr int AXIS_STOP = 336;
constexpr int CREATION_TIME = 400;
constexpr int AUTHOR = 552;      // 128 bytes
constexpr int COMMENT = 680;     // 128 bytes
constexpr int AXIS_TITLE = 808;  // 32 bytes each
constexpr int BASE_FREQUENCY = 1064;
constexpr int OFFSET_FACTOR = 1128;
constexpr int PARAM_START = 1212;
constexpr int PARAM_LENGTH = 1216;
constexpr int DATA_START = 1284;
constexpr int DATA_LENGTH = 1288;  // 8 bytes: the bytes of the data sections

// Unit codes of an axis (the second byte of its unit field; the first holds prefix and power, 1
// for a plain unit).
constexpr int UNIT_HZ = 13, UNIT_PPM = 26, UNIT_SECONDS = 28;

// Axis types.
constexpr int AXIS_REAL = 1, AXIS_COMPLEX = 3, AXIS_REAL_COMPLEX = 4;

inline int32_t int_at(const jeol_delta_header& hd, int offset) {
    int32_t v;
    std::memcpy(&v, hd.bytes + offset, 4);
    return v;
}
inline double double_at(const jeol_delta_header& hd, int offset) {
    double v;
    std::memcpy(&v, hd.bytes + offset, 8);
    return v;
}
inline int byte_at(const jeol_delta_header& hd, int offset) {
    return hd.bytes[offset];
}
inline int64_t long_at(const jeol_delta_header& hd, int offset) {
    int64_t v;
    std::memcpy(&v, hd.bytes + offset, 8);
    return v;
}
// The separately stored parts of one point: 2 raised to the number of complex axes among
// dimensions 1 to 3, a real-complex axis setting that number back to one.
inline int section_count(const jeol_delta_header& hd) {
    int complex_axes = 0;
    for (int d = 0; d < 3; ++d) {
        const int type = byte_at(hd, AXIS_TYPE + d);
        if (type == AXIS_COMPLEX) ++complex_axes;
        if (type == AXIS_REAL_COMPLEX) complex_axes = 1;
    }
    return 1 << complex_axes;
}

// Parameter and sample values are big-endian when the endian flag is 0.
inline bool values_big_endian(const jeol_delta_header& hd) {
    return byte_at(hd, ENDIAN_FLAG) == 0;
}

// The 64-bit value at `bytes` in the given order.
inline uint64_t word64(const unsigned char* bytes, bool big_endian) {
    uint64_t v = 0;
    for (int i = 0; i < 8; ++i) v = (v << 8) | bytes[big_endian ? i : 7 - i];
    return v;
}
inline uint32_t word32(const unsigned char* bytes, bool big_endian) {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v = (v << 8) | bytes[big_endian ? i : 3 - i];
    return v;
}

// The points of a section of n between the header's data offsets: a spectrum stores padding
// points beyond them. The whole section where the offsets name no narrower range.
inline void data_range(const jeol_delta_header& hd, int64_t n, int64_t& first, int64_t& count) {
    const int64_t a = int_at(hd, DATA_OFFSET_START), b = int_at(hd, DATA_OFFSET_STOP);
    first = 0, count = n;
    if (a >= 0 && a < b && b < n) first = a, count = b - a + 1;
}

// `count` 64-bit floats, big-endian when `big_endian`, as floats: not-a-number reads as 0 (added to
// `nan_values`) and values beyond the float range are held at its limits.
void decode_values(const unsigned char* bytes, size_t count, float* values, bool big_endian,
                   int64_t& nan_values);

}  // namespace jeol_delta
