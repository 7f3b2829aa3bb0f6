/*
 * Streams stored values into two scratch files of floats and offers the small readers that header
 * parsing needs. pump_samples builds one value_source, which owns the input position and the count
 * of values left, and pump_row draws on it row after row, splitting the components and writing
 * them. The scratch files are written from their current position, so they are rewound before the
 * first pump. A short input ends the loop quietly, while a failed write ends it with a warning.
 */
#include "import/sample_pump.h"

#include <algorithm>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <vector>

#include "data/services.h"
#include "import/import_util.h"

namespace decode {

void float32_le(const unsigned char* bytes, size_t count, float* values, int64_t& nan_values) {
    decode_samples(bytes, count, sample_kind::float32, false, values, nan_values);
}
void float32_be(const unsigned char* bytes, size_t count, float* values, int64_t& nan_values) {
    decode_samples(bytes, count, sample_kind::float32, true, values, nan_values);
}
void int32_le(const unsigned char* bytes, size_t count, float* values, int64_t& nan_values) {
    decode_samples(bytes, count, sample_kind::int32, false, values, nan_values);
}
// A sample_layout that names this decoder needs value_bytes 2, since the source sizes its reads by
// value_bytes and passes on only the count.
void int16_be(const unsigned char* bytes, size_t count, float* values, int64_t& nan_values) {
    decode_samples(bytes, count, sample_kind::int16, true, values, nan_values);
}
void vax_f(const unsigned char* bytes, size_t count, float* values, int64_t& /*no VAX word is NaN*/) {
    for (size_t i = 0; i < count; ++i) {
        uint32_t word;
        std::memcpy(&word, bytes + 4 * i, 4);
        values[i] = vax_value(word);
    }
}

}  // namespace decode

float vax_value(uint32_t word) {
    // The two 16-bit halves are swapped to bring sign and exponent to the top. For 1.0 the word
    // 0x00004080 becomes 0x40800000 with exponent field 129; lowering that by 2 gives 0x3F800000,
    // the IEEE 1.0.
    const uint32_t ieee = (word << 16) | (word >> 16);
    const uint32_t exponent = (ieee >> 23) & 0xFF;
    if (exponent == 0) return 0.0f;
    // VAX counts its exponent two higher than IEEE: lowering the exponent field divides by 4
    // exactly, also for the largest VAX values, whose field IEEE would read as infinite.
    if (exponent > 2) return std::bit_cast<float>(ieee - (2u << 23));
    // Fields 1 and 2 cannot be lowered by 2 without reaching 0 or borrowing from the sign bit, so
    // the division is left to the floating-point unit, which yields a subnormal result.
    return std::bit_cast<float>(ieee) / 4.0f;
}

namespace {

constexpr int64_t BLOCK_VALUES = 16384;

// Reads values from where the stream stands, block by block, up to the end of the file.
class value_source {
   public:
    // Keeps references to the layout and the NaN counter, so both must outlive the source. If the
    // offset lies at or past the end, or the seek fails, left_ is 0 and each read returns 0.
    value_source(std::FILE* input, int64_t file_size, const sample_layout& layout, int64_t& nan_values)
        : input_(input), layout_(layout), nan_values_(nan_values) {
        const int64_t available = file_size - layout.offset;
        left_ = available > 0 ? available / layout.value_bytes : 0;
        if (left_ > 0 && fseeko(input, static_cast<off_t>(layout.offset), SEEK_SET) != 0) left_ = 0;
        // A block, or the values the file holds when fewer.
        bytes_.resize(static_cast<size_t>(std::clamp<int64_t>(left_, 1, BLOCK_VALUES) * layout.value_bytes));
    }
    // Up to n values into `values`; the number read (fewer only at the end of the file).
    int64_t read(float* values, int64_t n) {
        int64_t done = 0;
        while (done < n && left_ > 0) {
            const int64_t want = std::min({n - done, left_, BLOCK_VALUES});
            const size_t got = std::fread(bytes_.data(), static_cast<size_t>(layout_.value_bytes),
                                          static_cast<size_t>(want), input_);
            layout_.decode(bytes_.data(), got, values + done, nan_values_);
            done += static_cast<int64_t>(got);
            // A short read sets the remainder to 0, so later calls return at once instead of
            // trying the stream again.
            left_ = got == static_cast<size_t>(want) ? left_ - want : 0;
        }
        // The product is formed in double and then limited, so a large value times the scale ends
        // at the float limit rather than at infinity. A scale of 1 skips the pass and leaves the
        // decoded values untouched.
        if (layout_.scale != 1.0f)
            for (int64_t i = 0; i < done; ++i) values[i] = held_float(double{values[i]} * layout_.scale);
        // Counts stored values, not points, so the odd value of a cut pair is included in the
        // total.
        read_ += done;
        return done;
    }
    int64_t total() const { return read_; }

   private:
    std::FILE* input_;
    const sample_layout& layout_;
    int64_t& nan_values_;
    std::vector<unsigned char> bytes_;
    int64_t left_ = 0;
    int64_t read_ = 0;
};

bool write_floats(std::FILE* file, const float* values, int64_t n) {
    return n == 0 ||
           std::fwrite(values, sizeof(float), static_cast<size_t>(n), file) == static_cast<size_t>(n);
}

bool write_failed(const char* routine) {
    std::snprintf(message_buffer, MESSAGE_BUFFER_SIZE,
                  "The temporary files could not be written (disk full?).\n\nError in %s Module", routine);
    warning_box(message_buffer);
    return false;
}

// One row by the layout; false at the end of the file (what was read is written) or when a
// scratch file cannot be written (`written` false).
bool pump_row(value_source& source, const sample_layout& layout, int64_t points, std::FILE* first,
              std::FILE* second, std::vector<float>& a, std::vector<float>& b, bool& written) {
    int64_t done = 0;
    while (done < points) {
        const int64_t n = std::min(points - done, BLOCK_VALUES);
        int64_t got = 0, got_first = 0, got_second = 0;
        switch (layout.layout) {
            case row_layout::interleaved: {
                // A pair the file ends in is no point: neither of its values is written.
                got = source.read(a.data(), 2 * n);
                // Splits the pairs in place, which works because the target index i / 2 never
                // passes the source index i. Values 1 2 3 4 5 leave 1 3 5 in a and 2 4 in b; got
                // then becomes 2, so the unpaired 5 is not written.
                for (int64_t i = 0; i < got; ++i) (i % 2 ? b[i / 2] : a[i / 2]) = a[i];
                got = got_first = got_second = got / 2;
                break;
            }
            case row_layout::single:
                got = got_first = source.read(a.data(), n);
                std::fill_n(b.begin(), got, 0.0f);
                got_second = got;
                break;
            // Only first values are read in this loop; got_second stays 0 and the row's second
            // values follow in the loop below.
            case row_layout::halves:
                got = got_first = source.read(a.data(), n);
                break;
        }
        if (!write_floats(first, a.data(), got_first) || !write_floats(second, b.data(), got_second)) {
            written = false;
            return false;
        }
        done += got;
        // The file ended inside this row, so for halves the second loop is not reached and the
        // second scratch file gets nothing for the row.
        if (got < n) return false;
    }
    if (layout.layout != row_layout::halves) return true;
    for (done = 0; done < points;) {
        const int64_t n = std::min(points - done, BLOCK_VALUES);
        const int64_t got = source.read(b.data(), n);
        if (!write_floats(second, b.data(), got)) {
            written = false;
            return false;
        }
        done += got;
        if (got < n) return false;
    }
    return true;
}

}  // namespace

pump_result pump_samples(std::FILE* input, int64_t file_size, const sample_layout& layout, int64_t points,
                         int64_t rows, std::FILE* temp1, std::FILE* temp2, const char* routine,
                         int64_t& nan_values) {
    pump_result result;
    if (points <= 0 || rows <= 0) return result;
    value_source source(input, file_size, layout, nan_values);
    const int64_t block = std::min(points, BLOCK_VALUES);
    // The first buffer has twice the block length because an interleaved read puts both values of
    // each point there before they are split.
    std::vector<float> a(static_cast<size_t>(2 * block)), b(static_cast<size_t>(block));
    // The swap is made once by exchanging the streams, so pump_row needs no knowledge of which
    // scratch file it fills.
    std::FILE* first = layout.first_to_temp2 ? temp2 : temp1;
    std::FILE* second = layout.first_to_temp2 ? temp1 : temp2;
    for (int64_t r = 0; r < rows; ++r)
        if (!pump_row(source, layout, points, first, second, a, b, result.written)) break;
    // The warning is given here, once per pump, and only for a failed write; reaching the end of
    // the input shows only as a lower values count.
    if (!result.written) write_failed(routine);
    result.values = source.total();
    return result;
}

bool rewind_scratch(std::FILE* temp1, std::FILE* temp2, const char* routine) {
    const char* which = nullptr;
    // The second file is tried only when the first could be moved, so the warning names the first
    // failure.
    if (std::fseek(temp1, 0, SEEK_SET) != 0)
        which = "in data temporary file 1.\n";
    else if (std::fseek(temp2, 0, SEEK_SET) != 0)
        which = "in temporary file 2.\n";
    if (!which) return true;
    std::snprintf(message_buffer, MESSAGE_BUFFER_SIZE,
                  "Can't move file pointer to desired location\n%s\nError in %s Module", which, routine);
    warning_box(message_buffer);
    return false;
}

bool position_for_samples(std::FILE* input, int64_t offset, std::FILE* temp1, std::FILE* temp2,
                          const char* input_text) {
    const char* failed = nullptr;
    // The input is moved first; if that fails, neither scratch file has been touched.
    if (offset < 0 || fseeko(input, static_cast<off_t>(offset), SEEK_SET) != 0)
        failed = input_text;
    else if (std::fseek(temp1, 0, SEEK_SET) != 0)
        failed = "in temporary file 1.";
    else if (std::fseek(temp2, 0, SEEK_SET) != 0)
        failed = "in temporary file 2.";
    if (!failed) return true;
    std::snprintf(message_buffer, MESSAGE_BUFFER_SIZE, "Can't move file pointer to desired location\n%s",
                  failed);
    warning_box(message_buffer);
    return false;
}

bool read_header_bytes(std::FILE* input, unsigned char* bytes, size_t n) {
    // Clearing first is what makes bytes beyond a short file read as 0, and it also leaves the
    // buffer defined when the function returns false. A short read still counts as success.
    std::memset(bytes, 0, n);
    if (!input || std::fseek(input, 0, SEEK_SET) != 0) return false;
    (void)std::fread(bytes, 1, n, input);
    return true;
}

int16_t le16_at(const unsigned char* b, int at) {
    // The bytes are joined unsigned and converted to signed last: FE FF gives 0xFFFE, which is -2.
    return static_cast<int16_t>(static_cast<uint16_t>(b[at] | (b[at + 1] << 8)));
}

int32_t le32_at(const unsigned char* b, int at) {
    uint32_t v;
    // Copying allows an offset that is not a multiple of 4; the caller ensures that four bytes
    // exist there.
    std::memcpy(&v, b + at, 4);
    return static_cast<int32_t>(v);
}

float le_float_at(const unsigned char* b, int at) {
    const float v = std::bit_cast<float>(static_cast<uint32_t>(le32_at(b, at)));
    // NaN bypasses held_float, which would turn it into 0.
    return std::isnan(v) ? v : held_float(v);
}

double le_double_at(const unsigned char* b, int at) {
    double v;
    std::memcpy(&v, b + at, 8);
    return v;
}

std::string fixed_text(const unsigned char* bytes, int width) {
    const char* p = reinterpret_cast<const char*>(bytes);
    // The length is bounded by width, so a field filled to its end needs no NUL; trailing blanks
    // are kept.
    return std::string(p, strnlen(p, static_cast<size_t>(width)));
}

float held_float(double v) {
    // NaN is handled first because clamp would let it through. Limiting before the cast matters,
    // as converting a double outside the float range is undefined: 1e39 becomes FLT_MAX, about
    // 3.4e38.
    if (std::isnan(v)) return 0.0f;
    return static_cast<float>(std::clamp(v, -double{FLT_MAX}, double{FLT_MAX}));
}
