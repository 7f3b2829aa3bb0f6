// Varian experiment folders built in the test's folder: a fid or phasefile of big-endian words
// beside procpar and text, imported through the driver.
#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "import/varian.h"
#include "test_bruker_fixture.h"

namespace fs = std::filesystem;
using kavo_test::param;
using kavo_test::services;
using points = std::vector<std::complex<float>>;

namespace {

// The cast to uint16_t gives a negative value its two's complement bits before the high byte goes
// out first: -2 is 0xfffe and becomes the bytes ff fe.
std::string be16(int v) {
    const auto u = static_cast<uint16_t>(v);
    return {static_cast<char>(u >> 8), static_cast<char>(u & 0xff)};
}
// Swaps the word and then copies it as it lies in memory, which puts the high byte first on a
// little-endian host: 16 becomes 00 00 00 10. The length 4 is passed because such words contain
// zero bytes, which would end a C string.
std::string be32(int32_t v) {
    const uint32_t w = __builtin_bswap32(static_cast<uint32_t>(v));
    return std::string(reinterpret_cast<const char*>(&w), 4);
}
// Sends the bit pattern through be32, not the converted number: 1.0f is 0x3f800000 and becomes 3f
// 80 00 00. NaN and the infinities pass the same way.
std::string bef(float v) {
    return be32(std::bit_cast<int32_t>(v));
}

// The four status words share bit 0x01. A block status without it, the 0x44 in
// UnusableFilesAreRefusedWithTheirReason, makes the import say that no data are there.
constexpr int16_t FLOAT_DATA = 0xc9;  // data, floats, complex
constexpr int16_t INT_DATA = 0x45;    // data, 32-bit, complex
constexpr int16_t SHORT_DATA = 0x41;  // data, complex
constexpr int16_t SPECTRUM = 0x0b;    // data, spectrum, floats

// The 32-byte file header.
std::string file_header(int32_t blocks, int32_t traces, int32_t values, int32_t value_bytes, int16_t status,
                        int32_t headers = 1) {
    // The fifth and sixth words are derived: bytes a trace, then bytes a block with its headers.
    // For short_fid they are 8 * 2 = 16 and 1 * 16 + 28 = 44. The block count enters neither
    // product, so a case can declare a million blocks without overflowing them.
    return be32(blocks) + be32(traces) + be32(values) + be32(value_bytes) + be32(values * value_bytes) +
           be32(traces * values * value_bytes + 28 * headers) + be16(0) + be16(status) + be32(headers);
}

// A 28-byte block header with `status`.
std::string block_header(int16_t status, int index = 1) {
    // Four 16-bit words, one 32-bit word and four floats: 8 + 4 + 16 = 28 bytes, the size that
    // file_header adds for each header and that the tests use to work out where to cut.
    return be16(1) + be16(status) + be16(index) + be16(0) + be32(16) + bef(0) + bef(0) + bef(0) + bef(0);
}

// Only the low 16 bits of a value are written, so a case must stay within -32768 to 32767 to read
// back what it lists.
std::string shorts(const std::vector<int>& values) {
    std::string b;
    for (int v : values) b += be16(v);
    return b;
}
std::string ints(const std::vector<int32_t>& values) {
    std::string b;
    for (int32_t v : values) b += be32(v);
    return b;
}
std::string floats(const std::vector<float>& values) {
    std::string b;
    for (float v : values) b += bef(v);
    return b;
}

// One procpar parameter: its name line, its value line and the line of allowed values.
std::string parameter(const std::string& name, const std::string& value) {
    // The value line starts with the count of values, which the caller writes as part of `value`:
    // "1 6000", or "3 0.1 0.2 0.3" for an array. The numbers after the name are the same for each
    // parameter, whether it holds a number or a text.
    return name + " 1 1 1e+09 0 0 2 1 11 1 64\n" + value + "\n0\n";
}

// Order and repeated names are kept, which with() relies on to override a parameter. An empty list
// gives an empty file, the "empty procpar" case.
std::string procpar(const std::vector<std::pair<std::string, std::string>>& parameters) {
    std::string text;
    for (const auto& [name, value] : parameters) text += parameter(name, value);
    return text;
}

// The offsets expected below come from here, as half the sweep width plus rfp less rfl: 3000 + 100
// - 592.5 = 2507.5 for dimension 1 and 1000 + 10 - 40 = 970 for dimension 2. np stays 8 even
// beside fids of 4 values a trace, which still give 2 points: the sizes come from the file header.
const std::vector<std::pair<std::string, std::string>> BASIC = {
    {"sfrq", "1 599.7931758"},
    {"dfrq", "1 150.8318042"},
    {"sw", "1 6000"},
    {"sw1", "1 2000"},
    {"rfl", "1 592.5"},
    {"rfp", "1 100"},
    {"rfl1", "1 40"},
    {"rfp1", "1 10"},
    {"pw", "1 4.35"},
    {"d1", "1 1.5"},
    {"ct", "1 32"},
    {"date", "1 \"Nov 11 2021\""},
    {"seqfil", "1 \"s2pul\""},
    {"solvent", "1 \"cdcl3\""},
    {"np", "1 8"},
};

// A 16-bit FID of 2 blocks x 1 trace x 8 values.
std::string short_fid() {
    // The parts end at bytes 32 (file header), 60 (first block header), 76 (first trace), 104
    // (second block header) and 120. The tests that cut this file count on these places.
    return file_header(2, 1, 8, 2, SHORT_DATA) + block_header(SHORT_DATA) +
           shorts({1, -2, 3, -4, 5, -6, 7, -8}) + block_header(SHORT_DATA, 2) +
           shorts({9, 10, 11, 12, 13, 14, 15, 16});
}

class VarianImport : public kavo_test::BrukerImportTest {
   protected:
    // The base fixture is set up first. The services are then reset because the tests compare the
    // list of box texts exactly, and a box left from before would count.
    void SetUp() override {
        BrukerImportTest::SetUp();
        services().reset();
    }
    // A folder `folder` with the data file `data` (fid or phasefile), procpar and, when given, text.
    void experiment(const std::string& folder, const std::string& bytes,
                    const std::vector<std::pair<std::string, std::string>>& parameters = BASIC,
                    const char* text = "a title", const char* data = "fid") {
        // The folder is built anew each time. Without this, a case that writes no text file would
        // find the one of the case before it.
        fs::remove_all(path(folder));
        put(folder + "/" + data, bytes);
        put(folder + "/procpar", procpar(parameters));
        // A null `text` leaves the file out, while "" writes an empty one. The two give different
        // titles.
        if (text) put(folder + "/text", text);
    }
    static std::vector<std::pair<std::string, std::string>> with(
        std::vector<std::pair<std::string, std::string>> lines) {
        // The new lines go behind a full copy of BASIC, so an overridden name stands twice in
        // procpar and the import must take the later value. with({}) is plain BASIC.
        std::vector<std::pair<std::string, std::string>> all = BASIC;
        all.insert(all.end(), lines.begin(), lines.end());
        return all;
    }
};

}  // namespace

// The plain case, checked field by field. The others vary one thing at a time against it.
TEST_F(VarianImport, SixteenBitFidBecomesRowsOfComplexPointsWithTheParameters) {
    experiment("s2.fid", short_fid());
    // A failed import would leave nothing worth comparing in the header and the output, so the
    // test stops here and prints the reason from `message`.
    ASSERT_EQ(import("s2.fid/fid"), CODE_VARUNIX) << message;
    EXPECT_EQ(message, "Starting translation for " + path("s2.fid/fid") + " of Varian UNIX data type.");
    // The name comes from the folder, its .fid ending included, and not from the data file, which
    // has the same name in each experiment.
    EXPECT_EQ(output_name(), "$s2.fid");
    // Neighbouring values pair up as real and imaginary parts, so 8 values a trace make 4 points,
    // and the trace of block 2 follows that of block 1 as the second row.
    EXPECT_EQ(output_points(),
              (points{{1, -2}, {3, -4}, {5, -6}, {7, -8}, {9, 10}, {11, 12}, {13, 14}, {15, 16}}));
    const cdff_header& h = translated.header;
    EXPECT_STREQ(h.spectrometer, "Varian Unix");
    EXPECT_EQ(h.points[0], 4);
    EXPECT_EQ(h.points[1], 2);
    EXPECT_EQ(h.domain[0], 0);
    EXPECT_EQ(h.domain[1], 0);
    EXPECT_EQ(h.acquisition_mode[0], 1);
    EXPECT_EQ(h.acquisition_mode[1], 1);
    EXPECT_FLOAT_EQ(h.frequency[0], 599.7931758f);
    EXPECT_FLOAT_EQ(h.frequency[1], 150.8318042f);
    EXPECT_FLOAT_EQ(h.sweep_width[0], 6000.0f);
    EXPECT_FLOAT_EQ(h.sweep_width[1], 2000.0f);
    EXPECT_FLOAT_EQ(h.offset[0], 3000.0f + 100.0f - 592.5f);
    EXPECT_FLOAT_EQ(h.offset[1], 1000.0f + 10.0f - 40.0f);
    EXPECT_FLOAT_EQ(h.pulse_length, 4.35f);
    EXPECT_FLOAT_EQ(h.delay, 1.5f);
    EXPECT_EQ(h.averages, 32);
    EXPECT_STREQ(h.date, "Nov 11 2021");
    EXPECT_STREQ(h.pulse_program, "s2pul");
    EXPECT_STREQ(h.solvent, "cdcl3");
    EXPECT_STREQ(h.comment, "a title");
    EXPECT_EQ(services().box_texts(), std::vector<std::string>{});
    EXPECT_FALSE(scratch_left());
}

// The integers -70000 and 100000 do not fit 16 bits, so they show that the element size of the
// file header is followed. In "one more header when the status asks" the file header declares one
// header, and bit 0x20 of the block status makes the reader pass over 28 more bytes before 5, 6,
// 7, 8. With 3 values a trace only one point fits, and the 99 must not slide into the next trace.
TEST_F(VarianImport, ValuesFollowTheElementSizeAndTheBlockStatus) {
    struct Case {
        const char* name;
        std::string fid;
        points expected;
        // Cases that list no boxes expect a silent import. Only the last one warns: its NaN
        // becomes 0, its negative infinity becomes -FLT_MAX, and both are counted in a single box.
        std::vector<std::string> boxes = {};
    } cases[] = {
        {"32-bit integers",
         file_header(1, 1, 4, 4, INT_DATA) + block_header(INT_DATA) + ints({-70000, 2, 3, 100000}),
         {{-70000, 2}, {3, 100000}}},
        {"floats",
         file_header(1, 1, 4, 4, FLOAT_DATA) + block_header(FLOAT_DATA) + floats({1.5f, -2.25f, 3e6f, 4}),
         {{1.5f, -2.25f}, {3e6f, 4}}},
        {"two traces a block",
         file_header(1, 2, 2, 4, INT_DATA) + block_header(INT_DATA) + ints({1, 2, 3, 4}),
         {{1, 2}, {3, 4}}},
        {"two headers a block",
         file_header(2, 1, 2, 4, INT_DATA, 2) + block_header(INT_DATA) + block_header(7) + ints({1, 2}) +
             block_header(INT_DATA) + block_header(7) + ints({3, 4}),
         {{1, 2}, {3, 4}}},
        {"one more header when the status asks",
         file_header(1, 1, 4, 4, INT_DATA) + block_header(INT_DATA | 0x20) + block_header(0) +
             ints({5, 6, 7, 8}),
         {{5, 6}, {7, 8}}},
        {"an odd count of values leaves the last of each trace out",
         file_header(2, 1, 3, 4, INT_DATA) + block_header(INT_DATA) + ints({1, 2, 99}) +
             block_header(INT_DATA) + ints({3, 4, 99}),
         {{1, 2}, {3, 4}}},
        {"infinite and not-a-number floats",
         file_header(1, 1, 4, 4, FLOAT_DATA) + block_header(FLOAT_DATA) + floats({NAN, 1, -INFINITY, 2}),
         {{0, 1}, {-FLT_MAX, 2}},
         {"2 values of the file are not numbers or lie beyond the range of floats:\n"
          "they read as 0 or as the largest float of their sign."}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        experiment("v.fid", c.fid);
        ASSERT_EQ(import("v.fid/fid"), CODE_VARUNIX) << message;
        EXPECT_EQ(output_points(), c.expected);
        EXPECT_EQ(services().box_texts(), c.boxes);
        // Drops the boxes of this case before the next one compares its own list. SetUp did the
        // same for the first.
        services().reset();
    }
}

// A spectrum has one value a point, so 3 floats give 3 points with imaginary part 0. Only the axis
// values change places: points stays 3 by 2, while frequency, sweep width and offset of dimension
// 1 are the ones a fid would have in dimension 2.
TEST_F(VarianImport, PhasefileIsASpectrumWithTheFirstTwoDimensionsExchanged) {
    experiment("p.fid",
               file_header(2, 1, 3, 4, SPECTRUM) + block_header(SPECTRUM) + floats({1, 2, 3}) +
                   block_header(SPECTRUM) + floats({4, 5, 6}),
               BASIC, "title", "phasefile");
    ASSERT_EQ(import("p.fid/phasefile"), CODE_VARUNIX) << message;
    EXPECT_EQ(output_name(), "$p.fid");
    EXPECT_EQ(output_points(), (points{{1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}}));
    const cdff_header& h = translated.header;
    EXPECT_EQ(h.points[0], 3);
    EXPECT_EQ(h.points[1], 2);
    // The two dimensions of a single point are marked as frequency domain too, not just the two
    // that hold data.
    for (int d = 0; d < 4; ++d) EXPECT_EQ(h.domain[d], 1) << d;
    EXPECT_FLOAT_EQ(h.frequency[0], 150.8318042f);
    EXPECT_FLOAT_EQ(h.frequency[1], 599.7931758f);
    EXPECT_FLOAT_EQ(h.sweep_width[0], 2000.0f);
    EXPECT_FLOAT_EQ(h.sweep_width[1], 6000.0f);
    // 970 is the offset built from sw1, rfp1 and rfl1, and 2507.5 the one from sw, rfp and rfl.
    // The SixteenBitFid test finds them the other way round.
    EXPECT_FLOAT_EQ(h.offset[0], 970.0f);
    EXPECT_FLOAT_EQ(h.offset[1], 2507.5f);
}

// Each case changes procpar only, and the fid stays the same. The value of refsource1 matches
// without regard to case ("SFRQ"), whereas parameter names do not: "SW" leaves sw at 6000.
TEST_F(VarianImport, ProcparValuesAreReadAsTheirKeysSay) {
    // Both are longer than their header fields. 127 characters of the pulse program and 19 of the
    // solvent are kept.
    const std::string long_name(200, 'x'), long_solvent(30, 'y');
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> parameters;
        // Some checks capture the two long strings by reference, so the strings are declared
        // before the table and must outlive the loop.
        std::function<void(const cdff_header&)> check;
    } cases[] = {
        {"refsource1 SFRQ gives dimension 2 the frequency of dimension 1",
         with({{"refsource1", "1 \"SFRQ\""}}),
         [](const cdff_header& h) { EXPECT_FLOAT_EQ(h.frequency[1], 599.7931758f); }},
        {"refsource1 dfrq keeps dfrq", with({{"refsource1", "1 \"dfrq\""}}),
         [](const cdff_header& h) { EXPECT_FLOAT_EQ(h.frequency[1], 150.8318042f); }},
        {"no rfl and rfp: half the sweep width",
         {{"sw", "1 5000"}, {"sw1", "1 300"}, {"date", "1 \"\""}},
         [](const cdff_header& h) {
             // Without rfl and rfp the sum is only sw / 2 = 2500, and 300 / 2 = 150 for dimension
             // 2.
             EXPECT_FLOAT_EQ(h.offset[0], 2500.0f);
             EXPECT_FLOAT_EQ(h.offset[1], 150.0f);
             EXPECT_FLOAT_EQ(h.frequency[0], 1.0f);  // none given: 1 MHz stands in
             // Quotes with nothing between them are a valid empty date. A date without quotes
             // refuses the import, as UnusableFilesAreRefusedWithTheirReason shows.
             EXPECT_STREQ(h.date, "");
         }},
        {"empty seqfil", with({{"seqfil", "1 \"\""}}),
         [](const cdff_header& h) {
             EXPECT_STREQ(h.pulse_program, "No Experiment listed in imported data header");
         }},
        {"seqfil without quotes", with({{"seqfil", "1 s2pul"}}),
         [](const cdff_header& h) {
             EXPECT_STREQ(h.pulse_program, "No Experiment listed in imported data header");
         }},
        {"seqfil of 200 characters", with({{"seqfil", "1 \"" + long_name + "\""}}),
         [&](const cdff_header& h) { EXPECT_EQ(std::string(h.pulse_program), long_name.substr(0, 127)); }},
        {"solvent between blanks", with({{"solvent", "1 \"  dmso  \""}}),
         [](const cdff_header& h) { EXPECT_STREQ(h.solvent, "dmso"); }},
        {"solvent of 30 characters", with({{"solvent", "1 \"" + long_solvent + "\""}}),
         [&](const cdff_header& h) { EXPECT_EQ(std::string(h.solvent), long_solvent.substr(0, 19)); }},
        {"d2 of one value stores none", with({{"d2", "1 0.25"}}),
         [](const cdff_header& h) { EXPECT_FLOAT_EQ(h.d1_list[0], -1.0f); }},
        {"d2 of three values", with({{"d2", "3 0.1 0.2 0.3"}}),
         [](const cdff_header& h) {
             // Four entries are compared for three values: the -1 in the fourth shows that the
             // list ends there.
             EXPECT_EQ(std::vector<float>(h.d1_list, h.d1_list + 4),
                       (std::vector<float>{0.1f, 0.2f, 0.3f, -1.0f}));
         }},
        {"d2 of 70 values keeps the 64 the list holds",
         with({{"d2",
                [] {
                    // The count 70 and then the numbers 1 to 70, so that entry i of the list must
                    // hold i + 1.
                    std::string v = "70";
                    for (int i = 1; i <= 70; ++i) v += " " + std::to_string(i);
                    return v;
                }()}}),
         [](const cdff_header& h) {
             EXPECT_FLOAT_EQ(h.d1_list[0], 1.0f);
             // Index 63 is the last entry, and the values 65 to 70 are dropped without refusing
             // the import.
             EXPECT_FLOAT_EQ(h.d1_list[63], 64.0f);
         }},
        {"a later value replaces an earlier one", with({{"ct", "1 64"}}),
         [](const cdff_header& h) { EXPECT_EQ(h.averages, 64); }},
        {"case of the names counts", with({{"SW", "1 10"}}),
         [](const cdff_header& h) { EXPECT_FLOAT_EQ(h.sweep_width[0], 6000.0f); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        experiment("v.fid", short_fid(), c.parameters);
        ASSERT_EQ(import("v.fid/fid"), CODE_VARUNIX) << message;
        c.check(translated.header);
    }
}

// Lines are joined with nothing between them, and one longer than 80 characters is cut at 80. An
// empty first line turns into the words ";blank line", to which the second line is joined
// directly.
TEST_F(VarianImport, TitleComesFromTheFirstSixteenLinesOfText) {
    std::string twenty;
    for (int i = 0; i < 20; ++i) twenty += "L" + std::to_string(i) + "\n";
    const std::string long_line(100, 'z');
    struct Case {
        const char* name;
        // These pointers refer to `twenty` and `long_line`, which therefore have to live as long
        // as the table.
        const char* text;  // null: no text file
        std::string title;
    } cases[] = {
        {"twenty lines", twenty.c_str(), "L0L1L2L3L4L5L6L7L8L9L10L11L12L13L14L15"},
        {"a long line", long_line.c_str(), long_line.substr(0, 80)},
        {"an empty first line", "\nsecond", ";blank linesecond"},
        {"an empty file", "", ""},
        {"no text file", nullptr, "No TEXT file found for comment"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        experiment("v.fid", short_fid(), BASIC, c.text);
        ASSERT_EQ(import("v.fid/fid"), CODE_VARUNIX) << message;
        EXPECT_EQ(std::string(translated.header.comment), c.title);
    }
}

// A fid that ends early keeps its complete traces and says so; the trace it ends in is kept,
// completed with zeros, only when it is the first.
TEST_F(VarianImport, FidThatEndsEarlyKeepsItsCompleteTraces) {
    const std::string fid = short_fid();
    // 76 bytes: the file header, the first block header and the 8 two-byte values of the first
    // trace. The second case adds 10 of the 28 bytes of the next block header.
    const std::string first_block_end = fid.substr(0, 32 + 28 + 16);
    // Taking 5 bytes off leaves 11 of the 16 bytes of the second trace, and that row is dropped.
    // The cut inside the first trace leaves 10 bytes, five values. The fifth has no imaginary part
    // beside it, and its point is expected as {0, 0}.
    struct Case {
        const char* name;
        std::string bytes;
        points expected;
        int32_t rows;
        std::string warning;
    } cases[] = {
        {"cut inside the second trace",
         fid.substr(0, fid.size() - 5),
         {{1, -2}, {3, -4}, {5, -6}, {7, -8}},
         1,
         path("v.fid/fid") + "\nends in block 2 of 2: its 1 complete traces are kept."},
        {"cut before the second block header",
         first_block_end + block_header(SHORT_DATA).substr(0, 10),
         {{1, -2}, {3, -4}, {5, -6}, {7, -8}},
         1,
         path("v.fid/fid") + "\nends in block 2 of 2: its 1 complete traces are kept."},
        {"cut inside the first trace",
         fid.substr(0, 32 + 28 + 10),
         {{1, -2}, {3, -4}, {0, 0}, {0, 0}},
         1,
         path("v.fid/fid") + "\nends inside its first trace: the values missing read as zero."},
        {"more blocks said than written",
         file_header(1000000, 1, 8, 2, SHORT_DATA) + fid.substr(32),
         {{1, -2}, {3, -4}, {5, -6}, {7, -8}, {9, 10}, {11, 12}, {13, 14}, {15, 16}},
         2,
         path("v.fid/fid") + "\nends in block 3 of 1000000: its 2 complete traces are kept."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        services().reset();
        experiment("v.fid", c.bytes);
        ASSERT_EQ(import("v.fid/fid"), CODE_VARUNIX) << message;
        // The row count must shrink to the traces that were read. With 1000000 blocks declared and
        // 2 written it is 2.
        EXPECT_EQ(translated.header.points[1], c.rows);
        EXPECT_EQ(output_points(), c.expected);
        EXPECT_EQ(services().box_texts(), std::vector<std::string>{c.warning});
        EXPECT_FALSE(scratch_left());
    }
}

// The short cases stop at chosen places: 20 bytes lie inside the file header, 40 inside the first
// block header, and 60 are both headers with no value behind them.
TEST_F(VarianImport, UnusableFilesAreRefusedWithTheirReason) {
    const std::string fid = path("v.fid/fid");
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<std::pair<std::string, std::string>> parameters;
        std::string message;
    } cases[] = {
        {"file status 0", file_header(1, 1, 4, 4, 0) + block_header(INT_DATA) + ints({1, 2, 3, 4}), BASIC,
         fid + "\nholds no data: the status of its file header is 0."},
        {"3 bytes a value", file_header(1, 1, 4, 3, INT_DATA) + block_header(INT_DATA) + ints({1, 2, 3}),
         BASIC, fid + "\ngives 3 bytes a value; only values of 2 and 4 bytes are known."},
        {"negative block count",
         file_header(-1, 1, 4, 4, INT_DATA) + block_header(INT_DATA) + ints({1, 2, 3, 4}), BASIC,
         fid + "\ngives -1 blocks of 1 traces of 4 values: not a data set."},
        {"no values", file_header(1, 1, 0, 4, INT_DATA) + block_header(INT_DATA), BASIC,
         fid + "\ngives 1 blocks of 1 traces of 0 values: not a data set."},
        {"FID traces of one value",
         file_header(1, 16777216, 1, 4, INT_DATA) + block_header(INT_DATA) + ints({1, 2}), BASIC,
         fid + "\ngives FID traces of 1 value: a point needs 2, its real and imaginary parts."},
        {"header cut", short_fid().substr(0, 20), BASIC, fid + "\nends inside its file header."},
        {"no block header", short_fid().substr(0, 40), BASIC,
         fid + "\nends before the header of its first block."},
        {"no value", short_fid().substr(0, 60), BASIC, fid + "\nends before its first value."},
        {"FID block without data",
         file_header(1, 1, 4, 4, INT_DATA) + block_header(0x44) + ints({1, 2, 3, 4}), BASIC,
         fid + "\nholds no data: the status of its first block says none are there."},
        {"empty procpar", short_fid(), {}, "procpar is empty."},
        {"name on the last line", short_fid(), with({}), "procpar ends after the name sw, before its value."},
        {"date without quotes", short_fid(), with({{"date", "1 today"}}),
         "procpar: the value of date holds no quoted text."},
        {"refsource1 without quotes", short_fid(), with({{"refsource1", "1"}}),
         "procpar: the value of refsource1 holds no quoted text."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        services().reset();
        experiment("v.fid", c.bytes, c.parameters);
        // parameter() writes a name together with its value, so this file is put together by hand:
        // BASIC, then the name line of sw and nothing more. It replaces the procpar that
        // experiment() has just written.
        if (std::string(c.name) == "name on the last line")
            put("v.fid/procpar", procpar(BASIC) + "sw 1 1 1e+09 0 0 2 1 11 1 64\n");
        // A refusal returns 0, leaves its reason in `message` alone without a box, and writes
        // neither an output file nor a scratch file.
        EXPECT_EQ(import("v.fid/fid"), 0);
        EXPECT_EQ(message, c.message);
        EXPECT_EQ(services().box_texts(), std::vector<std::string>{});
        EXPECT_FALSE(fs::exists(out_path));
        EXPECT_FALSE(scratch_left());
    }
    // The folder of the last case still holds a complete fid, so the missing procpar is the only
    // reason left to refuse it.
    fs::remove(path("v.fid/procpar"));
    EXPECT_EQ(import("v.fid/fid"), 0);
    EXPECT_EQ(message, "Unable to open file pointer for " + path("v.fid/") + "procpar.");
}

// The folder decides: a fid beside acqus belongs to a Bruker data set even with procpar there.
TEST_F(VarianImport, FidBesideAcqusIsNotTakenForVarian) {
    // experiment() empties the folder, so acqus is added afterwards. The fid and procpar stay the
    // same through the three imports, and only acqus changes the code: none gives Varian, then its
    // title chooses between the two Bruker codes.
    experiment("lyso/3", short_fid());
    ASSERT_EQ(import("lyso/3/fid"), CODE_VARUNIX) << message;
    put("lyso/3/acqus", kavo_test::bruker_params(kavo_test::UNIX_TITLE, {param("TD", "8")}));
    EXPECT_EQ(import("lyso/3/fid"), CODE_BRUKERUNIX1) << message;
    put("lyso/3/acqus", kavo_test::bruker_params(kavo_test::TOPSPIN_21, {param("TD", "8")}));
    EXPECT_EQ(import("lyso/3/fid"), CODE_TOPSPIN) << message;
}

TEST_F(VarianImport, DamagedFoldersFailCleanlyOrImport) {
    const std::string fid = short_fid();
    // refsource1 and a d2 array are added so that the cuts also fall inside a quoted text and a
    // list of several values.
    const std::string params = procpar(with({{"refsource1", "1 \"sfrq\""}, {"d2", "3 1 2 3"}}));
    // Writes procpar from raw text, because a cut one can no longer be expressed as the pairs
    // experiment() takes.
    auto run = [&](const std::string& p, const std::string& data) {
        put("d.fid/fid", data);
        put("d.fid/procpar", p);
        put("d.fid/text", "title");
        expect_clean_outcome("d.fid/fid");
    };
    // The lengths run from 0 to 120 in steps of 3, so the whole file is among them. The cuts fall
    // inside headers, between values and inside values.
    for (size_t cut = 0; cut <= fid.size(); cut += 3) run(params, fid.substr(0, cut));
    for (size_t cut = 0; cut <= params.size(); cut += 7) run(params.substr(0, cut), fid);
    // Damages the 60 header bytes one at a time, each in a fresh copy. 0x85 flips the top bit,
    // which makes a count negative when it hits the high byte, and bit 0x01, which takes the data
    // mark from a status: 0x41 becomes 0xc4.
    for (size_t at = 0; at < 32 + 28; ++at) {
        std::string flipped = fid;
        flipped[at] = static_cast<char>(flipped[at] ^ 0x85);
        run(params, flipped);
    }
}

// Real folders: a 2D set of 400 traces and an arrayed series of 24 keep their shapes and axes.
TEST_F(VarianImport, RealSetsKeepTheirShapes) {
    KAVO_REQUIRE_TESTDATA();
    struct Case {
        const char* fid;  // below the shared test data folder
        int32_t points, rows;
        float frequency[2], sweep_width[2];
    } cases[] = {
        {"varian/cheminfo-gDQCOSY.fid/fid",
         901,
         400,
         {599.7931758f, 599.7931758f},
         {6009.61538462f, 6009.61538462f}},
        {"varian/nmrpy-test1.fid/fid", 15542, 24, {161.8947806f, 399.9328148f}, {9713.45313259f, -1.0f}},
        {"varian/cheminfo-2-Ketobutyric_acid_noesy.fid/fid",
         28800,
         1,
         {599.4094446f, 599.4094446f},
         {7200.07200072f, 8391.90181475f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fid);
        const fs::path fid = kavo_test::testdata_dir() / c.fid;
        // GTEST_SKIP returns from the test body, so the sets are checked in table order up to the
        // first one that is absent.
        if (!fs::exists(fid)) GTEST_SKIP() << "not in the shared test data: " << c.fid;
        // The set lies outside the test's own folder, so its full path goes in as the third
        // argument and the name within the folder stays empty.
        ASSERT_EQ(import("", "", fid.string()), CODE_VARUNIX) << message;
        EXPECT_EQ(output_name(), "$" + fid.parent_path().filename().string());
        const cdff_header& h = translated.header;
        EXPECT_EQ(h.points[0], c.points);
        EXPECT_EQ(h.points[1], c.rows);
        EXPECT_EQ(h.domain[0], 0);
        EXPECT_FLOAT_EQ(h.frequency[0], c.frequency[0]);
        EXPECT_FLOAT_EQ(h.frequency[1], c.frequency[1]);
        EXPECT_FLOAT_EQ(h.sweep_width[0], c.sweep_width[0]);
        EXPECT_FLOAT_EQ(h.sweep_width[1], c.sweep_width[1]);
        EXPECT_EQ(output_points().size(), size_t(c.points) * size_t(c.rows));
        EXPECT_EQ(services().box_texts(), std::vector<std::string>{});
    }
}
