// JEOL Lambda, ALS, Alpha and FXQ files built in the test's folder and imported through the
// driver, detected by content or named by their keywords.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "import/jeol_older.h"
#include "test_bytes_fixture.h"

namespace {

using kavo_test::byte_image;
using kavo_test::services;
using kavo_test::stored;
using kavo_test::vax_bytes;
using points = std::vector<std::complex<float>>;

// A Lambda file of two complex points in one row. A test changes the members it cares about and
// calls bytes() again, which lays the values at their fixed places in a new header image and
// appends the samples.
struct lambda_file {
    std::string id = "jeolusf001";
    int32_t p1 = 2, p2 = 1, domain = 0;
    // In seconds; the imported header is expected to give microseconds, so 0.000005 becomes 5.
    double pulse = 0.000005;
    std::vector<float> samples = {2.0f, 1.0f, 4.0f, 3.0f};  // (imaginary, real) pairs

    std::string bytes() const {
        byte_image h(LAMBDA_HEADER_BYTES);
        h.text(0, id).text(719, "lambda comment").text(885, "single_pulse").text(1116, "12-DEC-1998");
        h.put(1240, p1).put(1244, p2).put(1324, int32_t{16}).put(1344, domain);
        h.put(1408, 5000.0f).put(1412, 0.0f).put(1632, 1.5).put(1640, pulse);
        // Each frequency is a base and an offset in Hz, added and given in MHz: 400e6 + 2e3 comes
        // out as 400.002, and 100e6 + 0 as 100.
        h.put(2512, 400e6).put(2576, 2e3).put(2648, 100e6).put(2656, 0.0);
        return h.bytes() + stored(samples);
    }
};

// An ALS file in one of two header layouts, chosen by version. The samples are not pairs but two
// blocks of p1 values: point k takes its real part from second_block and its imaginary part from
// first_block. A test that changes p1 must resize both blocks, unless the mismatch is what it
// tests.
struct als_file {
    int version = 2;
    int32_t p1 = 4, p2 = 1, offset_position = 1;
    float sw = 5000;
    std::vector<float> first_block = {1, 2, 3, 4}, second_block = {5, 6, 7, 8};

    std::string bytes() const {
        if (version == 1) {
            byte_image h(ALS_HEADER1_BYTES);
            // The marker, p1, sw and p2 each lie 176 bytes earlier than in version 2, for example
            // p1 at 1210 instead of 1386. No comment, scan count or frequency is set, so the
            // import has none to read.
            h.text(82, "win nmr version").put(1210, p1).put(1222, sw).put(1246, p2);
            return h.bytes() + stored(first_block) + stored(second_block);
        }
        byte_image h(ALS_HEADER2_BYTES);
        h.text(258, "WIN NMR VERSION").text(542, "date").text(886, "als comment").text(1304, "exp");
        h.put(1034, 399.8f).put(1140, 7.5f).put(1368, int32_t{8}).put(1386, p1).put(1398, sw);
        h.put(1410, offset_position).put(1422, p2).put(1474, int16_t{0});
        return h.bytes() + stored(first_block) + stored(second_block);
    }
};

// An Alpha file whose samples may lie inside the header image. vax tells the reader whether they
// are VAX floats (1) or 32-bit integers (0) but converts nothing here, so a test that sets it to 0
// must also put integer bytes into samples.
struct alpha_file {
    // block counts from 1 in steps of 512 bytes: 1 puts the samples at byte 0, 3 at byte 1024 and
    // 33 at byte 16384.
    int32_t block = 3, vax = 1, p1 = 2, p2 = 1;
    std::string samples = vax_bytes(2.0f) + vax_bytes(1.0f) + vax_bytes(-4.0f) + vax_bytes(3.0f);

    std::string bytes() const {
        byte_image h(ALPHA_HEADER_BYTES);
        h.text(0, "nft1").text(4, "dt01").put(72, block).put(512, int16_t{1}).put(516, vax);
        h.put(552, p1).put(556, p2).put(588, int32_t{64}).put(620, int16_t{0});
        // The last two values are in Hz and are added: 500e6 + 160e3 gives the expected 500.16
        // MHz.
        h.raw(1816, vax_bytes(8000.0f)).raw(2152, vax_bytes(500e6f)).raw(2184, vax_bytes(160e3f));
        h.text(5440, "alpha exp").text(6400, "alpha comment");
        // The samples start at their block, inside the header or after it.
        h.raw(static_cast<size_t>(block - 1) * 512, samples);
        return h.bytes();
    }
};

std::string fxq_file(int16_t exponent, std::vector<int16_t> samples) {
    byte_image h(FXQ_HEADER_BYTES, true);
    h.put(0, int32_t{50369}).put(26, exponent).put(30, int16_t{4000}).put(46, int16_t{27000});
    h.put(48, int16_t{0}).put(50, int16_t{5000}).put(98, int16_t{1}).put(100, int16_t{2});
    return h.bytes() + stored(samples, true);
}

class JeolOlderImport : public kavo_test::BinaryImportTest {};

TEST_F(JeolOlderImport, LambdaTakesImaginaryFirstPairsAndScaledHeaderValues) {
    lambda_file f;
    put("l/x.dat", f.bytes());
    ASSERT_EQ(import("l/x.dat"), CODE_JEOL_LAMBDA) << message;
    EXPECT_EQ(output_points(), (points{{1, 2}, {3, 4}}));
    const cdff_header& h = translated.header;
    EXPECT_FLOAT_EQ(h.pulse_length, 5.0f);
    EXPECT_FLOAT_EQ(h.frequency[0], 400.002f);
    EXPECT_FLOAT_EQ(h.frequency[1], 100.0f);
    EXPECT_FLOAT_EQ(h.delay, 1.5f);
    EXPECT_EQ(h.domain[0], 0);
    EXPECT_EQ(h.averages, 16);
    EXPECT_STREQ(h.comment, "lambda comment");
    EXPECT_STREQ(h.pulse_program, "single_pulse");
    EXPECT_STREQ(h.date, "12-DEC-1998");
    // 7 is expected back as 1 in both dimensions: the field acts as a flag, and its stored number
    // is not passed on.
    f.domain = 7;
    put("l/x.dat", f.bytes());
    ASSERT_EQ(import("l/x.dat", "JEOL_LAMBDA"), CODE_JEOL_LAMBDA) << message;
    EXPECT_EQ(translated.header.domain[0], 1);
    EXPECT_EQ(translated.header.domain[1], 1);
}

// A keyword names the format, but the file's own test still decides: the header of another file
// is never read as this format's.
TEST_F(JeolOlderImport, KeywordsRunTheFormatsOwnTest) {
    // 20000 bytes are more than a whole Alpha header, so that format has to refuse the content and
    // cannot merely run out of file.
    put("o/other.dat", std::string(20000, 'x'));
    for (const char* keyword : {"JEOL_LAMBDA", "JEOL_ALS", "JEOL_ALPHA", "FXQ"}) {
        SCOPED_TRACE(keyword);
        // Otherwise a box left by the previous keyword could satisfy the check below.
        services().reset();
        EXPECT_EQ(import("o/other.dat", keyword), 0);
        EXPECT_TRUE(box_said("is not a JEOL")) << last_box();
        EXPECT_FALSE(scratch_left());
    }
}

TEST_F(JeolOlderImport, AlsVersionTwoGivesTheOffsetFromItsPosition) {
    als_file f;
    // Position 256 lies 256 points below the middle of 1024, a quarter of the width, so with a
    // sweep of 5000 the offset is -5000 / 4 = -1250.
    f.p1 = 1024, f.offset_position = 256;
    // Both blocks must grow with p1, or the import would stop at a short block. The values 1 and
    // -1 show which block ends up as which part.
    f.first_block.assign(1024, 1.0f), f.second_block.assign(1024, -1.0f);
    put("a/x.als", f.bytes());
    ASSERT_EQ(import("a/x.als"), CODE_JEOL_ALS) << message;
    const cdff_header& h = translated.header;
    EXPECT_FLOAT_EQ(h.offset[0], -1250.0f);
    EXPECT_FLOAT_EQ(h.frequency[0], 399.8f);
    EXPECT_EQ(h.averages, 8);
    EXPECT_STREQ(h.comment, "als comment");
    EXPECT_EQ(output_points()[0], std::complex<float>(-1.0f, 1.0f));  // the first block is temp file 2's
}

TEST_F(JeolOlderImport, AlsVersionOneWinsAndLeavesTheOtherFieldsReset) {
    als_file f;
    f.version = 1;
    std::string bytes = f.bytes();
    // The new text is as long as the 15 bytes it covers, so the file keeps its size but now
    // carries both markers, version 1's at 82 and version 2's at 258. Version 1 has to be chosen,
    // or its fields would be read 176 bytes too far on.
    bytes.replace(258, 15, "WIN NMR VERSION");
    put("a/x.als", bytes);
    ASSERT_EQ(import("a/x.als"), CODE_JEOL_ALS) << message;
    EXPECT_EQ(output_points(), (points{{5, 1}, {6, 2}, {7, 3}, {8, 4}}));
    // Version 1 gives no scan count, so the field keeps its reset value.
    EXPECT_EQ(translated.header.averages, -1);
    EXPECT_FLOAT_EQ(translated.header.frequency[0], 1.0f);  // none given: 1 MHz stands in
    EXPECT_STREQ(translated.header.comment, "");
}

TEST_F(JeolOlderImport, AlsRefusesShortBlocksAndPointCountsBeyondTheFile) {
    struct Case {
        const char* name;
        int32_t p1;
        // Each block is 16 bytes. Dropping 4 leaves the second block with three values; dropping
        // 20 takes all of the second and one value of the first. The uncut file is 2560 header
        // bytes and 32 sample bytes, the 2592 in the last message.
        size_t cut;  // bytes dropped from the end
        const char* text;
    } cases[] = {
        {"second block one value short", 4, 4, "can't read imag pts"},
        {"first block short", 4, 20, "can't read real pts"},
        {"more points than the file holds", 1000000, 0, "pts1d=1000000\nfile size =2592"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        services().reset();
        als_file f;
        f.p1 = c.p1;
        const std::string bytes = f.bytes();
        put("a/x.als", bytes.substr(0, bytes.size() - c.cut));
        EXPECT_EQ(import("a/x.als"), 0);
        EXPECT_EQ(last_box(), c.text);
    }
}

// A version-2 header without a point count leaves the offset unset rather than dividing by zero.
TEST_F(JeolOlderImport, AlsWithoutPointsKeepsTheOffsetFinite) {
    als_file f;
    f.p1 = 0;
    put("a/x.als", f.bytes());
    std::FILE* in = std::fopen(path("a/x.als").c_str(), "rb");
    ASSERT_TRUE(in);
    cdff_header h;
    // A known value that the parameter step must leave alone; dividing by 0 points would put an
    // infinity or NaN here.
    h.offset[0] = -1.0f;
    jeol_older_state found;
    translation_frame frame;
    // The test step has to come first: it returns the version, 2 here, and is handed the same
    // found that the parameter step then works from.
    ASSERT_EQ(JEOL_ALS_test(nullptr, in, found), 2);
    ASSERT_EQ(JEOL_ALS_Parm(nullptr, in, h, found, frame), 1);
    std::fclose(in);
    EXPECT_FLOAT_EQ(h.offset[0], -1.0f);
}

TEST_F(JeolOlderImport, AlphaReadsVaxSamplesFromItsBlock) {
    alpha_file f;
    put("p/x.dat", f.bytes());
    ASSERT_EQ(import("p/x.dat"), CODE_JEOL_ALPHA) << message;
    EXPECT_EQ(output_points(), (points{{1, 2}, {3, -4}}));
    const cdff_header& h = translated.header;
    EXPECT_FLOAT_EQ(h.sweep_width[0], 8000.0f);
    EXPECT_NEAR(h.frequency[0], 500.16f, 1e-4);
    EXPECT_EQ(h.averages, 64);
    EXPECT_EQ(h.acquisition_mode[0], 1);
    EXPECT_STREQ(h.comment, "alpha comment");
    EXPECT_STREQ(h.pulse_program, "alpha exp");
    EXPECT_EQ(vax_double(reinterpret_cast<const unsigned char*>("\x80\x40\x00\x00\x00\x00\x00\x00")), 1.0f);
}

TEST_F(JeolOlderImport, AlphaReadsIntegersFromBlockOne) {
    alpha_file f;
    f.vax = 0, f.block = 1, f.p1 = 1;
    f.samples = stored<int32_t>({7, 9});
    // Block 1 puts the samples at byte 0: the header itself is read as samples.
    alpha_file at_zero = f;
    // At block 1 the samples would be laid over the first header bytes, "nft1" and "dt01", so this
    // copy goes without them.
    at_zero.samples.clear();
    put("p/x.dat", at_zero.bytes());
    ASSERT_EQ(import("p/x.dat", "JEOL_ALPHA"), CODE_JEOL_ALPHA) << message;
    // The first pair is "nft1" "dt01" as integers: imaginary first.
    EXPECT_EQ(output_points()[0],
              std::complex<float>(static_cast<float>(0x31307464), static_cast<float>(0x3174666e)));
    f.block = 33;  // past the header
    put("p/y.dat", f.bytes());
    ASSERT_EQ(import("p/y.dat"), CODE_JEOL_ALPHA) << message;
    EXPECT_EQ(output_points(), (points{{9, 7}}));
}

// A file that ends early keeps what it holds and says so: a 1D set its complete points (the pair
// cut in half is none), a 2D set its complete rows.
TEST_F(JeolOlderImport, AlphaFileCutShortKeepsWhatItHolds) {
    struct Case {
        const char* name;
        // p1 * p2 is what the header claims, complete_points what the file holds. In the 2D case
        // 25 points in rows of 10 are two rows and a half, so 2 rows or 20 points remain.
        int32_t p1, p2, complete_points;
        int32_t want_p1, want_p2;
        const char* says;
    } cases[] = {
        {"1D stops after 100 of 200", 200, 1, 100, 100, 1,
         "The file holds 100 of the 200 points its header gives:\nthe data set keeps the 100 points read."},
        {"2D cut in its third row keeps its complete rows", 10, 4, 25, 10, 2,
         "The file holds 25 of the 40 points its header gives:\nthe data set keeps the 2 complete rows of 10 "
         "points read."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        services().reset();
        alpha_file f;
        f.vax = 0, f.p1 = c.p1, f.p2 = c.p2, f.block = 33;
        std::vector<int32_t> values;
        // Point i reads back with real part i and imaginary part -i, so each value tells its own
        // index. The last one kept must be 99 of 100 points, or 19 of 2 * 10.
        for (int i = 0; i < c.complete_points; ++i) values.insert(values.end(), {-i, i});
        values.push_back(99);  // half a pair
        f.samples = stored(values);
        put("p/x.dat", f.bytes());
        ASSERT_EQ(import("p/x.dat"), CODE_JEOL_ALPHA) << message;
        EXPECT_EQ(translated.header.points[0], c.want_p1);
        EXPECT_EQ(translated.header.points[1], c.want_p2);
        EXPECT_TRUE(box_said(c.says)) << last_box();
        const points out = output_points();
        ASSERT_EQ(out.size(), static_cast<size_t>(c.want_p1) * c.want_p2);
        const float last = static_cast<float>(out.size() - 1);
        EXPECT_EQ(out.back(), std::complex<float>(last, -last));
    }
}

TEST_F(JeolOlderImport, FxqScalesByItsExponentAndTakesItsSizeFromTheFile) {
    struct Case {
        // A power of two: 3 multiplies the samples by 8, -2 by 0.25, and 0 leaves them as they
        // are.
        int16_t exponent;
        float factor;
    } cases[] = {{3, 8.0f}, {-2, 0.25f}, {0, 1.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.exponent);
        std::vector<int16_t> samples(2048);
        samples[0] = 100, samples[1] = -12, samples[2046] = 4, samples[2047] = 7;
        put("f/x.fxq", fxq_file(c.exponent, samples));
        ASSERT_EQ(import("f/x.fxq"), CODE_FXQ) << message;
        const cdff_header& h = translated.header;
        // Less the 256 bytes of the header, 4096 remain, which are 1024 pairs of 16-bit values.
        EXPECT_EQ(h.points[0], 1024);  // 4352 bytes
        // The tolerance is finer than the 0.0005 that the second header value adds, so leaving
        // that out would fail.
        EXPECT_NEAR(h.frequency[0], 270.0005, 1e-4);
        EXPECT_EQ(h.averages, 32770);
        EXPECT_FLOAT_EQ(h.sweep_width[0], 4000.0f);
        const points out = output_points();
        ASSERT_EQ(out.size(), 1024u);
        // The first value of a pair becomes the imaginary part.
        EXPECT_EQ(out.front(), std::complex<float>(-12 * c.factor, 100 * c.factor));
        EXPECT_EQ(out.back(), std::complex<float>(7 * c.factor, 4 * c.factor));
    }
}

TEST_F(JeolOlderImport, FxqKeyMustBeBigEndian) {
    std::string bytes = fxq_file(0, std::vector<int16_t>(64));
    put("f/x.fxq", bytes);
    // The unchanged file is accepted first, so the refusal below comes down to the four key bytes.
    EXPECT_EQ(import("f/x.fxq"), CODE_FXQ) << message;
    // The same key in little-endian order. The count 4 is needed because the literal contains zero
    // bytes: without it two bytes would replace four and the rest of the file would shift.
    bytes.replace(0, 4, "\xC1\xC4\x00\x00", 4);
    put("f/x.fxq", bytes);
    EXPECT_EQ(import("f/x.fxq"), 0);
    EXPECT_NE(message.find("Unknown data source"), std::string::npos) << message;
}

TEST_F(JeolOlderImport, DamagedFilesFailCleanlyOrImportWhatTheyHold) {
    als_file v1;
    v1.version = 1;
    alpha_file alpha;
    // Moves the samples from byte 1024, inside the header image, to byte 16384 behind it.
    alpha.block = 33;
    struct Case {
        const char* name;
        std::string bytes;
        size_t header;
    } cases[] = {
        {"lambda", lambda_file{}.bytes(), LAMBDA_HEADER_BYTES},
        {"als version 2", als_file{}.bytes(), ALS_HEADER2_BYTES},
        {"als version 1", v1.bytes(), ALS_HEADER1_BYTES},
        {"alpha", alpha.bytes(), 1024},
        {"fxq", fxq_file(1, std::vector<int16_t>(64, 3)), FXQ_HEADER_BYTES},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        survives_damage("d/x.dat", c.bytes, c.header);
    }
}

TEST_F(JeolOlderImport, CutFilesKeepWhatTheyHoldOrAreRefused) {
    als_file v1;
    v1.version = 1;
    alpha_file alpha;
    alpha.block = 33;
    struct Case {
        const char* name;
        std::string bytes;
        size_t header;
        // True for FXQ alone: its header gives no point count, so a cut file looks like a smaller
        // whole one, and nothing in it tells that points are gone.
        bool sized_by_file;
    } cases[] = {
        {"lambda", lambda_file{}.bytes(), LAMBDA_HEADER_BYTES, false},
        {"als version 2", als_file{}.bytes(), ALS_HEADER2_BYTES, false},
        {"als version 1", v1.bytes(), ALS_HEADER1_BYTES, false},
        {"alpha", alpha.bytes(), 1024, false},
        {"fxq", fxq_file(1, std::vector<int16_t>(64, 3)), FXQ_HEADER_BYTES, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        expect_honest_cuts("d/x.dat", c.bytes, c.header, "", "", c.sized_by_file);
    }
}

}  // namespace
