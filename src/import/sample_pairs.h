// The block copy of the binary sample files of the clinical spectroscopy formats: points of one
// or two values each, stored one after another from an offset, read in blocks and written to the
// two scratch files with the format's own order and sign of the parts.
#pragma once

#include <cstdint>
#include <cstdio>

#include "import/import_util.h"

struct pair_layout {
    sample_kind kind = sample_kind::float32;
    bool big_endian = false;
    bool vax = false;             // 32-bit VAX F-floating values (kind float32)
    bool one_value = false;       // one value a point: temp file 2 gets 0.0 for it
    bool first_to_temp2 = false;  // the first value of a point goes to temp file 2, the second to 1
    bool negate_second = false;   // the second value is written negated
};

// Bytes of one point of `layout`.
int point_bytes(const pair_layout& layout);

// Copies `points` points stored from byte `offset` of `input` (`file_size` bytes long) to the ends
// of temp files 1 and 2. Nothing is read outside the file: the points that lie beyond its end are
// not written, and the output stage gives the few missing ones as 0.0 (or keeps only the points
// held when far more are missing). Values that are not numbers are added to `nan_values`. Returns
// the points written, or -1 when the input cannot be positioned or a scratch file cannot be
// written.
int64_t copy_sample_points(std::FILE* input, int64_t file_size, int64_t offset, int64_t points,
                           const pair_layout& layout, std::FILE* temp1, std::FILE* temp2,
                           int64_t& nan_values);

// Rewinds both scratch files; false when one cannot be positioned.
bool rewind_scratch(std::FILE* temp1, std::FILE* temp2);
