// GE Omega exports built in the test's folder, one file (header lines, BEGIN DATA, samples) or
// two (samples beside a .hed or .h header), imported through the driver.
#include <gtest/gtest.h>

#include <bit>
#include <filesystem>
#include <string>
#include <vector>

#include "import/ge_omega.h"
#include "test_bruker_fixture.h"

using kavo_test::services;
using points = std::vector<std::complex<float>>;

namespace {

std::string be_floats(const std::vector<float>& values) {
    std::string bytes;
    for (float v : values) {
        const uint32_t w = std::bit_cast<uint32_t>(v);
        bytes += std::string{char(w >> 24), char(w >> 16 & 0xFF), char(w >> 8 & 0xFF), char(w & 0xFF)};
    }
    return bytes;
}

const std::string HEADER =
    "block_size = 1024\n"
    "groupnum 1\n"
    "dim0 = 2\n"
    "dim1 = 2\n"
    "ftflag0 = 0\n"
    "spec_width0 = 5000.5\n"
    "spec_width1 = 250\n"
    "dim0_freq = 300.13\n"
    "dim1_freq = 75.4\n"
    "of0 = 12.5\n"
    "of1 = -3\n"
    "na = 8\n"
    "pd = 2000000\n"
    "pw = 7.5\n"
    "comment = first run\n"
    "seq_source /usr/data/seq/cosy45.pp\n"
    "date   Tue Mar  3 10:42:07 1992 and some more words after it\n";

class OmegaImport : public kavo_test::BrukerImportTest {
   protected:
    void SetUp() override {
        BrukerImportTest::SetUp();
        services().reset();
    }
};

}  // namespace

TEST_F(OmegaImport, OneFileHeaderThenSamplesRightAfterBeginData) {
    // The first sample starts with zero bytes and the second with a line feed: both are samples.
    const std::string samples = be_floats({0.0f, 2.0f, std::bit_cast<float>(0x0A000000u), 4.0f, 5, 6, 7, 8});
    put("one.dat", HEADER + "BEGIN DATA\r\n" + samples);
    ASSERT_EQ(import("one.dat"), CODE_OMEGA_ONE_FILE) << message;
    EXPECT_EQ(message,
              "Starting translation for " + path("one.dat") + " of Raw GE Omega one File data type.");
    const cdff_header& h = translated.header;
    EXPECT_STREQ(h.spectrometer, "GE Omega 1-file export");
    EXPECT_EQ(h.points[0], 2);
    EXPECT_EQ(h.points[1], 2);
    EXPECT_FLOAT_EQ(h.sweep_width[0], 5000.5f);
    EXPECT_FLOAT_EQ(h.sweep_width[1], 250.0f);
    EXPECT_FLOAT_EQ(h.frequency[0], 300.13f);
    EXPECT_FLOAT_EQ(h.frequency[1], 75.4f);
    EXPECT_FLOAT_EQ(h.offset[0], 12.5f);
    EXPECT_FLOAT_EQ(h.offset[1], -3.0f);
    EXPECT_EQ(h.averages, 8);
    EXPECT_FLOAT_EQ(h.delay, 2.0f);
    EXPECT_FLOAT_EQ(h.pulse_length, 7.5f);
    EXPECT_STREQ(h.comment, "= first run");  // "=" is no separator of the rest of the line
    EXPECT_STREQ(h.pulse_program, "cosy45");
    // The rest of the line from its first character that is no blank, to index 39 of the rest.
    EXPECT_STREQ(h.date, "Tue Mar  3 10:42:07 1992 and some mor");
    EXPECT_EQ(output_points(), (points{{0, 2}, {std::bit_cast<float>(0x0A000000u), 4}, {5, 6}, {7, 8}}));
    EXPECT_EQ(services().box_texts(), std::vector<std::string>{});
    EXPECT_FALSE(scratch_left());
}

TEST_F(OmegaImport, HeaderLinesTestAndEndAsTheirKeywordsSay) {
    const std::string samples = be_floats({1, 2, 3, 4});
    struct Case {
        const char* name;
        std::string file;
        int16_t code;
        std::function<void()> check;
    } cases[] = {
        {"Block_Size in capitals passes the test",
         "Block_Size = 1024\nGROUPNUM 1\ndim0 2\nBEGIN DATA\n" + samples, CODE_OMEGA_ONE_FILE,
         [this] { EXPECT_EQ(translated.header.points[0], 2); }},
        {"a blank first line is no Omega header",
         "\nblock_size = 1024\ngroupnum 1\ndim0 2\nBEGIN DATA\n" + samples, 0, [] {}},
        {"seq_source without a folder, cut to 19 characters",
         "block_size 1\ngroupnum 1\nseq_source noesy_long_program_name.pp\nBEGIN DATA\n" + samples,
         CODE_OMEGA_ONE_FILE,
         [this] { EXPECT_STREQ(translated.header.pulse_program, "noesy_long_program_"); }},
        {"a long comment is cut to 127",
         "block_size 1\ngroupnum 1\ncomment " + std::string(200, 'c') + "\nBEGIN DATA\n" + samples,
         CODE_OMEGA_ONE_FILE,
         [this] { EXPECT_EQ(std::string(translated.header.comment), std::string(127, 'c')); }},
        // The samples of a one-file export follow its BEGIN DATA line: a header that ends otherwise
        // leaves none to read (the header's own text is no samples).
        {"BEGIN HEADER ends the header of a file without samples",
         "block_size 1\ngroupnum 1\ndim0 1\nBEGIN HEADER\ndim0 5\n", 0,
         [this] {
             EXPECT_EQ(services().box_texts(),
                       std::vector<std::string>{
                           path("case.dat") + "\nis no GE Omega one-file export: no BEGIN DATA line ends its "
                                              "header.\n\nError in OMEGAParm Module"});
         }},
        {"reverse0 sets the order of the parts",
         "block_size 1\ngroupnum 1\ndim0 2\nreverse0 1\nBEGIN DATA\n" + samples, CODE_OMEGA_ONE_FILE,
         [this] {
             EXPECT_EQ(output_points(), (points{{2, 1}, {4, 3}}));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        put("case.dat", c.file);
        services().reset();
        EXPECT_EQ(import("case.dat"), c.code) << message;
        c.check();
    }
}

TEST_F(OmegaImport, TwoFileSamplesBesideTheirHeader) {
    std::vector<float> values(256);
    for (size_t i = 0; i < values.size(); ++i) values[i] = float(i) - 100;
    put("two.dat", be_floats(values));  // 1024 bytes: four times that is a power of two
    // A BEGIN DATA line in a separate header does not move the samples.
    put("two.hed", "block_size = 1024\ngroupnum 1\ndim0 = 64\ndim1 = 2\nna 4\nBEGIN DATA\n");
    ASSERT_EQ(import("two.dat"), CODE_OMEGA_TWO_FILE) << message;
    EXPECT_EQ(translated.header.points[0], 64);
    EXPECT_EQ(translated.header.averages, 4);
    const points got = output_points();
    ASSERT_EQ(got.size(), 128u);
    EXPECT_EQ(got[0], std::complex<float>(-100, -99));
    EXPECT_EQ(got[127], std::complex<float>(154, 155));

    // A header that does not begin with a header line fails.
    put("two.hed", "\n\n");
    EXPECT_EQ(import("two.dat", "OMEGA_TWO_FILE"), 0);
    EXPECT_FALSE(scratch_left());

    // Named by its keyword with no header beside it, the import fails and says which it missed.
    std::filesystem::remove(path("two.hed"));
    EXPECT_EQ(import("two.dat", "OMEGA_TWO_FILE"), 0);
    EXPECT_EQ(message, "Could not open two.hed (or .h), the header of GE Omega two-file data.");
    EXPECT_FALSE(scratch_left());
}
