/*
 * Unpacks words held in the low bits of an int32_t into a double or a short text, masking out each
 * field through one helper and keeping no state between calls.
 */
#include "data/foreign_words.h"

#include <cmath>

namespace {

unsigned bits(int32_t word, int shift, unsigned mask) {
    return (static_cast<uint32_t>(word) >> shift) & mask;
}

// The character of a six-bit field: a blank for 0, else the field as a signed six-bit number
// moved up by 64.
int six_bit_char(unsigned field) {
    if (field == 0) return ' ';
    // Fields 1 to 31 become 65 to 95 (1 is 'A'), while 32 to 63 keep their own value (48 is '0').
    const int value = field > 31 ? static_cast<int>(field) - 64 : static_cast<int>(field);
    return value + 64;
}

}  // namespace

double Aspect_float(int32_t first, int32_t second) {
    int exponent = static_cast<int>(bits(second, 13, 0x7ff));
    if (exponent > 1023) exponent -= 2048;
    // The top bit of the first word weighs 1 and the next 0.5, so 0x400000 with exponent 1 gives
    // 0.5 * 2 = 1.0.
    double mantissa = bits(first, 16, 0xff) / 128.0 + bits(first, 8, 0xff) / 32768.0 +
                      bits(first, 0, 0xff) / std::ldexp(1.0, 23) +
                      bits(second, 8, 0x1f) / std::ldexp(1.0, 28) +
                      bits(second, 0, 0xff) / std::ldexp(1.0, 36);
    if (mantissa > 1.0) mantissa -= 2.0;
    return std::ldexp(mantissa, exponent);
}

void Aspect_word_text(char* buffer, int32_t word) {
    for (int i = 0; i < 4; ++i) {
        const int c = six_bit_char(bits(word, 18 - 6 * i, 0x3f));
        buffer[i] = static_cast<char>(c < 32 || c > 126 ? '.' : c);
    }
    buffer[4] = '\0';
}

void NIC_word_text(char* buffer, int32_t word) {
    for (int i = 0; i < 3; ++i) {
        // Bits 18 and 19 belong to no character and are ignored.
        const int c = six_bit_char(bits(word, 12 - 6 * i, 0x3f));
        buffer[i] = static_cast<char>(c <= 32 || c == 127 ? ' ' : c > 126 ? '.' : c);
    }
    buffer[3] = '\0';
}
