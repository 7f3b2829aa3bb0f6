/*
 * Converts byte orders in memory and picks single samples out of files. The swaps work on unsigned
 * bit patterns and take their signed or floating type in the last step. The packed-sample readers
 * turn an index into a byte offset, assemble the bytes read into an unsigned word and sign-extend
 * it. A failed read gives 0, which a caller cannot tell from a stored 0.
 */
#include "data/byte_order.h"

#include <unistd.h>

#include <bit>
#include <cmath>

int32_t swap_long(int32_t value) {
    return static_cast<int32_t>(__builtin_bswap32(static_cast<uint32_t>(value)));
}

float swap_float(uint32_t word) {
    return std::bit_cast<float>(__builtin_bswap32(word));
}

static uint64_t join_words(uint32_t low, uint32_t high) {
    return (static_cast<uint64_t>(high) << 32) | low;
}

double swap_double(uint32_t low, uint32_t high) {
    return std::bit_cast<double>(__builtin_bswap64(join_words(low, high)));
}

int16_t swap_short(int16_t value) {
    return static_cast<int16_t>(__builtin_bswap16(static_cast<uint16_t>(value)));
}

int64_t swap_long_pair(uint32_t low, uint32_t high) {
    return static_cast<int64_t>(__builtin_bswap64(join_words(low, high)));
}

uint32_t swap_halves(uint32_t word) {
    return std::rotl(word, 16);
}

// VAX F-floating keeps its 16-bit halves in the other order and has an exponent bias two above
// IEEE single; dividing by 4 takes the bias difference out.
float vax_float(uint32_t word) {
    // The value 1.0 is stored as bytes 80 40 00 00 and loads as 0x00004080; exchanged it is
    // 0x40800000, IEEE 4.0, and the division gives 1.0.
    return std::bit_cast<float>(swap_halves(word)) / 4.0f;
}

int32_t read_long_at(FILE* stream, long n) {
    if (!stream || n < 0 || n > INT64_MAX / 4) return 0;
    if (fseeko(stream, static_cast<off_t>(n) * 4, SEEK_SET) != 0) return 0;
    int32_t word = 0;
    if (fread(&word, sizeof word, 1, stream) != 1) return 0;
    return word;
}

// Reads `count` bytes at `offset` of the handle; false when they are not all there.
static bool read_bytes_at(int handle, int64_t offset, unsigned char* bytes, size_t count) {
    if (handle < 0 || offset < 0) return false;
    // pread leaves the handle's file position alone; an error (-1) and a short read at the end of
    // the file both fail the comparison.
    return pread(handle, bytes, count, static_cast<off_t>(offset)) == static_cast<ssize_t>(count);
}

// Flips the sign bit, then subtracts its weight: 20-bit 0xFFFFF becomes 0x7FFFF, less 0x80000 is
// -1. The mask comes first and drops the upper 12 bits of a layout 1 word.
static int32_t sign_extend(uint32_t value, int bits) {
    const uint32_t sign = 1u << (bits - 1);
    const uint32_t mask = (bits == 32) ? ~0u : ((1u << bits) - 1);
    value &= mask;
    return static_cast<int32_t>(value ^ sign) - static_cast<int32_t>(sign);
}

int32_t read_20bit_packed(int handle, long n, int layout) {
    unsigned char b[4];
    if (n < 0) return 0;
    uint32_t raw = 0;
    if (layout == 0) {
        // Sample 2 starts at byte 5 and ends in the upper half of byte 7; sample 3 gets offset 5 *
        // 2 / 2 + 2 = 7 and starts in that byte's lower half.
        const int64_t offset = (n % 2 == 0) ? int64_t{5} * n / 2 : int64_t{5} * (n - 1) / 2 + 2;
        if (!read_bytes_at(handle, offset, b, 3)) return 0;
        raw = (n % 2 == 0) ? (uint32_t{b[0]} << 12) + (uint32_t{b[1]} << 4) + (b[2] >> 4)
                           : ((uint32_t{b[0]} & 15) << 16) + (uint32_t{b[1]} << 8) + b[2];
    } else if (layout == 1) {
        if (!read_bytes_at(handle, int64_t{4} * n, b, 4)) return 0;
        raw = (uint32_t{b[0]} << 24) | (uint32_t{b[1]} << 16) | (uint32_t{b[2]} << 8) | b[3];
    } else {
        return 0;
    }
    return sign_extend(raw, 20);
}

double decode_1280_float(int32_t a, int32_t b) {
    int64_t x = int64_t{1024} * a + b % 256;
    // Above 2^30 the excess is a negated magnitude, as it is for e above 1024 (1027 becomes -3).
    // With a = 262144 and b = 1024, x is 2^28 and e is 1, giving 1.0.
    if (x > (int64_t{1} << 30)) x = (int64_t{1} << 30) - x;
    int32_t e = b / 1024;
    if (e > 1024) e = 1024 - e;
    if (x == 0) return 0.0;
    return std::ldexp(static_cast<double>(x), e - 29);
}

int32_t read_24bit(int handle, long n, int little) {
    unsigned char b[3];
    if (n < 0 || !read_bytes_at(handle, int64_t{3} * n, b, 3)) return 0;
    const uint32_t raw = little ? (uint32_t{b[2]} << 16) | (uint32_t{b[1]} << 8) | b[0]
                                : (uint32_t{b[0]} << 16) | (uint32_t{b[1]} << 8) | b[2];
    return sign_extend(raw, 24);
}
