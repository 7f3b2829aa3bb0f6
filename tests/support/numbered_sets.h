// Sets of one to four dimensions with a type-3 header whose every point names the row it lies in,
// so that a row read or written anywhere can be told from every other: point k of row r (rows in
// file order: dimension 2 fastest, then planes, then cubes) is (r * 100 + k + 1.5, -(r * 100 + k + 1.5)).
#pragma once

#include <complex>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "data/jcampdxb.h"

namespace kavo_test {

struct numbered_set {
    int32_t points[4];         // P, D2, D3, D4
    const char* process_type;  // gives the level GA reads the set at
    long rows() const { return long(points[1]) * points[2] * points[3]; }
    // The place (0-based row in file order) of slice x, plane z, cube y (1-based, as typed).
    long place(long x, long z, long y) const { return (x - 1) + points[1] * ((z - 1) + points[2] * (y - 1)); }
};

inline std::complex<float> numbered_point(long row, long k) {
    const float v = float(row * 100 + k) + 1.5f;
    return {v, -v};
}

inline std::vector<std::complex<float>> numbered_row(long row, long points, float scale = 1) {
    std::vector<std::complex<float>> out;
    for (long k = 0; k < points; ++k) out.push_back(numbered_point(row, k) * scale);
    return out;
}

// The header of a type-3 native file of little-endian complex floats: the points of each
// dimension, the process type, and fixed axes.
inline std::string type3_header(const char* title, const int32_t (&points)[4], const char* process_type) {
    char head[600];
    std::snprintf(head, sizeof head,
                  "##TITLE= %s\r\n%s\r\n##$POINTS=%d, %d, %d, %d\r\n##$PROCESSTYPE=%s\r\n"
                  "##$FREQUENCY=400.130000, 100.610000, 100.610000, 100.610000\r\n"
                  "##$SWEEP_WIDTH=4001.300000, 2000.000000, 2000.000000, 2000.000000\r\n"
                  "##$FREQ_OFFSET=0.000000, 0.000000, 0.000000, 0.000000\r\n"
                  "##BINARY(1)=8,IEEE32L\r\n\x1a",
                  title, JCAMPDXB_MARKER, points[0], points[1], points[2], points[3], process_type);
    return head;
}

inline std::string numbered_set_bytes(const numbered_set& d) {
    std::string bytes = type3_header("numbered rows", d.points, d.process_type);
    for (long r = 0; r < d.rows(); ++r)
        for (const std::complex<float>& p : numbered_row(r, d.points[0]))
            bytes.append(reinterpret_cast<const char*>(&p), sizeof p);
    return bytes;
}

// The rows of `points` points of a type-3 file's data (after the end mark that follows
// "IEEE32L"); empty when there is no such header.
inline std::vector<std::vector<std::complex<float>>> type3_rows(const std::string& file, long points) {
    std::vector<std::vector<std::complex<float>>> rows;
    const size_t marker = file.find("IEEE32L");
    const size_t start = marker == std::string::npos ? std::string::npos : file.find('\x1A', marker);
    if (start == std::string::npos || points < 1) return rows;
    const size_t row_bytes = size_t(points) * sizeof(std::complex<float>);
    for (size_t at = start + 1; at + row_bytes <= file.size(); at += row_bytes) {
        rows.emplace_back(size_t(points));
        std::memcpy(static_cast<void*>(rows.back().data()), file.data() + at, row_bytes);
    }
    return rows;
}

}  // namespace kavo_test
