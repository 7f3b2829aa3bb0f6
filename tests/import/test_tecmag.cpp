// Tecmag NT files built in the test's folder (header, samples, second block, sequence name and
// tagged sections) and imported through the driver's detection.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "import/tecmag.h"
#include "test_bruker_fixture.h"

using kavo_test::services;
using points = std::vector<std::complex<float>>;

namespace {

// Holds one small Tecmag file in memory as its separate pieces. A test starts from the valid file
// the constructor makes, changes a field or a piece, and calls bytes() last to join them.
struct tecmag_file {
    std::string header = std::string(1056, '\0');
    // Real and imaginary parts alternate, two floats to a point. Nothing ties this length to the
    // point counts in the header, so a test that changes one has to change the other or expect a
    // refusal.
    std::vector<float> samples;  // pairs
    std::string block = std::string(2080, '\0');
    std::string name, tail;

    // Copies the raw bytes of v in machine order. Callers name T because the width decides how
    // many bytes are overwritten: a plain literal 2 would otherwise go in as an int even where a
    // 16-bit field is meant. The field has to lie wholly inside the string, since memcpy checks
    // nothing.
    template <typename T>
    static void put(std::string& bytes, size_t at, T v) {
        std::memcpy(bytes.data() + at, &v, sizeof v);
    }
    // Replaces as many bytes as it inserts, so later offsets stay put as long as the text fits
    // before the end. No terminator is written; the zeros already there end the text.
    static void put_text(std::string& bytes, size_t at, const std::string& t) {
        bytes.replace(at, t.size(), t);
    }

    tecmag_file() {
        put_text(header, 8, "TMAG");
        // Point counts 2, 1, 1, 1 make two complex points, which are the four floats, or 16 bytes,
        // of the default samples.
        for (int d = 0; d < 4; ++d) put<int32_t>(header, 36 + 4 * d, d == 0 ? 2 : 1);
        put<int32_t>(header, 76, 32);
        put<double>(header, 104, 400.13);
        put<double>(header, 112, 100.6);
        put<double>(header, 200, 150.0);
        put<int16_t>(header, 216, 1);
        put<double>(header, 260, 2500.0);
        put<double>(header, 268, 100.0);
        put<int32_t>(header, 364, 1);
        put<int32_t>(header, 368, 16);
        put<double>(header, 468, 298.0);
        put_text(header, 884, "2026/12/13 03:00");
        put_text(header, 916, "1H");
        put_text(header, 932, "13C");
        put_text(header, 1012, "CDCl3");
        samples = {1, 2, 3, -4};
        // Sets only the second of four flags, which the import is expected to return as domain 0
        // for the first axis and 1 for the second.
        for (int d = 0; d < 4; ++d) put<int16_t>(block, 840 + 2 * d, int16_t(d == 1));
        name = "s2pul";
    }
    // Writes the name's length into the last four bytes of the block (2076 + 4 = 2080) at this
    // late point, so that a name changed or cleared by a test is counted correctly.
    std::string bytes() {
        put<int32_t>(block, 2076, int32_t(name.size()));
        std::string out = header;
        out.append(reinterpret_cast<const char*>(samples.data()), samples.size() * 4);
        return out + block + name + tail;
    }
};

class TecmagImport : public kavo_test::BrukerImportTest {
   protected:
    void SetUp() override {
        BrukerImportTest::SetUp();
        // Drops recorded message boxes, so the box checks below see just those of their own test.
        services().reset();
    }
};

}  // namespace

TEST_F(TecmagImport, DetectedFileGivesItsHeaderBlocksAndNegatedImaginaryParts) {
    tecmag_file f;
    tecmag_file::put_text(f.header, 8, "tmag");  // the tag in any case
    // The length field says 5 while 11 bytes of text follow, so the comment has to end after
    // "hello". The explicit size 4 keeps the zeros of the length, which a plain C string would
    // lose at the first one.
    f.tail = "TAGS" + std::string(8, 'x') + "CMNT" + std::string(4, '\0') + std::string("\x05\0\0\0", 4) +
             "hello world";
    put("exp.tnt", f.bytes());
    ASSERT_EQ(import("exp.tnt"), CODE_NTNMR) << message;
    EXPECT_EQ(message, "Starting translation for " + path("exp.tnt") + " of TecMag NTNMR type.");
    const cdff_header& h = translated.header;
    EXPECT_STREQ(h.spectrometer, "Tecmag NT-NMR");
    EXPECT_EQ(h.points[0], 2);
    EXPECT_EQ(h.points[1], 1);
    EXPECT_EQ(h.averages, 32);
    EXPECT_FLOAT_EQ(h.frequency[0], 400.13f);
    EXPECT_FLOAT_EQ(h.frequency[1], 100.6f);
    EXPECT_FLOAT_EQ(h.sweep_width[0], 5000.0f);  // twice the half sweep width
    EXPECT_FLOAT_EQ(h.sweep_width[1], 200.0f);
    EXPECT_FLOAT_EQ(h.offset[0], 150.0f);
    EXPECT_EQ(h.decimation, 16);
    EXPECT_FLOAT_EQ(h.temperature, 298.0f);
    EXPECT_STREQ(h.date, "2026/12/13 03:00");
    EXPECT_STREQ(h.nucleus[0], "1H");
    EXPECT_STREQ(h.nucleus[1], "13C");
    EXPECT_STREQ(h.solvent, "CDCl3");
    EXPECT_EQ(h.domain[0], 0);
    EXPECT_EQ(h.domain[1], 1);
    EXPECT_STREQ(h.pulse_program, "s2pul");
    EXPECT_STREQ(h.comment, "hello");
    EXPECT_EQ(output_points(), (points{{1, -2}, {3, 4}}));
    EXPECT_EQ(services().box_texts(), std::vector<std::string>{});
    EXPECT_FALSE(scratch_left());
}

// Each case makes one change to a fresh default file, imports it and checks just what that change
// affects.
TEST_F(TecmagImport, HeaderWordsChangeTheAxisAndTheParts) {
    struct Case {
        const char* name;
        std::function<void(tecmag_file&)> change;
        std::function<void()> check;
    } cases[] = {
        {"channel 2 exchanges the frequencies",
         [](tecmag_file& f) { tecmag_file::put<int16_t>(f.header, 216, 2); },
         [this] {
             EXPECT_FLOAT_EQ(translated.header.frequency[0], 100.6f);
             EXPECT_FLOAT_EQ(translated.header.frequency[1], 400.13f);
         }},
        {"order word 1 negates the offset and exchanges the parts",
         [](tecmag_file& f) { tecmag_file::put<int16_t>(f.header, 356, 1); },
         [this] {
             EXPECT_FLOAT_EQ(translated.header.offset[0], -150.0f);
             // The default pairs (1, 2) and (3, -4) first become (1, -2) and (3, 4) by negation,
             // then (-2, 1) and (4, 3) by the exchange.
             EXPECT_EQ(output_points(), (points{{-2, 1}, {4, 3}}));
         }},
        {"a point count of 0 is 1", [](tecmag_file& f) { tecmag_file::put<int32_t>(f.header, 40, 0); },
         [this] { EXPECT_EQ(translated.header.points[1], 1); }},
        {"no digital filter", [](tecmag_file& f) { tecmag_file::put<int32_t>(f.header, 364, 0); },
         [this] { EXPECT_EQ(translated.header.decimation, 0); }},
        {"an empty sequence name", [](tecmag_file& f) { f.name.clear(); },
         [this] {
             EXPECT_STREQ(translated.header.pulse_program, "No Experiment listed in imported data header");
         }},
        {"a comment of 300 bytes gives 127",
         [](tecmag_file& f) {
             // The bytes 2C 01 are 0x012C, or 300, with the low byte first.
             f.tail = "CMNT" + std::string(4, '\0') + std::string("\x2C\x01\0\0", 4) + std::string(300, 'c');
         },
         [this] { EXPECT_EQ(std::string(translated.header.comment), std::string(127, 'c')); }},
        {"a comment length beyond the file takes what is there",
         [](tecmag_file& f) {
             // Claims 0x64, or 100, bytes where five are left.
             f.tail = "CMNT" + std::string(4, '\0') + std::string("\x64\0\0\0", 4) + "short";
         },
         [this] { EXPECT_STREQ(translated.header.comment, "short"); }},
        {"a third dimension keeps all its rows",
         [](tecmag_file& f) {
             // Counts 2, 1, 2 need four points, so the samples grow to eight floats along with the
             // header.
             tecmag_file::put<int32_t>(f.header, 44, 2);
             f.samples = {1, 2, 3, 4, 5, 6, 7, 8};
         },
         [this] {
             EXPECT_EQ(translated.header.points[2], 2);
             EXPECT_EQ(output_points(), (points{{1, -2}, {3, -4}, {5, -6}, {7, -8}}));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        tecmag_file f;
        c.change(f);
        put("exp.tnt", f.bytes());
        ASSERT_EQ(import("exp.tnt"), CODE_NTNMR) << message;
        c.check();
    }
}

TEST_F(TecmagImport, FileShorterThanItsPointCountsSayIsRefused) {
    tecmag_file f;
    // 1 << 20 points of eight bytes each would need 8 MB, far more than the whole file has.
    tecmag_file::put<int32_t>(f.header, 36, 1 << 20);
    put("exp.tnt", f.bytes());
    EXPECT_EQ(import("exp.tnt"), 0);
    ASSERT_EQ(services().box_texts().size(), 1u);
    EXPECT_NE(services().box_texts()[0].find("more samples than the file holds"), std::string::npos);
    // Cut inside the second block.
    services().reset();
    // The block begins at 1056 + 16 = 1072, so this cut keeps all samples and 1000 of the block's
    // 2080 bytes.
    put("exp.tnt", tecmag_file().bytes().substr(0, 1056 + 16 + 1000));
    EXPECT_EQ(import("exp.tnt"), 0);
    EXPECT_NE(services().box_texts().at(0).find("ends before the parameter block"), std::string::npos);
    EXPECT_FALSE(scratch_left());
}
