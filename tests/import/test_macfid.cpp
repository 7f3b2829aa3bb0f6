// MacFID and MacNMR files built in the test's folder, with a MacBinary header, with their header
// at byte 0, 1024 or where the first word says, and with a MacNMR tail block; imported through
// the driver.
#include <gtest/gtest.h>

#include <bit>
#include <string>
#include <vector>

#include "import/macfid.h"
#include "test_bruker_fixture.h"

using kavo_test::services;
using points = std::vector<std::complex<float>>;

namespace {

// Stores the low `width` bytes of the value with the highest byte first: at width 2, 9500 (0x251C)
// becomes 25 1C. The string must already reach `at + width`, since indexing does not make it grow.
void be_put(std::string& bytes, size_t at, uint64_t value, int width) {
    for (int i = 0; i < width; ++i) bytes[at + size_t(i)] = char(value >> (8 * (width - 1 - i)) & 0xFF);
}

// A block of 2048 zero bytes whose setters write big-endian fields at byte offsets and return the
// block itself, so that calls can be chained. It serves as the file header and, in the reshaping
// test, also as the MacNMR tail. Fields that are not set stay zero.
struct mac_header {
    std::string bytes = std::string(2048, '\0');
    mac_header& i32(size_t at, int32_t v) {
        be_put(bytes, at, static_cast<uint32_t>(v), 4);
        return *this;
    }
    mac_header& i16(size_t at, int16_t v) {
        be_put(bytes, at, static_cast<uint16_t>(v), 2);
        return *this;
    }
    mac_header& real(size_t at, double v) {
        be_put(bytes, at, std::bit_cast<uint64_t>(v), 8);
        return *this;
    }
    // Overwrites exactly as many bytes as the text has, without a terminator; the zeros already in
    // the block end it. A shorter text over a longer one would leave the rest of the old one
    // behind, and a text running past byte 2048 would lengthen the block and shift the samples
    // after it.
    mac_header& text(size_t at, const std::string& t) {
        bytes.replace(at, t.size(), t);
        return *this;
    }
    // One row of two complex points, version 9500, 400 MHz.
    static mac_header fid(int32_t rows = 1, int32_t points = 2) {
        mac_header h;
        // The tests rely on these numbers: the 2500 at byte 170 is expected back doubled, as a
        // sweep width of 5000, and the 16 at byte 54 as the count of averages.
        h.i32(0, rows)
            .i16(6, 9500)
            .i32(50, points)
            .i32(54, 16)
            .real(154, 1.0)
            .real(162, 400.13)
            .real(170, 2500);
        // The 12.5 at byte 438 is expected back with its sign turned, as an offset of -12.5.
        h.real(202, 100.6).real(218, 1.5).real(438, 12.5);
        // The imported comment joins these in another order: the text at 122, the one at 58, a
        // part left empty here, then the one at 1024.
        h.text(58, "second").text(90, "s2pul").text(122, "first").text(1024, "free text");
        return h;
    }
};

// Takes the bits of each float as an integer so that be_put can order the bytes: 1.0f is
// 0x3F800000 and is stored as 3F 80 00 00.
std::string be_floats(const std::vector<float>& values) {
    std::string out(values.size() * 4, '\0');
    for (size_t i = 0; i < values.size(); ++i) be_put(out, 4 * i, std::bit_cast<uint32_t>(values[i]), 4);
    return out;
}

// Both codes must have four characters: each replaces four bytes, which keeps the block at 128
// bytes and the header after it at byte 128.
std::string macbinary(const char* type, const char* creator) {
    std::string b(128, '\0');
    b.replace(65, 4, type);
    b.replace(69, 4, creator);
    return b;
}

class MacFidImport : public kavo_test::BrukerImportTest {
   protected:
    // The reset comes after the base class has set up, so the message boxes a test looks at are
    // those of its own imports.
    void SetUp() override {
        BrukerImportTest::SetUp();
        services().reset();
    }
};

}  // namespace

TEST_F(MacFidImport, MacBinaryFileGivesItsHeaderAt128) {
    // The file is 128 + 2048 + 16 bytes: one row of two complex points takes four floats.
    put("a.fid", macbinary("TDAT", "MFID") + mac_header::fid().bytes + be_floats({1, 2, 3, 4}));
    ASSERT_EQ(import("a.fid"), CODE_MACFID1) << message;
    EXPECT_EQ(message, "Starting translation for " + path("a.fid") + " of MacFID type.");
    const cdff_header& h = translated.header;
    EXPECT_STREQ(h.spectrometer, "MacFID type 1");
    EXPECT_EQ(h.points[0], 2);
    EXPECT_EQ(h.points[1], 1);
    EXPECT_EQ(h.averages, 16);
    EXPECT_EQ(h.domain[0], 0);
    EXPECT_FLOAT_EQ(h.frequency[0], 400.13f);
    EXPECT_FLOAT_EQ(h.frequency[1], 100.6f);
    EXPECT_FLOAT_EQ(h.sweep_width[0], 5000.0f);
    EXPECT_FLOAT_EQ(h.delay, 1.5f);
    EXPECT_FLOAT_EQ(h.offset[0], -12.5f);
    EXPECT_STREQ(h.user, "Ver= 9500");
    EXPECT_STREQ(h.pulse_program, "s2pul");
    EXPECT_STREQ(h.comment, "first; second; ; free text");
    EXPECT_EQ(output_points(), (points{{1, 2}, {3, 4}}));
    EXPECT_EQ(services().box_texts(), std::vector<std::string>{});
    EXPECT_FALSE(scratch_left());
}

// The same four samples follow a header in different places, so a wrong guess of the header's
// place also shows as wrong points. The versions 9001 and 9911 are the outermost accepted ones,
// with 9000 and 9912 just outside.
TEST_F(MacFidImport, HeaderPlaceAndVersionDecideTheType) {
    const std::string samples = be_floats({1, 2, 3, 4});
    // The cases expected to be MacNMR end in this block. Being all zero, it must leave the two
    // points and the single row as the header gives them.
    const std::string tail(2048, '\0');
    // The first word of such a file is zero, so it points to no other place.
    auto at_1024 = [&](const mac_header& h) { return std::string(1024, '\0') + h.bytes + samples; };
    std::string pointed = std::string(300, '\0') + mac_header::fid().bytes + samples;
    // Writes 300 over the first four filler bytes, which is where the header of this file begins.
    be_put(pointed, 0, 300, 4);
    // A code of 0 stands for a refused import. The refused cases carry the same samples and tail
    // as the accepted ones and differ from them in one header field only.
    struct Case {
        const char* name;
        std::string file;
        int16_t code;
    } cases[] = {
        {"NDAT MNM5 is type 4", macbinary("ndat", "mnm5") + mac_header::fid().bytes + samples + tail,
         CODE_MACNMR2},
        {"NDAT MFD2 is type 3", macbinary("NDAT", "MFD2") + mac_header::fid().bytes + samples + tail,
         CODE_MACNMR1},
        {"NDAT MFD5 is type 2", macbinary("NDAT", "MFD5") + mac_header::fid().bytes + samples, CODE_MACFID2},
        {"a header where the first word says", pointed, CODE_MACFID2},
        {"a header at 1024", at_1024(mac_header::fid()), CODE_MACFID2},
        {"a valid header at 0", mac_header::fid().bytes + samples + tail, CODE_MACNMR2},
        {"version 9001 passes", mac_header::fid().i16(6, 9001).bytes + samples + tail, CODE_MACNMR2},
        {"version 9911 passes", mac_header::fid().i16(6, 9911).bytes + samples + tail, CODE_MACNMR2},
        {"version 9000 is refused", mac_header::fid().i16(6, 9000).bytes + samples + tail, 0},
        {"version 9912 is refused", mac_header::fid().i16(6, 9912).bytes + samples + tail, 0},
        {"no scans is refused", mac_header::fid().i32(54, 0).bytes + samples + tail, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        put("t.fid", c.file);
        EXPECT_EQ(import("t.fid"), c.code) << message;
        // A refused file has no output to compare.
        if (c.code) {
            EXPECT_EQ(output_points(), (points{{1, 2}, {3, 4}}));
        }
    }
}

TEST_F(MacFidImport, MacNmrTailReshapesRowsAndReplacesScansAndUser) {
    // Two stored rows of 512 complex points, against the 256 points the tail gives: each row
    // splits in two, which makes four rows of 256.
    mac_header h = mac_header::fid(2, 512);
    // Zeros wipe out the texts that fid() wrote. Their lengths stop short of the next field: 122 +
    // 27 is 149, below the value at byte 154.
    h.text(58, std::string(31, '\0')).text(90, std::string(19, '\0')).text(122, std::string(27, '\0'));
    h.text(1024, std::string(100, '\0'));
    std::vector<float> values(2 * 2 * 512);
    // Each float holds its own index, so a point tells its place in the file: complex point k is
    // (2k, 2k + 1).
    for (size_t i = 0; i < values.size(); ++i) values[i] = float(i);
    mac_header tail;
    // Here 64 scans replace the header's 16, the dwell time of 0.001 s gives a sweep width of 1 /
    // 0.001 = 1000 in dimension 2, and the name replaces the version text as the user.
    tail.i32(426, 64).i32(520, 256).real(562, 0.001).text(1944, "operator");
    put("n.fid", macbinary("NDAT", "MNM5") + h.bytes + be_floats(values) + tail.bytes);
    ASSERT_EQ(import("n.fid"), CODE_MACNMR2) << message;
    EXPECT_EQ(translated.header.points[0], 256);
    EXPECT_EQ(translated.header.points[1], 4);
    EXPECT_EQ(translated.header.averages, 64);
    EXPECT_FLOAT_EQ(translated.header.sweep_width[1], 1000.0f);
    EXPECT_STREQ(translated.header.user, "operator");
    EXPECT_STREQ(translated.header.comment, "; ; ; ");
    EXPECT_STREQ(translated.header.pulse_program, "No Experiment listed in imported data header");
    const points got = output_points();
    ASSERT_EQ(got.size(), 1024u);
    EXPECT_EQ(got[256], std::complex<float>(512, 513));  // the second half of the first stored row

    // A dwell time of 0 leaves the sweep width of dimension 2 as it was; a count not below the
    // points keeps the rows.
    tail.real(562, 0).i32(520, 512);
    put("n.fid", macbinary("NDAT", "MNM5") + h.bytes + be_floats(values) + tail.bytes);
    ASSERT_EQ(import("n.fid"), CODE_MACNMR2) << message;
    EXPECT_EQ(translated.header.points[0], 512);
    EXPECT_EQ(translated.header.points[1], 2);
    EXPECT_FLOAT_EQ(translated.header.sweep_width[1], -1.0f);  // as the reset before each import left it
}

TEST_F(MacFidImport, CutFilesKeepWhatTheyHoldOrAreRefused) {
    // Four rows of 32 complex points are 4 * 64 floats, or 1024 bytes.
    const std::string samples = be_floats(std::vector<float>(4 * 64, 2.5f));
    struct Case {
        const char* name;
        std::string bytes;
        size_t header;
    } cases[] = {
        {"header at 0", mac_header::fid(4, 32).bytes + samples, 2048},
        {"macbinary", macbinary("TDAT", "MFID") + mac_header::fid(4, 32).bytes + samples, 128 + 2048},
    };
    // The third member tells the shared check where the samples begin: at byte 2048, or at 2176
    // behind a MacBinary block.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        expect_honest_cuts("m/a.fid", c.bytes, c.header, "MACFID1");
    }
}
