/*
 * Checks three converters that read one open FILE and write another: pair exchange, byte-order
 * reversal and integer-to-float. Most tests build a native_file in memory, pass its bytes to
 * run(), and compare the result with the bytes of a second native_file or a hand-made string.
 * Tests of missing handles and failed writes call the converters directly and read the message
 * from the recording services. The last test expects no exact output, just success and a size no
 * larger than the input.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>

#include "import/cdff_convert.h"
#include "native_fixture.h"
#include "support/recording_services.h"
#include "support/temp_dir.h"

using kavo_test::float_word;
using kavo_test::native_file;
using kavo_test::services;
using kavo_test::words_of;

namespace {

using converter = std::function<int(std::FILE*, std::FILE*)>;

// The third argument is the exchange flag: 1 swaps the values of each pair, while the test further
// down passes 0 and expects a plain copy.
const converter dos = [](std::FILE* in, std::FILE* out) { return CDFF_DOS_convert(in, out, 1); };
// The braces in int{...} compile only if the result converts to int without narrowing, so all
// three converters fit one signature, with 0 meaning failure.
const converter unix_order = [](std::FILE* in, std::FILE* out) { return int{CDFF_UNIX_convert(in, out)}; };
const converter integer = [](std::FILE* in, std::FILE* out) { return int{CDFF_INT_convert(in, out)}; };

class NativeConversion : public kavo_test::TempDirTest {
   protected:
    // Runs `convert` on a file holding `input`; the output's bytes, or "<failed>".
    std::string run(const converter& convert, const std::string& input) {
        kavo_test::write_file_bytes(path("in"), input);
        std::FILE* in = std::fopen(path("in").c_str(), "rb");
        std::FILE* out = std::fopen(path("out").c_str(), "w+b");
        int ok = convert(in, out);
        // Both streams are closed before the output is read back, since buffered bytes may reach
        // the file only at fclose.
        std::fclose(in);
        std::fclose(out);
        // The marker keeps a failed conversion apart from a successful one that wrote nothing,
        // which gives an empty string.
        return ok ? kavo_test::read_file_bytes(path("out")) : "<failed>";
    }
};

// Two rows of two pairs each, so every row takes four values. Fractions and negative numbers make
// a wrongly ordered byte show up in the comparison.
native_file two_row_file(int header_length) {
    native_file f(header_length, 2, 2);
    f.set_comment("Sample 7 in CDCl3");
    f.add_float_row({1.5f, -2.25f, 3.0f, 4.0f});
    f.add_float_row({-5.0f, 6.5f, 7.0f, -8.0f});
    f.tailer = "INFORMATION\r\nUser=nmr\r\nEND_INFORMATION\r\nEND_TAILER\r\n";
    return f;
}

}  // namespace

TEST_F(NativeConversion, OtherByteOrderComesBackAsWrittenWithTextsKept) {
    for (int header_length : {256, 1024}) {
        SCOPED_TRACE(header_length);
        native_file f = two_row_file(header_length);
        EXPECT_EQ(run(unix_order, f.bytes(true)), f.bytes());
    }
}

TEST_F(NativeConversion, FileWithoutReversedKeyHasEveryWordReversed) {
    // Fourteen bytes: three whole words and two left over. Each word comes out reversed (ABCD
    // becomes DCBA), and the trailing "xy" is dropped because it does not fill a word.
    std::string input =
        "ABCDEFGH\x01\x02\x03\x04"
        "xy";
    EXPECT_EQ(run(unix_order, input), "DCBAHGFE\x04\x03\x02\x01");
}

TEST_F(NativeConversion, ExchangeSwapsEveryPairAndKeepsHeaderCountsAndTailer) {
    for (int header_length : {256, 1024}) {
        SCOPED_TRACE(header_length);
        native_file f(header_length, 2, 1);
        f.add_row({1, 2, 3, 4});
        f.tailer = "END_TAILER\r\n";
        native_file expected(header_length, 2, 1);
        // The pairs (1,2) and (3,4) become (2,1) and (4,3). Only the values move; a swap that ran
        // into the header, the row's count or the tailer would break the comparison.
        expected.add_row({2, 1, 4, 3});
        expected.tailer = f.tailer;
        EXPECT_EQ(run(dos, f.bytes()), expected.bytes());
    }
}

TEST_F(NativeConversion, ExchangeFlagOtherThanOneCopiesUnchanged) {
    native_file f = two_row_file(256);
    converter copy = [](std::FILE* in, std::FILE* out) { return CDFF_DOS_convert(in, out, 0); };
    EXPECT_EQ(run(copy, f.bytes()), f.bytes());
}

TEST_F(NativeConversion, IntegerSamplesBecomeFloatsAndTheMarkIsCleared) {
    for (int header_length : {256, 1024}) {
        SCOPED_TRACE(header_length);
        native_file f(header_length, 2, 1, 1);
        f.set_comment("integer data");
        // 2000000 is below 2^24, so a float holds it exactly and the comparison needs no
        // tolerance.
        f.add_int_row({7, -7, 0, 2000000});
        f.tailer = "END_TAILER\r\n";
        native_file expected(header_length, 2, 1, 0);
        expected.set_comment("integer data");
        expected.add_float_row({7.0f, -7.0f, 0.0f, 2000000.0f});
        expected.tailer = f.tailer;
        EXPECT_EQ(run(integer, f.bytes()), expected.bytes());
    }
}

TEST_F(NativeConversion, InputCutShortEndsAfterTheLastCompleteValue) {
    native_file f(256, 2, 1);
    f.add_row({1, 2, 3, 4});
    std::string full = f.bytes();
    // 258 header words and the first row's count word make 1036 bytes; the values 1, 2, 3, 4
    // follow.
    std::string header_and_count = full.substr(0, 258 * 4 + 4);
    // Cutting 4 bytes leaves 1, 2, 3: the exchange writes 2, 1 and drops the unpaired 3. Cutting 6
    // leaves half of the 3, with the same result. Cutting 2 splits the 4, so the integer
    // conversion writes three floats. The explicit length 8 is needed because the literals contain
    // zero bytes, which would otherwise end the string.
    struct Case {
        const char* name;
        converter convert;
        size_t cut;            // bytes of the input kept
        std::string expected;  // what the output holds
    } cases[] = {
        {"exchange, middle of second pair", dos, full.size() - 4,
         header_and_count + std::string("\2\0\0\0\1\0\0\0", 8)},
        {"exchange, inside a value", dos, full.size() - 6,
         header_and_count + std::string("\2\0\0\0\1\0\0\0", 8)},
        {"integer, inside the last value", integer, full.size() - 2,
         header_and_count.substr(0, 1032) + header_and_count.substr(1032) +
             std::string(reinterpret_cast<const char*>(
                             std::array<uint32_t, 3>{float_word(1), float_word(2), float_word(3)}.data()),
                         12)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(run(c.convert, full.substr(0, c.cut)), c.expected);
    }
}

TEST_F(NativeConversion, MissingFilesAreReportedAndNothingIsWritten) {
    // The output is opened first because "w+b" creates the file that the "rb" open on the next
    // line needs. Here `in` serves just as a non-null handle.
    std::FILE* out = std::fopen(path("out").c_str(), "w+b");
    std::FILE* in = std::fopen(path("out").c_str(), "rb");
    struct Case {
        const char* name;
        std::function<int()> call;
        const char* text;
    } cases[] = {
        {"dos, no input", [&] { return CDFF_DOS_convert(nullptr, out, 1); }, "No input file pointer"},
        {"unix, no output", [&] { return int{CDFF_UNIX_convert(in, nullptr)}; }, "No output file pointer"},
        {"int, no input", [&] { return int{CDFF_INT_convert(nullptr, out)}; }, "No input file pointer"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears earlier messages, so the comparison below proves that this call raised exactly
        // one box.
        services().reset();
        EXPECT_EQ(c.call(), 0);
        EXPECT_EQ(services().box_texts(), std::vector<std::string>{c.text});
    }
    std::fclose(in);
    std::fclose(out);
    EXPECT_EQ(kavo_test::read_file_bytes(path("out")), "");
}

TEST_F(NativeConversion, FailedWriteIsReportedNotSuccess) {
    native_file f = two_row_file(256);
    kavo_test::write_file_bytes(path("in"), f.bytes(true));
    std::FILE* in = std::fopen(path("in").c_str(), "rb");
    // On Linux, writes to /dev/full fail with "no space left". Output this small can sit in the
    // stdio buffer, so the converter must notice the error at a flush before it returns.
    std::FILE* full = std::fopen("/dev/full", "wb");
    if (!full) GTEST_SKIP() << "/dev/full not available";
    EXPECT_EQ(CDFF_UNIX_convert(in, full), 0);
    // ASSERT rather than EXPECT, so that boxes[0] is not read when no message was recorded.
    ASSERT_EQ(services().boxes.size(), 1u);
    EXPECT_NE(services().boxes[0].text.find("CDFF_UNIX_convert"), std::string::npos);
    std::fclose(in);
    std::fclose(full);
}

// Header words that lie about sizes, lengths and keys, and files cut anywhere: every conversion
// finishes without reading or writing outside what the input holds.
TEST_F(NativeConversion, LyingHeadersAndCutFilesNeverRunAway) {
    native_file base = two_row_file(256);
    // `word` indexes the file's 32-bit words; 258 is the first row's count. Read as signed, the
    // values include the largest int, the smallest, and -1 (0xffffffff), which upset size
    // arithmetic and loop bounds.
    struct Mutation {
        size_t word;
        uint32_t value;
    } mutations[] = {{1, 0x7fffffff},   {1, 0x80000000},   {1, 0},
                     {96, 0x7fffffff},  {96, 0x80000000},  {136, 0x7fffffff},
                     {136, 0xffffffff}, {258, 0x7fffffff}, {258, 0x80000001}};
    for (const auto& m : mutations) {
        // A fresh copy each time, so one altered word is tested at a time.
        native_file f = base;
        f.words[m.word] = m.value;
        for (bool other_order : {false, true}) {
            std::string input = f.bytes(other_order);
            for (const converter* c : {&dos, &unix_order, &integer}) {
                SCOPED_TRACE(testing::Message() << "word " << m.word << " = " << m.value);
                std::string out = run(*c, input);
                // A lying header is not an error: the conversion must still report success, and
                // just the output's size is bounded.
                ASSERT_NE(out, "<failed>");
                EXPECT_LE(out.size(), input.size());
            }
        }
    }
    std::string input = base.bytes(true);
    // A step of 7 is coprime to the 4-byte word, so the cuts fall at every position within a word
    // (0, 3, 2, 1, ...). The first cut is an empty input, which must succeed and write nothing.
    for (size_t cut = 0; cut < input.size(); cut += 7)
        for (const converter* c : {&dos, &unix_order, &integer}) {
            SCOPED_TRACE(cut);
            std::string out = run(*c, input.substr(0, cut));
            ASSERT_NE(out, "<failed>");
            EXPECT_LE(out.size(), cut);
        }
}
