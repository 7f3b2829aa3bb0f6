// Small value classes: an integer point, a group of four points, and the binding of a header
// record to an open header file.
#pragma once

#include <cstdint>
#include <cstdio>

#include "data/cdff_header.h"

class IntPoint {
   public:
    IntPoint() = default;  // (-1, -1): no point yet
    IntPoint(int32_t x, int32_t y) : x_(x), y_(y) {}

    void set(int32_t x, int32_t y) {
        x_ = x;
        y_ = y;
    }
    IntPoint& offset(int32_t dx, int32_t dy) {
        x_ += dx;
        y_ += dy;
        return *this;
    }
    int32_t get_x() const { return x_; }
    int32_t get_y() const { return y_; }

   private:
    int32_t x_ = -1;
    int32_t y_ = -1;
};

struct PointQuad {
    int32_t count = 0;
    IntPoint points[4];
};

class HeaderFileBinding {
   public:
    HeaderFileBinding() = default;
    // Binds file and header and resets the header to an empty four-dimensional frame: one
    // complex time-domain point in every dimension.
    void HeaderFileBinding_init(FILE* file, cdff_header* header);
    // 1 when the file has a first line ended by a line end (an empty one counts); 0 for an empty
    // file, a single unterminated line, or a file that cannot be rewound.
    int has_first_line();

    cdff_header* header = nullptr;
    FILE* file = nullptr;
    int32_t word1 = 0;
    int32_t word2 = 0;
};
