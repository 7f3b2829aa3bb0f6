/*
 * Turns a word index into a byte position, reads those bytes from a stdio file or a probe, and
 * assembles them into a sign-extended number. Both sources share the place and decode helpers, so
 * they differ only in how they read and in how they report failure. The magic test builds on the
 * probe path.
 */
#include "import/word_readers.h"

#include <limits>

#include "import/import_formats.h"
#include "import/import_probe.h"

namespace {

// Flipping the sign bit and then subtracting it maps the upper half of the range to negatives:
// with 20 bits, 0xFFFFF becomes 0x7FFFF, less 0x80000 gives -1. Bits above the word are masked off
// first.
int32_t sign_extend(uint32_t value, int bits) {
    const uint32_t sign = 1u << (bits - 1);
    value &= (sign << 1) - 1;
    return static_cast<int32_t>(value ^ sign) - static_cast<int32_t>(sign);
}

// Where the bytes of a word lie: its first byte and how many bytes hold it.
struct word_place {
    int64_t offset;
    int bytes;
};

std::optional<word_place> aspect_place(int64_t n) {
    // The bound keeps 3 * n from overflowing.
    if (n < 0 || n > std::numeric_limits<int64_t>::max() / 3) return std::nullopt;
    return word_place{3 * n, 3};
}

std::optional<word_place> nic_place(int64_t n, bool nicnet) {
    if (n < 0 || n > std::numeric_limits<int64_t>::max() / 5) return std::nullopt;
    if (nicnet) return word_place{4 * n, 4};
    // Words of a pair share their middle byte: word 2 takes bytes 5 to 7, word 3 bytes 7 to 9.
    return word_place{5 * (n / 2) + (n % 2 ? 2 : 0), 3};
}

int32_t nic_decode(const unsigned char* bytes, int64_t n, bool nicnet) {
    return nicnet ? nicnet_word_of(bytes) : nic_word_of(bytes, n % 2 != 0);
}

bool read_file_bytes(std::FILE* file, const word_place& place, unsigned char* bytes) {
    // Where long has 32 bits, a larger offset would be cut to a wrong position by the cast below.
    if (!file || place.offset > std::numeric_limits<long>::max()) return false;
    if (std::fseek(file, static_cast<long>(place.offset), SEEK_SET) != 0) return false;
    return std::fread(bytes, 1, static_cast<size_t>(place.bytes), file) == static_cast<size_t>(place.bytes);
}

}  // namespace

int32_t aspect_word_of(const unsigned char bytes[3], bool swapped) {
    const unsigned high = swapped ? bytes[2] : bytes[0], low = swapped ? bytes[0] : bytes[2];
    return sign_extend(high << 16 | unsigned(bytes[1]) << 8 | low, 24);
}

int32_t nic_word_of(const unsigned char bytes[3], bool odd) {
    // Bytes 12 34 56 give 0x12345 as an even word and 0x23456 as an odd one.
    const uint32_t value = odd ? (bytes[0] & 15u) << 16 | unsigned(bytes[1]) << 8 | bytes[2]
                               : unsigned(bytes[0]) << 12 | unsigned(bytes[1]) << 4 | bytes[2] >> 4;
    return sign_extend(value, 20);
}

int32_t nicnet_word_of(const unsigned char bytes[4]) {
    return sign_extend((bytes[1] & 15u) << 16 | unsigned(bytes[2]) << 8 | bytes[3], 20);
}

// A stored zero word also returns 0; aspect_word keeps the two cases apart.
int32_t ASPECT_read_word(std::FILE* file, int64_t n, int swapped) {
    unsigned char bytes[3];
    auto place = aspect_place(n);
    if (!place || !read_file_bytes(file, *place, bytes)) return 0;
    return aspect_word_of(bytes, swapped != 0);
}

int32_t NIC_read_word(std::FILE* file, int64_t n, int nicnet) {
    // Four bytes for the NicNet form; a packed word fills three.
    unsigned char bytes[4];
    auto place = nic_place(n, nicnet != 0);
    if (!place || !read_file_bytes(file, *place, bytes)) return 0;
    return nic_decode(bytes, n, nicnet != 0);
}

std::optional<int32_t> aspect_word(const import_probe& probe, int64_t n, bool swapped) {
    unsigned char bytes[3];
    auto place = aspect_place(n);
    if (!place || !probe.read_at(place->offset, bytes, place->bytes)) return std::nullopt;
    return aspect_word_of(bytes, swapped);
}

std::optional<int32_t> nic_word(const import_probe& probe, int64_t n, bool nicnet) {
    unsigned char bytes[4];
    auto place = nic_place(n, nicnet);
    if (!place || !probe.read_at(place->offset, bytes, place->bytes)) return std::nullopt;
    return nic_decode(bytes, n, nicnet);
}

int16_t aspect_magic_code(const import_probe& probe) {
    constexpr int32_t PLAIN = 0x004784F5, SWAPPED = -687033, ETHERNET = -4061952, SINGLE_FILE = -8154291;
    auto word = aspect_word(probe, 0, false);
    if (!word) return 0;
    switch (*word) {
        case PLAIN:
            return CODE_BRUKERASPECT;
        case SWAPPED: {
            // Bytes F5 84 47 sign-extend to -687033; followed by a zero byte, they are 0x004784F5
            // as a little-endian 32-bit word, which selects BrukNet.
            auto first = probe.word_at(0);
            return first && *first == static_cast<uint32_t>(PLAIN) ? CODE_BRUKNET : CODE_BRUKERASPECTBS;
        }
        case ETHERNET:
            return CODE_BRUKERETHERNET;
        case SINGLE_FILE:
            return CODE_ASPECT_32BIT;
        default:
            return 0;
    }
}
