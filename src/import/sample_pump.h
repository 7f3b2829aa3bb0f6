// The sample loop that the binary translators of older instrument files share: values read from
// the input in blocks, converted to floats and written row by row into the two scratch files. It
// stops where the file ends; the output stage keeps the points held when fewer than the header
// gives, and says so, so nothing is ever read from outside the file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "data/cdff_header.h"

// Converts `count` stored values of one kind at `bytes` into floats, adding the values that were
// not numbers (read as 0) to `nan_values`.
using value_decoder = void (*)(const unsigned char* bytes, size_t count, float* values, int64_t& nan_values);

// The decoders of the formats that use the pump.
namespace decode {
void float32_le(const unsigned char* bytes, size_t count, float* values, int64_t& nan_values);
void float32_be(const unsigned char* bytes, size_t count, float* values, int64_t& nan_values);
void int32_le(const unsigned char* bytes, size_t count, float* values, int64_t& nan_values);
void int16_be(const unsigned char* bytes, size_t count, float* values, int64_t& nan_values);
// VAX F-floating words, as stored (bytes 2 3 0 1 of an IEEE float, exponent bias 2 higher).
void vax_f(const unsigned char* bytes, size_t count, float* values, int64_t& nan_values);
}  // namespace decode

// One VAX F-floating word (as read, the machine's order) as a float: 0 for the exponent 0 (VAX
// zero and the reserved operand), and the full VAX range, which IEEE floats hold.
float vax_value(uint32_t word);

// How the values of one row lie in the file.
enum class row_layout {
    interleaved,  // pairs: the first value of each pair, then the second
    halves,       // the row's first values, then as many second values
    single,       // one value per point; the second component is 0
};

struct sample_layout {
    int64_t offset = 0;  // byte of the first value
    int value_bytes = 4;
    value_decoder decode = nullptr;
    row_layout layout = row_layout::interleaved;
    bool first_to_temp2 = false;  // the first value of a pair (or half) goes to temp file 2
    float scale = 1.0f;           // every value is multiplied by it
};

// What a pump did: false after a warning when a scratch file could not be written; `values`
// counts the stored values read (of both components).
struct pump_result {
    bool written = true;
    int64_t values = 0;
};

// Reads `rows` rows of `points` points from `input` (of `file_size` bytes) by `layout` and
// appends them to the scratch files from where they stand. Stops at the end of the file; a pair
// cut by it is not written. `routine` names the caller in the warnings. The values that were not
// numbers are added to `nan_values`.
pump_result pump_samples(std::FILE* input, int64_t file_size, const sample_layout& layout, int64_t points,
                         int64_t rows, std::FILE* temp1, std::FILE* temp2, const char* routine,
                         int64_t& nan_values);

// Rewinds both scratch files; false after the warning "Can't move file pointer to desired
// location\nin data temporary file 1.\n" (or "in temporary file 2.\n") "\nError in <routine> Module".
bool rewind_scratch(std::FILE* temp1, std::FILE* temp2, const char* routine);

// Seeks the input to `offset` and rewinds both scratch files; false after the warning "Can't move
// file pointer to desired location\n" followed by `input_text`, "in temporary file 1." or "in
// temporary file 2.".
bool position_for_samples(std::FILE* input, int64_t offset, std::FILE* temp1, std::FILE* temp2,
                          const char* input_text);

// Reads the first `n` bytes of the file into `bytes`; those beyond its end are 0. False when the
// file cannot be rewound.
bool read_header_bytes(std::FILE* input, unsigned char* bytes, size_t n);

// Values at a byte offset of a kept header, least significant byte first.
int16_t le16_at(const unsigned char* bytes, int at);
int32_t le32_at(const unsigned char* bytes, int at);
// Header values as the file gives them: NaN stays NaN (the output stage names or clears it), and
// the float's infinities are held at the float range's ends.
float le_float_at(const unsigned char* bytes, int at);
double le_double_at(const unsigned char* bytes, int at);

// The text of at most `width` bytes at `bytes`, ended by its first NUL.
std::string fixed_text(const unsigned char* bytes, int width);

// A header value as a data set may hold it: NaN as 0, values beyond the float range at its ends.
float held_float(double value);
