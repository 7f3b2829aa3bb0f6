// The Aspect floating pair and the six-bit characters of Aspect and Nicolet words.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>

#include "data/foreign_words.h"

namespace {

// The Aspect fraction read another way: the 24 bits of the first word and the low 13 of the
// second make one 37-bit two's-complement number scaled by 2^-36 (a top bit set means below 0).
double aspect_reference(int32_t first, int32_t second) {
    const int64_t raw = (int64_t{first & 0xffffff} << 13) | (second & 0x1fff);
    const int64_t fraction = raw > (int64_t{1} << 36) ? raw - (int64_t{1} << 37) : raw;
    int exponent = (second >> 13) & 0x7ff;
    if (exponent > 1023) exponent -= 2048;
    return std::ldexp(static_cast<double>(fraction), exponent - 36);
}

TEST(ForeignWords, AspectFloatOfWorkedWords) {
    struct {
        int32_t first, second;
        double value;
    } cases[] = {
        {0x400000, 0x000000, 0.5},                                          // one half, exponent 0
        {0x400000, 1 << 13, 1.0},                                           // exponent 1
        {0xc00000, 2 << 13, -2.0},                                          // fraction -0.5, exponent 2
        {0x400000, 0x7ff << 13, 0.25},                                      // exponent -1 (2047)
        {0x000001, 0x000001, std::ldexp(1.0, -23) + std::ldexp(1.0, -36)},  // lowest bits of each word
        {0x000000, 0x001f00, 31 * std::ldexp(1.0, -28)},                    // bits 8..12 of the second word
        {0x000000, 0x000000, 0.0},
        {-1, -1, -std::ldexp(1.0, -36) * 0.5},  // all ones: -2^-36 at exponent -1
        {0x800000, 0x000000, 1.0},              // exactly 1 does not exceed 1
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.first) + "," + std::to_string(c.second));
        EXPECT_DOUBLE_EQ(Aspect_float(c.first, c.second), c.value);
    }
}

TEST(ForeignWords, AspectFloatAgreesWithTheThirtySevenBitFraction) {
    uint32_t state = 12345;
    for (int i = 0; i < 2000; ++i) {
        state = state * 1664525u + 1013904223u;
        const int32_t first = static_cast<int32_t>(state >> 8);
        state = state * 1664525u + 1013904223u;
        const int32_t second = static_cast<int32_t>(state >> 8);
        SCOPED_TRACE(i);
        EXPECT_DOUBLE_EQ(Aspect_float(first, second), aspect_reference(first, second));
    }
}

TEST(ForeignWords, SixBitTextsOfWorkedWords) {
    const auto word = [](int a, int b, int c, int d) { return (a << 18) | (b << 12) | (c << 6) | d; };
    struct {
        int32_t word;
        const char* aspect;
        const char* nic;  // the low three fields
    } cases[] = {
        {word(1, 2, 3, 0), "ABC ", "BC "},
        {word(48, 49, 26, 31), "01Z_", "1Z_"},
        {word(0, 32, 33, 63), "  !?", " !?"},  // 32 is a blank in both; Nicolet blanks it as "32 or less"
        {-1, "????", "???"},                   // sign-extended words: only the fields count
        {0, "    ", "   "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.aspect);
        char aspect[8] = "xxxxxxx", nic[8] = "xxxxxxx";
        Aspect_word_text(aspect, c.word);
        NIC_word_text(nic, c.word);
        EXPECT_STREQ(aspect, c.aspect);
        EXPECT_STREQ(nic, c.nic);
    }
}

}  // namespace
