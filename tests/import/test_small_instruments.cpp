// Analogic, LYBRICS, Process Control Technology, SMIS and Hitachi R-1500 files built in the
// test's folder and imported through the driver.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "import/analogic.h"
#include "import/hitachi.h"
#include "import/lybrics.h"
#include "import/pct.h"
#include "import/smis.h"
#include "test_bytes_fixture.h"

namespace {

using kavo_test::byte_image;
using kavo_test::services;
using kavo_test::stored;
using points = std::vector<std::complex<float>>;

// Builds instrument files byte by byte, imports them, and checks the translated header, the
// complex output points and the boxes shown to the user. For each format a builder returns the
// file's bytes as a string; a test stores them with put, calls import, and then reads
// translated.header and output_points, which reflect the latest import. Analogic and Hitachi take
// parameters from a companion file with the same base name, so that file is put beside the data
// before the import. A keyword passed to import names the format instead of leaving it to
// detection. The two last tests send one file of each format through shared damage and cut checks
// under one name, d/x.dat, where the keyword tells the formats apart.
class SmallInstrumentImport : public kavo_test::BinaryImportTest {};

// ---- Analogic -----------------------------------------------------------------------------------

std::string analogic_data(size_t sample_bytes) {
    // The samples follow straight after this block, so its size decides where the first one is
    // read. The two texts at 64 and 69 come back as one comment, "ABCD LIVER".
    byte_image h(ANALOGIC_HEADER_BYTES);
    h.text(1, "M").text(64, "ABCD").text(69, "LIVER");
    std::string samples(sample_bytes, '\0');
    // The length 12 is given because the literal holds NUL bytes and would otherwise end at the
    // first. The values are 32-bit, high 16-bit word first, each word low byte first: 01 00 00 00
    // is 0x0001, 0x0000 = 65536, 00 00 01 00 is 1, and FF FF FF FF is -1. The zeros after them
    // complete the second point.
    samples.replace(0, 12, std::string("\x01\x00\x00\x00\x00\x00\x01\x00\xFF\xFF\xFF\xFF", 12));
    return h.bytes() + samples;
}

// Gives the first `size` bytes of a 2800-byte companion. The frequency lies at 2160 and the sweep
// width at 2376, so a cut at 2300 keeps the first and loses the second.
std::string anm_file(size_t size) {
    byte_image a(2800);
    a.put(2160, 300.13f).put(2376, 5000.0f).put(2604, 75.4f);
    return a.bytes().substr(0, size);
}

TEST_F(SmallInstrumentImport, AnalogicWordsAndCompanionValues) {
    put("an/x.spc", analogic_data(8000));
    // The companion's name differs from x.spc in case on purpose: the values checked below come
    // from it, so the match must ignore case.
    put("an/X.anm", anm_file(2800));
    ASSERT_EQ(import("an/x.spc"), CODE_ANALOGIC) << message;
    const cdff_header& h = translated.header;
    // The count comes from the file size: 8000 sample bytes at 8 per point, two 32-bit values
    // each, give 1000.
    EXPECT_EQ(h.points[0], 1000);
    EXPECT_STREQ(h.comment, "ABCD LIVER");
    EXPECT_FLOAT_EQ(h.frequency[0], 300.13f);
    EXPECT_FLOAT_EQ(h.sweep_width[0], 5000.0f);
    const points out = output_points();
    ASSERT_EQ(out.size(), 1000u);
    EXPECT_EQ(out[0], std::complex<float>(65536, 1));
    EXPECT_EQ(out[1], std::complex<float>(-1, 0));
    // A companion that ends before a value leaves that value unknown: 1 Hz stands in, and the
    // output stage says so.
    put("an/X.anm", anm_file(2300));
    services().reset();
    ASSERT_EQ(import("an/x.spc"), CODE_ANALOGIC) << message;
    EXPECT_FLOAT_EQ(translated.header.frequency[0], 300.13f);
    EXPECT_FLOAT_EQ(translated.header.sweep_width[0], 1.0f);
    EXPECT_TRUE(box_said("gives no usable sweep width (it reads -1 Hz)")) << last_box();
}

TEST_F(SmallInstrumentImport, AnalogicNeedsItsCompanionOnlyForDetection) {
    put("an/x.spc", analogic_data(80));
    // Without the companion, detection does not settle on Analogic, yet the same bytes import once
    // the keyword names the format; 80 sample bytes then give 10 points.
    EXPECT_NE(import("an/x.spc"), CODE_ANALOGIC);
    ASSERT_EQ(import("an/x.spc", "ANALOGIC"), CODE_ANALOGIC) << message;
    EXPECT_EQ(translated.header.points[0], 10);
    EXPECT_FLOAT_EQ(translated.header.frequency[0], 1.0f);  // without the companion: 1 MHz, said
    // The keyword skips detection but not the check of the content: 300 bytes of 'x' are still
    // refused.
    put("an/y.spc", std::string(300, 'x'));
    services().reset();
    EXPECT_EQ(import("an/y.spc", "ANALOGIC"), 0);
    EXPECT_TRUE(box_said("is not an Analogic data file")) << last_box();
}

// ---- LYBRICS ------------------------------------------------------------------------------------

struct lybrics_file {
    std::string start = "KEYS";
    bool with_data_key = true;
    // SI counts single values, not pairs, so 2048 gives 1024 complex points. The default status
    // sets the bits for complex (32), interleaved (64) and simultaneous (2048) data.
    int32_t si = 2048, status = 32 | 64 | 2048;
    std::vector<int32_t> samples;

    lybrics_file() {
        // Gives 0, -1, 2, -3 and so on. No two values are equal, so a sample taken from the wrong
        // place or with the wrong sign shows up in the comparison.
        for (int i = 0; i < 2048; ++i) samples.push_back(i % 2 ? -i : i);
    }
    std::string bytes() const {
        byte_image f(2560);
        // "NMR" files carry KEYS after it, and their key table after that.
        const size_t t = start == "KEYS" ? 4 : 8;
        // The key table pairs a four-letter key with a block number, and blocks are 512 bytes
        // long: ACQK 2 is the parameter block at 1024, PLOK 3 the one at 1536, DATK 5 the samples
        // at 2560. Moving a block means changing its number here and the offsets below together.
        f.text(0, start).text(t, "ACQK").put(t + 4, int32_t{2}).text(t + 8, "PLOK").put(t + 12, int32_t{3});
        // A file without a data block keeps the entry's place and number and only loses its name,
        // so the rest of the table stays readable.
        f.text(t + 16, with_data_key ? "DATK" : "XXXX").put(t + 20, int32_t{5}).text(t + 24, "ENDK");
        f.text(1024, "SI L").put(1028, si).text(1032, "TD L").put(1036, int32_t{2048});
        f.text(1040, "DSTL").put(1044, status).text(1048, "SW R").put(1052, 5000.0f);
        // The lower-case "sf r" among upper-case names is deliberate: the test expects its 400 to
        // arrive as the frequency, so names must match in either case.
        f.text(1056, "sf r").put(1060, 400.0f).text(1064, "O1 R").put(1068, 100.0f);
        f.text(1072, "PW R").put(1076, 0.000004f).text(1080, "SWPL").put(1084, int32_t{16});
        f.text(1536, "ABCD").text(1540, "SR R").put(1544, 30.0f);
        return f.bytes() + stored(samples);
    }
};

TEST_F(SmallInstrumentImport, LybricsStatusBitsChooseTheSampleOrder) {
    struct Case {
        const char* name;
        int32_t status;
        int16_t mode;
        int32_t points;
        // The order expected in the output, not the state of bit 6: status 32 alone has that bit
        // clear and is still expected in pairs, because sequential data is read that way.
        bool interleaved;
    } cases[] = {
        {"complex, interleaved, simultaneous", 32 | 64 | 2048, 1, 1024, true},
        {"complex, reals then imaginary parts", 32 | 2048, 1, 1024, false},
        {"sequential", 32 | 64, 2, 1024, true},
        {"sequential without bit 6 is read in pairs", 32, 2, 1024, true},
        {"real", 64 | 2048, 0, 2048, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        lybrics_file f;
        f.status = c.status;
        put("ly/x.lyb", f.bytes());
        ASSERT_EQ(import("ly/x.lyb"), CODE_LYBRICS) << message;
        const cdff_header& h = translated.header;
        EXPECT_EQ(h.acquisition_mode[0], c.mode);
        EXPECT_EQ(h.points[0], c.points);
        EXPECT_EQ(h.points[1], 1);
        const points out = output_points();
        ASSERT_EQ(out.size(), static_cast<size_t>(c.points));
        const auto& v = f.samples;
        // Point 3 tells the three orders apart: real data gives (-3, 0), interleaved pairs give
        // samples 6 and 7 as (6, -7), and separate halves give samples 3 and 1024 + 3 as (-3,
        // -1027).
        if (c.mode == 0)
            EXPECT_EQ(out[3], std::complex<float>(v[3], 0));
        else if (c.interleaved)
            EXPECT_EQ(out[3], std::complex<float>(v[6], v[7]));
        else
            EXPECT_EQ(out[3], std::complex<float>(v[3], v[1027]));
    }
    // These values come from the last case, the real one; they do not depend on the status bits.
    const cdff_header& h = translated.header;
    // O1 less SR: 100 - 30 = 70. SR stands in the second parameter block, so this also shows that
    // the PLOK entry is followed.
    EXPECT_FLOAT_EQ(h.offset[0], 70.0f);
    // PW is stored in seconds and the header holds microseconds: 0.000004 becomes 4.
    EXPECT_FLOAT_EQ(h.pulse_length, 4.0f);
    EXPECT_FLOAT_EQ(h.frequency[0], 400.0f);
    EXPECT_EQ(h.averages, 16);
    EXPECT_STREQ(h.comment, "LYBRICS Imported file");
}

TEST_F(SmallInstrumentImport, LybricsNmrStartAndRefusals) {
    lybrics_file f;
    // The length 8 keeps the NUL after "nmr" and the KEYS behind it. As `start` is then not
    // "KEYS", the builder moves the key table from byte 4 to byte 8.
    f.start = std::string("nmr\0KEYS", 8);
    put("ly/x.lyb", f.bytes());
    EXPECT_EQ(import("ly/x.lyb"), CODE_LYBRICS) << message;
    struct Case {
        const char* name;
        bool data_key;
        int32_t si;
        const char* text;
    } cases[] = {
        {"no data block", false, 2048, "no data block (DATK)"},
        {"size 0", true, 0, "SI is not a number of points"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        services().reset();
        lybrics_file g;
        g.with_data_key = c.data_key, g.si = c.si;
        put("ly/x.lyb", g.bytes());
        EXPECT_EQ(import("ly/x.lyb"), 0);
        EXPECT_TRUE(box_said(c.text)) << last_box();
    }
}

// ---- PCT --------------------------------------------------------------------------------------

std::string pct_file(const std::string& line67, const std::string& line70, int data_lines) {
    std::string text = "a title\r\nzg30\r\n";
    for (int n = 3; n <= 82; ++n) {
        std::string line = "0";
        // An empty line has to count as a line: a reader that skipped it would take each later
        // value from one line too far down.
        if (n == 10) line = "";
        if (n == 67) line = line67;
        if (n == 69) line = "125";
        if (n == 70) line = line70;
        if (n == 71) line = "2000";
        if (n == 81) line = "64";
        if (n == 82) line = "300130000";
        text += line + "\r\n";
    }
    for (int i = 0; i < data_lines; ++i) text += std::to_string(i) + ", " + std::to_string(-i) + "\r\n";
    return text;
}

TEST_F(SmallInstrumentImport, PctTakesItsValuesFromFixedLines) {
    put("p/x.pct", pct_file("1000", "195", 1000));
    ASSERT_EQ(import("p/x.pct"), CODE_PCT) << message;
    const cdff_header& h = translated.header;
    EXPECT_EQ(h.points[0], 1000);
    // The dwell value 195 gives 20 microseconds, which fits (195 + 5) / 10, and 1 / 20
    // microseconds is 50000 Hz. By the same sum the value -5 used in the next test gives a dwell
    // time of zero, hence no sweep width.
    EXPECT_FLOAT_EQ(h.sweep_width[0], 50000.0f);
    EXPECT_FLOAT_EQ(h.frequency[0], 300.13f);
    EXPECT_FLOAT_EQ(h.pulse_length, 12.5f);
    EXPECT_FLOAT_EQ(h.delay, 2.0f);
    EXPECT_EQ(h.averages, 64);
    EXPECT_STREQ(h.comment, "a title");
    EXPECT_STREQ(h.pulse_program, "zg30");
    const points out = output_points();
    ASSERT_EQ(out.size(), 1000u);
    EXPECT_EQ(out[999], std::complex<float>(999, -999));
}

// A file short of data lines keeps those it holds; a dwell value that gives no dwell time is
// named and replaced; a header that ends early or lacks a value is refused.
TEST_F(SmallInstrumentImport, PctShortFilesAndDwellValuesThatAreNone) {
    struct Case {
        const char* name;
        std::string file;
        bool imported;
        const char* text;
        int32_t points;
    } cases[] = {
        {"a data line short", pct_file("1000", "195", 999), true,
         "The file holds 999 of the 1000 points its header gives:\nthe data set keeps the 999 points read.",
         999},
        {"no data line", pct_file("1000", "195", 0), false, "The file holds 0 of the 1000 points", 0},
        {"blanks where the point count stands", pct_file("   ", "195", 10), false,
         "ends before its 82 parameter lines", 0},
        {"header cut short", pct_file("10", "195", 0).substr(0, 100), false,
         "ends before its 82 parameter lines", 0},
        {"dwell value -5", pct_file("10", "-5", 10), true, "gives the dwell value -5 (line 70)", 10},
        {"dwell value nan", pct_file("10", "nan", 10), true, "gives the dwell value nan (line 70)", 10},
        {"dwell value abc", pct_file("10", "abc", 10), true, "gives the dwell value abc (line 70)", 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        services().reset();
        put("p/x.pct", c.file);
        const int16_t code = import("p/x.pct");
        // Checked before the refused cases leave the loop, because an import that succeeds must
        // give its message as well.
        EXPECT_TRUE(box_said(c.text)) << last_box();
        if (!c.imported) {
            EXPECT_EQ(code, 0);
            continue;
        }
        ASSERT_EQ(code, CODE_PCT) << message;
        EXPECT_EQ(translated.header.points[0], c.points);
        EXPECT_EQ(output_points().size(), static_cast<size_t>(c.points));
        // The dwell cases are picked out by their message text, so a new case whose text contains
        // "dwell" is also expected to fall back to 1 Hz.
        if (std::string(c.text).find("dwell") != std::string::npos) {
            EXPECT_FLOAT_EQ(translated.header.sweep_width[0], 1.0f);
            EXPECT_TRUE(box_said("A sweep width of 1 Hz is used instead.")) << last_box();
        }
    }
}

// ---- SMIS -------------------------------------------------------------------------------------

std::string smis_file(int32_t points, int32_t rows, int32_t multiplier, int16_t type,
                      const std::string& tail) {
    byte_image h(SMIS_HEADER_BYTES);
    h.put(0, points).put(4, rows).put(18, type).put(156, multiplier).text(256, "smis title");
    // A multiplier below 1 counts as 1, so that a file with 0 there still holds its points times
    // rows. The product is formed in 64 bits.
    const int64_t n = int64_t{points} * rows * std::max(multiplier, 1);
    std::vector<float> values;
    // The real part is the running index, so the last point reveals how many were read and whether
    // they kept their order.
    for (int64_t i = 0; i < n; ++i) values.insert(values.end(), {static_cast<float>(i), 0.5f});
    return h.bytes() + stored(values) + tail;
}

TEST_F(SmallInstrumentImport, SmisRowsAndItsTextTail) {
    std::string tail =
        ":SAMPLE_PERIOD 1 200\r\n:OBSERVE_FREQUENCY 1H, 300130000\r\n:NO_AVERAGES 1 16\r\n:VAR P90 125\r\n"
        ":VAR_ARRAY vd 0,";
    // The list runs over several lines, with a line break in place of the blank before each eighth
    // value, so the reader must carry on past line ends.
    for (int i = 0; i < 32; ++i) tail += (i % 8 == 7 ? "\r\n" : " ") + std::to_string(i * 1000);
    tail += "\r\n:end\r\n:NO_AVERAGES 1 99\r\n:END\r\n:NO_AVERAGES 1 77\r\n";
    put("s/x.MRD", smis_file(1024, 8, 4, 21, tail));
    ASSERT_EQ(import("s/x.MRD"), CODE_SMIS) << message;
    const cdff_header& h = translated.header;
    EXPECT_EQ(h.points[0], 1024);
    // Rows times multiplier: 8 * 4 = 32.
    EXPECT_EQ(h.points[1], 32);
    // The period 200 counts tenths of a microsecond: 20 microseconds give 50000 Hz.
    EXPECT_FLOAT_EQ(h.sweep_width[0], 50000.0f);
    EXPECT_FLOAT_EQ(h.frequency[0], 300.13f);
    EXPECT_FLOAT_EQ(h.pulse_length, 12.5f);
    EXPECT_EQ(h.averages, 99);  // ":end" is no keyword; ":END" ends the tail
    // The values are milliseconds and the list holds seconds, so 31000 becomes 31. The 0 after
    // "vd" is not an entry; if it were, this place would hold 30.
    EXPECT_FLOAT_EQ(h.d1_list[31], 31.0f);
    EXPECT_STREQ(h.comment, "smis title");
    const points out = output_points();
    ASSERT_EQ(out.size(), 1024u * 32);
    EXPECT_EQ(out.back(), std::complex<float>(1024 * 32 - 1, 0.5f));
}

TEST_F(SmallInstrumentImport, SmisDelayListKeepsItsFirst64Rows) {
    std::string tail = ":VAR_ARRAY vd 0";
    for (int i = 0; i < 70; ++i) tail += (i % 10 == 9 ? "\r\n" : " ") + std::to_string(i * 1000);
    // 70 rows with multiplier 0, so the row count stays 70 and exceeds the 64 delays kept. The
    // averages line after the list shows that reading resumes at the right place.
    put("s/x.mrd", smis_file(2, 70, 0, 21, tail + "\r\n:NO_AVERAGES 1 5\r\n"));
    ASSERT_EQ(import("s/x.mrd"), CODE_SMIS) << message;
    EXPECT_FLOAT_EQ(translated.header.d1_list[63], 63.0f);
    EXPECT_EQ(translated.header.averages, 5);  // the values past the list were read and dropped
}

TEST_F(SmallInstrumentImport, SmisRefusals) {
    struct Case {
        const char* name;
        int32_t rows;
        int16_t type;
        const char* text;
    } cases[] = {
        {"data type 20", 8, 20, "SMIS data not floating point complex pairs."},
        {"no rows", 0, 21, "gives the row count 0 (byte 4), no count"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        services().reset();
        // With no rows the builder writes no samples at all, and the refusal must still name the
        // row count rather than a short file.
        put("s/x.mrd", smis_file(4, c.rows, 1, c.type, ""));
        EXPECT_EQ(import("s/x.mrd"), 0);
        EXPECT_TRUE(box_said(c.text)) << last_box();
    }
}

// ---- Hitachi ------------------------------------------------------------------------------------

std::string hitachi_prm(int16_t sequence, size_t size = HITACHI_PRM_BYTES) {
    byte_image p(HITACHI_PRM_BYTES, true);
    p.put(0, sequence).put(2, int16_t{100}).put(4, int16_t{8}).put(8, int16_t{25}).put(14, int16_t{12});
    p.text(188, "user").text(208, "1999-01-02").text(228, "ABC");
    std::string bytes = p.bytes();
    // Cuts the parameter file or pads it with NUL bytes, so a wrong size can be tested with
    // otherwise good values.
    bytes.resize(size, '\0');
    return bytes;
}

TEST_F(SmallInstrumentImport, HitachiReadsItsParameterFile) {
    struct Case {
        int16_t sequence;
        const char* program;
    } cases[] = {{0, "one_pulse"}, {1, "two_pulse_sequence"}, {2, "undefined"}};
    // Two 16-bit samples, high byte first: FF 38 is -200 and 00 05 is 5. They become the real
    // parts, with imaginary parts of zero. The length is given because of the NUL byte.
    put("h/x.dat", std::string("\xFF\x38\x00\x05", 4));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.program);
        put("h/X.PRM", hitachi_prm(c.sequence));
        ASSERT_EQ(import("h/x.dat"), CODE_HITACHI) << message;
        EXPECT_STREQ(translated.header.pulse_program, c.program);
    }
    const cdff_header& h = translated.header;
    EXPECT_FLOAT_EQ(h.sweep_width[0], 6000.0f);
    EXPECT_FLOAT_EQ(h.frequency[0], 60.0f);
    // The delay is stored in tenths of a second: 25 becomes 2.5.
    EXPECT_FLOAT_EQ(h.delay, 2.5f);
    EXPECT_EQ(h.averages, 8);
    EXPECT_STREQ(h.user, "user");
    // The path depends on where the test folder lies and may be long, so the expected text is cut
    // to the 127 characters the comment keeps.
    EXPECT_EQ(std::string(h.comment), ("ABC; Hitachi R-1500 import of " + path("h/x.dat")).substr(0, 127));
    // A short sample file keeps what it holds, and says so.
    EXPECT_EQ(output_points(), (points{{-200, 0}, {5, 0}}));
    EXPECT_TRUE(
        box_said("The file holds 2 of the 4096 points its header gives:\nthe data set keeps the 2 points "
                 "read."))
        << last_box();
}

TEST_F(SmallInstrumentImport, HitachiParameterFileMustBe384Bytes) {
    put("h/x.dat", std::string("\xFF\x38\x00\x05", 4));
    for (size_t size : {size_t{383}, size_t{385}}) {
        SCOPED_TRACE(size);
        services().reset();
        put("h/x.prm", hitachi_prm(0, size));
        // Detection may end with any result but Hitachi, whereas the keyword must end in a refusal
        // that names the missing parameter file.
        EXPECT_NE(import("h/x.dat"), CODE_HITACHI);
        EXPECT_EQ(import("h/x.dat", "HITACHI"), 0);
        EXPECT_TRUE(box_said("has no Hitachi R-1500 parameter file x.prm")) << last_box();
    }
}

TEST_F(SmallInstrumentImport, DamagedFilesFailCleanlyOrImportWhatTheyHold) {
    // Both companions share the base name of d/x.dat, the name each case is stored under, so the
    // Analogic and Hitachi cases find theirs.
    put("d/x.prm", hitachi_prm(1));
    put("d/x.anm", anm_file(2800));
    struct Case {
        const char* name;
        std::string bytes;
        size_t header;
        const char* keyword;
    } cases[] = {
        {"analogic", analogic_data(800), ANALOGIC_HEADER_BYTES, "ANALOGIC"},
        {"lybrics", lybrics_file{}.bytes(), 2560, "LYBRICS"},
        {"pct", pct_file("20", "195", 20), 400, "PCT"},
        {"smis", smis_file(8, 2, 2, 21, ":SAMPLE_PERIOD 1 200\r\n:VAR_ARRAY vd 0 1 2 3 4\r\n"),
         SMIS_HEADER_BYTES, "SMIS"},
        {"hitachi", std::string(8192, '\x01'), 64, "HITACHI"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        survives_damage("d/x.dat", c.bytes, c.header, c.keyword);
    }
}

TEST_F(SmallInstrumentImport, CutFilesKeepWhatTheyHoldOrAreRefused) {
    put("d/x.prm", hitachi_prm(1));
    put("d/x.anm", anm_file(2800));
    struct Case {
        const char* name;
        std::string bytes;
        size_t header;
        const char* keyword;
        // True where the point count follows from the file's length, as for Analogic. The others
        // have a count to compare with: in the header for LYBRICS, PCT and SMIS, and 4096 points
        // for Hitachi, which the 8192 bytes below fill exactly at two bytes each.
        bool sized_by_file;
    } cases[] = {
        {"analogic", analogic_data(8000), ANALOGIC_HEADER_BYTES, "ANALOGIC", true},
        {"lybrics", lybrics_file{}.bytes(), 2560, "LYBRICS", false},
        {"pct", pct_file("20", "195", 400), 400, "PCT", false},
        {"smis", smis_file(64, 4, 2, 21, ":SAMPLE_PERIOD 1 200\r\n:OBSERVE_FREQUENCY 1H, 300130000\r\n"),
         SMIS_HEADER_BYTES, "SMIS", false},
        {"hitachi", std::string(8192, '\x01'), 0, "HITACHI", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        expect_honest_cuts("d/x.dat", c.bytes, c.header, c.keyword, "", c.sized_by_file);
    }
}

}  // namespace
