/*
 * Turns the bytes and header text of foreign files into values a data set can hold, and tells the
 * user when it cannot. Samples pass through one decoding loop per kind, built on the byte-order
 * helpers, and come out finite. Header values go through the settling functions, which accept a
 * value, put another in its place or refuse it; their false means the import must stop, and the
 * warning has been shown by then. Nothing is kept between calls except the text left in
 * message_buffer.
 */
#include "import/import_util.h"

#include <algorithm>
#include <bit>
#include <cctype>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

#include "data/cdff_header.h"
#include "data/decimal_word.h"
#include "data/services.h"
#include "data/text_util.h"

int point_to_frequency(float i, int n, float centre, float width, float* result) {
    // The span is divided by n - 1 below, which is 0 for a single point.
    if (n == 1) return 0;
    // Positions count from 1: for n = 4, centre 0 and width 300, half is 2, so position 1 gives
    // -(2.5 - 1) x 300 / 3 = -150 and position 4 gives 150.
    float half = static_cast<float>(n) / 2.0f;
    *result = centre - ((half + 0.5f) - i) * width / static_cast<float>(n - 1);
    return 1;
}

int16_t big_endian_16(const unsigned char* b) {
    // The cast through 16 bits brings out the sign: bytes FF FE make 0xFFFE, which is -2.
    return static_cast<int16_t>(static_cast<uint16_t>((b[0] << 8) | b[1]));
}

int32_t big_endian_32(const unsigned char* b) {
    // Each high byte is widened to unsigned first, because a byte of 128 or more shifted by 24 as
    // an int would run into the sign bit.
    return static_cast<int32_t>((uint32_t{b[0]} << 24) | (uint32_t{b[1]} << 16) | (uint32_t{b[2]} << 8) |
                                b[3]);
}

namespace {

// Kept apart from the exported big_endian_32 so that the loops below inline it.
inline uint32_t word_at(const unsigned char* b, bool big_endian) {
    uint32_t word;
    // Copied rather than read through a pointer cast, since the bytes may start at any alignment.
    std::memcpy(&word, b, sizeof word);
    if constexpr (std::endian::native == std::endian::little) {
        return big_endian ? __builtin_bswap32(word) : word;
    } else {
        return big_endian ? word : __builtin_bswap32(word);
    }
}

// A float as a data set may hold it: NaN as 0 (counted), infinities as the largest float of their
// sign.
float finite(float v, int64_t& nan_values) {
    if (std::isnan(v)) ++nan_values;
    return std::isfinite(v) ? v : std::isnan(v) ? 0.0f : std::copysign(FLT_MAX, v);
}

}  // namespace

void decode_samples(const unsigned char* bytes, size_t count, sample_kind kind, bool big_endian,
                    float* values, int64_t& nan_values) {
    int64_t not_numbers = 0;  // kept local, so that the loops keep it in a register
    switch (kind) {
        case sample_kind::int8:
            for (size_t i = 0; i < count; ++i) values[i] = static_cast<float>(static_cast<int8_t>(bytes[i]));
            break;
        case sample_kind::int16:
            for (size_t i = 0; i < count; ++i) {
                const unsigned char* b = bytes + 2 * i;
                // The pair is put in big-endian order whatever the file's order, so little-endian
                // 34 12 becomes 12 34 and reads as 4660.
                const unsigned char pair[2] = {big_endian ? b[0] : b[1], big_endian ? b[1] : b[0]};
                values[i] = static_cast<float>(big_endian_16(pair));
            }
            break;
        case sample_kind::int32:
            for (size_t i = 0; i < count; ++i)
                values[i] = static_cast<float>(static_cast<int32_t>(word_at(bytes + 4 * i, big_endian)));
            break;
        case sample_kind::float32:
            for (size_t i = 0; i < count; ++i)
                values[i] = finite(std::bit_cast<float>(word_at(bytes + 4 * i, big_endian)), not_numbers);
            break;
        case sample_kind::float64:
            for (size_t i = 0; i < count; ++i) {
                const unsigned char* b = bytes + 8 * i;
                // word_at orders the bytes within each half only; which half is the upper one
                // depends on the file's order too, so the next line chooses it.
                const uint64_t first = word_at(b, big_endian), second = word_at(b + 4, big_endian);
                const uint64_t bits = big_endian ? (first << 32) | second : (second << 32) | first;
                const double v = std::bit_cast<double>(bits);
                not_numbers += std::isnan(v) ? 1 : 0;
                // NaN is sorted out first because a clamp cannot bound it, and the clamp comes
                // before the cast because converting a double beyond the float range is undefined.
                values[i] = std::isnan(v)
                                ? 0.0f
                                : static_cast<float>(std::clamp(v, -double{FLT_MAX}, double{FLT_MAX}));
            }
            break;
    }
    // Added rather than assigned, so a caller decoding in several pieces gets the sum.
    nan_values += not_numbers;
}

float header_float(double value) {
    // Only finite values are tested here; NaN and infinities pass through the cast below
    // unchanged.
    if (std::isfinite(value) && std::fabs(value) > FLT_MAX) return value > 0 ? HUGE_VALF : -HUGE_VALF;
    return static_cast<float>(value);
}

std::string blank_trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

int report_refusal(const std::string& path, const std::string& reason, const char* module) {
    if (reason.empty()) return 0;
    std::snprintf(message_buffer, MESSAGE_BUFFER_SIZE, "%s\n%s\n\nError in %s Module", path.c_str(),
                  reason.c_str(), module);
    warning_box(message_buffer);
    return 0;
}

void report_value_replaced(const std::string& path, const std::string& value, const char* instead) {
    const std::string text = path + "\ngives " + value + ":\n" + instead + " is used instead.";
    warning_box(text.c_str());
}

bool refuse_decoding_word(const std::string& word, const std::string& shown, const std::string& file,
                          const char* what) {
    const std::string text = word + " " + (shown.empty() ? std::string("(nothing)") : shown) + " in " + file +
                             "\nis not " + what + ".\nImport refused.";
    warning_box(text.c_str());
    return false;
}

bool settle_decoding_word(const std::string& word, const std::string& text, const std::string& file,
                          std::initializer_list<int> values, const char* what, int& value) {
    // The refusal runs only when header_choice fails, and its constant false becomes the result.
    return header_choice(text, values, &value) || refuse_decoding_word(word, blank_trimmed(text), file, what);
}

bool settle_decoding_number(const std::string& word, double number, const std::string& file,
                            std::initializer_list<int> values, const char* what, int& value) {
    char shown[32];
    // Seventeen significant digits tell any two doubles apart, so a value just off 1 is not shown
    // as 1.
    std::snprintf(shown, sizeof shown, "%.17g", number);
    return number_choice(number, values, &value) || refuse_decoding_word(word, shown, file, what);
}

bool settle_count(int32_t& count, const std::string& what, int64_t held, const std::string& path,
                  bool zero_is_no_rows) {
    if (count >= 1) return true;
    // The silent case must come before the warnings. A 0 with 5 rows held still falls through to
    // the refusal, even for a format that allows 0.
    if (count == 0 && zero_is_no_rows && held <= 1) {
        count = 1;
        return true;
    }
    if (held > 1) {
        const std::string text = path + "\ngives " + what + ": no count, while the file holds " +
                                 std::to_string(held) + " of them.\nImport refused.";
        warning_box(text.c_str());
        return false;
    }
    report_value_replaced(path, what + ", no count", "A count of 1");
    count = 1;
    return true;
}

bool note_bytes_beyond_counts(const std::string& path, const std::string& counts, int64_t described,
                              int64_t held, int64_t padding) {
    // A negative size describes nothing to compare. With 1000 bytes described and 24 of padding,
    // 1024 held pass silently, while 1025 are reported as 25 more, counted without the padding.
    if (described < 0 || held <= described + std::max<int64_t>(padding, 0)) return false;
    const std::string text = path + " holds " + std::to_string(held) + " bytes, " +
                             std::to_string(held - described) + " more than " + counts +
                             " describe; they are not read.";
    warning_box(text.c_str());
    return true;
}

bool note_rows_beyond_count(int32_t count, const std::string& what, int64_t held, const std::string& path) {
    if (count < 1 || held <= count) return false;
    const std::string text = path + " gives " + what + ", while the file holds " + std::to_string(held) +
                             " of them: the " + std::to_string(held - count) + " more are not read.";
    warning_box(text.c_str());
    return true;
}

int64_t rows_held(int64_t data_bytes, int64_t row_bytes) {
    if (row_bytes < 1) return 1;
    // A partial last row is not counted: 1000 bytes in rows of 300 hold 3.
    return std::max<int64_t>(data_bytes, 0) / row_bytes;
}

char* read_exact_line(char* buffer, int n, std::FILE* file) {
    int kept = 0, c = 0;
    bool any = false;
    while ((c = std::fgetc(file)) != EOF) {
        any = true;
        if (c == '\r') {
            // A lone CR also ends a line, so the byte after it is looked at and put back unless it
            // is LF.
            const int next = std::fgetc(file);
            if (next != '\n' && next != EOF) std::ungetc(next, file);
            break;
        }
        if (c == '\n' || c == 0) break;
        if ((c >= 32 && c <= 126) || c == '\t') buffer[kept++] = static_cast<char>(c);
        // Stops right after the nth kept byte; the rest of a longer line is left for the next
        // call. Dropped bytes do not count towards n.
        if (kept == n) break;
    }
    // Tells the end of the file from an empty line, which has consumed at least its line end.
    if (!any) return nullptr;
    buffer[kept] = '\0';
    if (kept == 0) std::snprintf(buffer, static_cast<size_t>(n) + 1, "%s", BLANK_LINE_TEXT);
    return buffer;
}

double whole_token_number(const std::string& token) {
    return header_number(token);
}

double token_number(const std::string& token) {
    const double v = header_number(token);
    return std::isfinite(v) ? v : 0.0;
}

int32_t token_integer(const std::string& token) {
    // token_number gives no NaN or infinity, so after the clamp the cast is always defined: -3.9
    // becomes -3 and 3000000000 becomes 2147483647.
    return static_cast<int32_t>(
        std::clamp(std::trunc(token_number(token)), double{INT32_MIN}, double{INT32_MAX}));
}

void import_of_comment(cdff_header& h, const char* what, const std::string& path) {
    std::snprintf(h.comment, TEXT_SIZE, "%s import of %s", what, path.c_str());
}

float frequency_in_mhz(double value) {
    // 400130000 becomes 400.13, while exactly 1000000 is still taken as MHz.
    if (std::fabs(value) > 1000000.0) value /= 1000000.0;
    // NaN stays NaN, but unlike in header_float an infinite value ends as the largest float of its
    // sign.
    return std::isnan(value) ? static_cast<float>(value)
                             : static_cast<float>(std::clamp(value, -double{FLT_MAX}, double{FLT_MAX}));
}
