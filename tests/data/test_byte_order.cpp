/*
 * Checks the byte-order conversions and the raw sample readers against values worked out by hand.
 * The conversions take words assembled from bytes in file order, while the readers work on small
 * temporary files. A reader is expected to return 0 when the sample cannot be read, so 0 alone
 * does not tell a failure from a real zero.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <bit>
#include <cstring>
#include <string>

#include "data/byte_order.h"
#include "support/temp_dir.h"

namespace {

// The 32-bit word as it lies in memory for these bytes, in file order.
uint32_t word_of(unsigned char b0, unsigned char b1, unsigned char b2, unsigned char b3) {
    const unsigned char bytes[4] = {b0, b1, b2, b3};
    uint32_t w;
    // Copying keeps the byte order, so the number depends on the host: bytes 1, 2, 3, 4 give
    // 0x04030201 on a little-endian machine.
    std::memcpy(&w, bytes, 4);
    return w;
}

}  // namespace

TEST(ByteOrder, ReversesIntegersOfEveryWidth) {
    EXPECT_EQ(swap_long(0x11223344), 0x44332211);
    // With the top bit set, an unmasked signed right shift would smear ones over the result and
    // give 0xFFFFFFFF.
    EXPECT_EQ(swap_long(static_cast<int32_t>(0xFF000080u)), static_cast<int32_t>(0x800000FFu));
    EXPECT_EQ(swap_short(0x1122), 0x2211);
    EXPECT_EQ(swap_short(static_cast<int16_t>(0x80FF)), static_cast<int16_t>(0xFF80));
    // The eight bytes 01..08 in file order, read as two little-endian words.
    EXPECT_EQ(swap_long_pair(word_of(1, 2, 3, 4), word_of(5, 6, 7, 8)), 0x0102030405060708);
    EXPECT_EQ(swap_halves(word_of(0x11, 0x22, 0x33, 0x44)), word_of(0x33, 0x44, 0x11, 0x22));
}

TEST(ByteOrder, ReadsBigEndianFloatsAndVaxFloats) {
    struct float_case {
        unsigned char bytes[4];
        float value;
    };
    const float_case big_endian[] = {
        {{0x3F, 0x80, 0x00, 0x00}, 1.0f},
        {{0xC0, 0x20, 0x00, 0x00}, -2.5f},
        {{0x00, 0x00, 0x00, 0x01}, std::bit_cast<float>(1u)},
    };
    for (const auto& c : big_endian) {
        EXPECT_EQ(swap_float(word_of(c.bytes[0], c.bytes[1], c.bytes[2], c.bytes[3])), c.value);
    }
    // The first two bytes form a little-endian word with sign, 8-bit exponent (bias 128) and 7
    // fraction bits after a hidden 0.1. For 20.0625 that word is 0x42A0: exponent 133 - 128 = 5
    // and 0.625 * 32 = 20; the top bit of the second word adds 2^-9 * 32 = 0.0625.
    const float_case vax[] = {
        {{0x80, 0x40, 0x00, 0x00}, 1.0f},
        {{0x20, 0xC1, 0x00, 0x00}, -2.5f},
        {{0xA0, 0x42, 0x00, 0x80}, 20.0625f},  // the low half carries the low mantissa bits
    };
    for (const auto& c : vax) {
        EXPECT_EQ(vax_float(word_of(c.bytes[0], c.bytes[1], c.bytes[2], c.bytes[3])), c.value);
    }
    // 1.0 and -1/3 as big-endian doubles.
    EXPECT_EQ(swap_double(word_of(0x3F, 0xF0, 0, 0), word_of(0, 0, 0, 0)), 1.0);
    EXPECT_EQ(swap_double(word_of(0xBF, 0xD5, 0x55, 0x55), word_of(0x55, 0x55, 0x55, 0x55)), -1.0 / 3.0);
}

class SampleReaders : public kavo_test::TempDirTest {
   protected:
    // Call this once per test, because fd_ holds a single descriptor for TearDown to close.
    int open_with(const std::string& bytes) {
        kavo_test::write_file_bytes(path("s.bin"), bytes);
        fd_ = ::open(path("s.bin").c_str(), O_RDONLY);
        return fd_;
    }
    void TearDown() override {
        if (fd_ >= 0) ::close(fd_);
        TempDirTest::TearDown();
    }
    int fd_ = -1;
};

TEST_F(SampleReaders, Reads24BitSamplesInBothOrders) {
    // The explicit length keeps the last two zero bytes, where a plain C string would end.
    const int fd = open_with(std::string("\xFF\xFF\xFF\x01\x02\x03\x80\x00\x00", 9));
    // Sample n starts at byte 3 * n, so n = 3 begins exactly at the end of the file.
    struct {
        long n;
        int little;
        int32_t value;
    } cases[] = {
        {0, 1, -1},       {0, 0, -1},   {1, 1, 0x030201}, {1, 0, 0x010203},
        {2, 0, -8388608}, {2, 1, 0x80}, {3, 0, 0},        {-1, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.n);
        EXPECT_EQ(read_24bit(fd, c.n, c.little), c.value);
    }
    EXPECT_EQ(read_24bit(-1, 0, 0), 0);
}

TEST_F(SampleReaders, Reads20BitSamplesOfBothLayouts) {
    // Layout 0: 0x12345 and 0x80001 packed in five bytes. Layout 1: whole big-endian words.
    const int fd = open_with(std::string("\x12\x34\x58\x00\x01\xFF\xF8\x00\x00", 9));
    EXPECT_EQ(read_20bit_packed(fd, 0, 0), 0x12345);
    // The second sample starts in the middle of byte 2; 0x80001 has its 20-bit sign bit set, hence
    // 0x80001 - 0x100000.
    EXPECT_EQ(read_20bit_packed(fd, 1, 0), -524287);
    EXPECT_EQ(read_20bit_packed(fd, 3, 0), 0);        // past the end
    EXPECT_EQ(read_20bit_packed(fd, 0, 1), 0x45800);  // low 20 bits of 0x12345800
    EXPECT_EQ(read_20bit_packed(fd, 1, 1), -2048);    // low 20 bits of 0x01FFF800, sign bit set
    // Word 2 would start at byte 8, where only one byte is left.
    EXPECT_EQ(read_20bit_packed(fd, 2, 1), 0);
    EXPECT_EQ(read_20bit_packed(fd, 0, 2), 0);
}

TEST_F(SampleReaders, ReadsWordsAtTheirIndex) {
    kavo_test::write_file_bytes(path("w.bin"), std::string("\x01\x00\x00\x00\xFE\xFF\xFF\xFF", 8));
    FILE* f = std::fopen(path("w.bin").c_str(), "rb");
    // Reading index 1 before index 0 shows that the result does not depend on where the previous
    // read left the file.
    EXPECT_EQ(read_long_at(f, 1), -2);
    EXPECT_EQ(read_long_at(f, 0), 1);
    EXPECT_EQ(read_long_at(f, 2), 0);
    EXPECT_EQ(read_long_at(f, -1), 0);
    std::fclose(f);
    EXPECT_EQ(read_long_at(nullptr, 0), 0);
}

TEST(ByteOrder, Decodes1280Values) {
    // The expected values follow mantissa / 2^29 * 2^exponent, with mantissa a * 1024 + b % 1024
    // and exponent b / 1024. So a = 2^19 gives 1.0, b = 3 * 1024 scales it by 8, and exponent 1025
    // counts as 1024 - 1025 = -1.
    struct {
        int32_t a, b;
        double value;
    } cases[] = {
        {1 << 19, 0, 1.0},
        {1 << 19, 3 * 1024, 8.0},
        {1 << 19, 1025 * 1024, 0.5},                         // exponent above 1024 is negative
        {(1 << 20) + 1, 0, -1024.0 / (1 << 29)},             // mantissa above 2^30 is negative
        {0, 5, 5.0 / (1 << 29)},                             // low byte of b adds to the mantissa
        {1 << 19, -1, (double((1 << 29) - 1)) / (1 << 29)},  // remainder keeps the sign of b
        {0, 0, 0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.a) + "," + std::to_string(c.b));
        EXPECT_DOUBLE_EQ(decode_1280_float(c.a, c.b), c.value);
    }
}
