// Siemens spectroscopy, Siemens RDA and GE MEDI files built in the test's folder, and the shared
// instrument files, imported through the driver.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <string>
#include <vector>

#include "import/siemens.h"
#include "medical_fixture.h"

namespace {

using kavo_test::bytes_of;
using kavo_test::tag_entry;
using kavo_test::values_of;
using points = std::vector<std::complex<float>>;

// A tag file with a protocol text, the searched region padded to `region` bytes, then the 8192
// bytes of 1024 float pairs (the given ones first, zeros after).
struct tag_file {
    std::string maker = "SIEMENS";
    std::vector<std::string> protocol;
    int64_t region = 0;
    std::vector<float> samples;

    std::string header() const {
        std::string r = std::string(16, 'x') + tag_entry(0x0008, 0x0022, "20160429\b") +
                        std::string(1, '\0') + tag_entry(0x0008, 0x0070, maker) + std::string(1, '\0') +
                        "### ASCCONV BEGIN ###\n";
        for (const auto& line : protocol) r += line + "\n";
        if (static_cast<int64_t>(r.size()) < region) r.resize(static_cast<size_t>(region), ' ');
        return r;
    }
    std::string bytes() const {
        std::vector<float> s = samples;
        s.resize(2048, 0.0f);
        return header() + values_of(s);
    }
};

class SiemensImport : public kavo_test::MedicalImportTest {};

TEST_F(SiemensImport, ProtocolKeysFillTheHeader) {
    tag_file f;
    f.protocol = {"tProtocolName\t = \t\"\"svs se\"\"",
                  "lAverages\t = \t64",
                  "alTE[0] = 30000",
                  "sTXSPEC.lFrequency = 1000000",
                  "sTXSPEC.asNucleusInfo[0].lFrequency\t = \t63600000",
                  "sRXSPEC.alDwellTime[0] = 250000"};
    f.samples = {1, 2, 3, 4};
    ASSERT_EQ(import_as("x.ima", f.bytes()), CODE_SIEMENS) << message << boxes();
    const cdff_header& h = translated.header;
    EXPECT_STREQ(h.pulse_program, "svs");  // the quoted name up to its blank
    EXPECT_EQ(h.averages, 64);
    EXPECT_FLOAT_EQ(h.delay, 30.0f);
    EXPECT_FLOAT_EQ(h.frequency[0], 63.6f);  // the nucleus key replaces the first
    EXPECT_FLOAT_EQ(h.sweep_width[0], 2000.0f);
    EXPECT_STREQ(h.date, "20160429");
    EXPECT_EQ(std::string(h.comment), ("Siemens import of " + path("s/x.ima")).substr(0, 127));
    EXPECT_EQ(h.points[0], 1024);
    EXPECT_EQ(h.domain[0], 0);
    const points p = output_points();
    ASSERT_EQ(p.size(), 1024u);
    EXPECT_EQ(points(p.begin(), p.begin() + 3), (points{{-2, 1}, {-4, 3}, {0, 0}}));
}

// The manufacturer's first seven letters in any case, a region before the samples that is there
// and not longer than 1 MiB.
TEST_F(SiemensImport, ManufacturerAndRegionSizeDecideTheFile) {
    struct Case {
        const char* maker;
        int64_t size;  // of the whole file; 0: as built with a small region
        bool accepted;
    } cases[] = {
        {"siemens", 0, true},
        {"SIEMENS xyz", 0, true},
        {"SIEMEN", 0, false},
        {"SIEMENS", 8192, false},  // no region
        {"SIEMENS", 8193, false},  // a region of one byte
        {"SIEMENS", SIEMENS_REGION_LIMIT + 8192, true},
        {"SIEMENS", SIEMENS_REGION_LIMIT + 8193, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.maker) + " " + std::to_string(c.size));
        tag_file f;
        f.maker = c.maker;
        std::string bytes = f.bytes();
        if (c.size) bytes = bytes.substr(0, 64) + std::string(static_cast<size_t>(c.size) - 64, '\0');
        const int16_t code = import_as("x.ima", bytes);
        EXPECT_EQ(code, c.accepted ? CODE_SIEMENS : 0) << message;
        if (!c.accepted) {
            EXPECT_NE(message.find("Unknown data source"), std::string::npos) << message;
        }
    }
    // Named by its keyword, a file that is none is refused with its reason.
    tag_file f;
    f.maker = "PHILIPS";
    EXPECT_EQ(import_as("x.ima", f.bytes(), "SIEMENS"), 0);
    EXPECT_TRUE(box_says("is not a Siemens file")) << boxes();
}

// Values that would give no sweep width, and values far longer than any field, leave the header
// sound.
TEST_F(SiemensImport, DamagedValuesKeepTheFixedValues) {
    tag_file f;
    f.protocol = {"tProtocolName = " + std::string(10000, 'n'), "sRXSPEC.alDwellTime[0] = 0",
                  "sTXSPEC.lFrequency = nan"};
    ASSERT_EQ(import_as("x.ima", f.bytes()), CODE_SIEMENS) << message << boxes();
    const cdff_header& h = translated.header;
    EXPECT_EQ(std::string(h.pulse_program), std::string(127, 'n'));
    EXPECT_FLOAT_EQ(h.sweep_width[0], 1.0f);
    EXPECT_FLOAT_EQ(h.frequency[0], 1.0f);  // no frequency: 1 MHz, and the output stage says so
    EXPECT_TRUE(box_says("no usable spectrometer frequency (it reads nan MHz)")) << boxes();
    EXPECT_FLOAT_EQ(h.delay, -1.0f);  // no alTE[0]: the reset value
}

TEST_F(SiemensImport, InstrumentFileGivesItsProtocolValues) {
    KAVO_REQUIRE_TESTDATA();
    const auto file = kavo_test::testdata_dir() / "mrs" / "siemens-SVS_30.IMA";
    ASSERT_EQ(import("", "", file.string()), CODE_SIEMENS) << message << boxes();
    const cdff_header& h = translated.header;
    EXPECT_NEAR(h.sweep_width[0], 1199.9, 0.05);  // dwell 416700 ns
    EXPECT_NEAR(h.frequency[0], 123.234655, 1e-5);
    EXPECT_EQ(h.averages, 64);
    EXPECT_FLOAT_EQ(h.delay, 30.0f);
    EXPECT_STREQ(h.pulse_program, "svs_se_30_LSTG");
    EXPECT_STREQ(h.date, "20160429");
    // The last 8192 bytes, read here on their own: (first, second) stored gives (-second, first).
    const std::string bytes = kavo_test::read_file_bytes(file.string());
    ASSERT_EQ(bytes.size(), 113408u);
    std::vector<float> stored(2048);
    std::memcpy(stored.data(), bytes.data() + bytes.size() - 8192, 8192);
    const points p = output_points();
    ASSERT_EQ(p.size(), 1024u);
    for (size_t i : {size_t{0}, size_t{1}, size_t{511}, size_t{1023}}) {
        SCOPED_TRACE(i);
        EXPECT_EQ(p[i], std::complex<float>(-stored[2 * i + 1], stored[2 * i]));
    }
}

// The .IMA and the .rda of one acquisition put water at the same place: the carrier at 4.8 ppm of
// the frequency both give (123.234655 MHz in the .rda's text header). The .IMA, which names no
// reference, says that it assumes one.
TEST_F(SiemensImport, ImaTakesTheCarrierAtWaterAsItsRdaDoes) {
    KAVO_REQUIRE_TESTDATA();
    const auto folder = kavo_test::testdata_dir() / "mrs";
    ASSERT_EQ(import("", "", (folder / "siemens-SVS_30.rda").string()), CODE_SIEMENS_RDA) << message;
    const float rda_offset = translated.header.offset[0];
    EXPECT_NEAR(rda_offset, 4.8 * 123.234655, 1e-3);
    ASSERT_EQ(import("", "", (folder / "siemens-SVS_30.IMA").string()), CODE_SIEMENS) << message;
    EXPECT_NEAR(translated.header.offset[0], rda_offset, 1e-3);
    EXPECT_TRUE(box_says("the carrier is taken at the water resonance, 4.8 ppm")) << boxes();
}

// ---- RDA ----------------------------------------------------------------------------------------

std::string rda(const std::vector<std::string>& lines, const std::string& samples, bool end_line = true,
                const std::string& first_line = ">>> Begin of header <<<") {
    std::string text = first_line + "\r\n";
    for (const auto& line : lines) text += line + "\r\n";
    if (end_line) text += ">>> End of header <<<\r\n";
    return text + samples;
}

TEST_F(SiemensImport, RdaHeaderAndSamplesRightAfterTheEndLine) {
    const std::string nucleus41(41, 'N');
    // The samples begin with eight NUL bytes and then an LF byte: nothing of them is a line end.
    const double after_zero = std::bit_cast<double>(uint64_t{0x400000000000000A});
    const std::string samples = values_of<double>({0.0, after_zero, 3, 4, 5, 6});
    ASSERT_EQ(import_as("x.RDA", rda({"PatientName: Doe", "StudyDescription:", "InstitutionName: Clinic",
                                      "StudyDate: 20160429", "DwellTime: 500", "MRFrequency: 123.2",
                                      "NumberOfAverages: 64.700000", "Nucleus: " + nucleus41, "VectorSize: 3",
                                      "AcquisitionNumber: 1"},
                                     samples)),
              CODE_SIEMENS_RDA)
        << message << boxes();
    const cdff_header& h = translated.header;
    EXPECT_FLOAT_EQ(h.sweep_width[0], 2000.0f);
    EXPECT_FLOAT_EQ(h.frequency[0], 123.2f);
    EXPECT_NEAR(h.offset[0], 591.36, 1e-3);
    EXPECT_EQ(h.averages, 64);
    EXPECT_EQ(std::string(h.nucleus[0]), nucleus41.substr(0, 39));
    EXPECT_STREQ(h.comment, "Doe");
    EXPECT_STREQ(h.pulse_program, "No Experiment listed in imported data header");
    EXPECT_STREQ(h.user, "Clinic");
    EXPECT_STREQ(h.date, "20160429");
    EXPECT_EQ(output_points(), (points{{0, 2}, {3, 4}, {5, 6}}));
}

TEST_F(SiemensImport, RdaRefusals) {
    const std::string samples = values_of<double>({1, 2});
    struct Case {
        const char* name;
        std::string bytes;
        const char* says;
    } cases[] = {
        {"x.rda", rda({"VectorSize: 1"}, samples, false), "ends before the line"},
        {"x.rda", rda({"VectorSize: 1"}, samples, true, ">>> Begin of header <<< "), "Unknown data source"},
        {"x.dat", rda({"VectorSize: 1"}, samples), "Unknown data source"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.says);
        EXPECT_EQ(import_as(c.name, c.bytes), 0);
        EXPECT_TRUE(message.find(c.says) != std::string::npos || box_says(c.says)) << message << boxes();
    }
}

TEST_F(SiemensImport, InstrumentRdaFileGivesItsHeaderValues) {
    KAVO_REQUIRE_TESTDATA();
    const auto file = kavo_test::testdata_dir() / "mrs" / "siemens-SVS_30.rda";
    ASSERT_EQ(import("", "", file.string()), CODE_SIEMENS_RDA) << message << boxes();
    const cdff_header& h = translated.header;
    EXPECT_EQ(h.points[0], 1024);
    EXPECT_EQ(h.points[1], 1);
    EXPECT_NEAR(h.sweep_width[0], 1000000.0 / 833, 1e-3);
    EXPECT_NEAR(h.frequency[0], 123.234655, 1e-5);
    EXPECT_NEAR(h.offset[0], 4.8 * 123.234655, 1e-3);
    EXPECT_EQ(h.averages, 64);
    EXPECT_STREQ(h.nucleus[0], "1H");
    // The samples start at byte 1987, right after the header's last line.
    const std::string bytes = kavo_test::read_file_bytes(file.string());
    ASSERT_EQ(bytes.size(), 1987u + 16384u);
    std::vector<double> stored(2048);
    std::memcpy(stored.data(), bytes.data() + 1987, 16384);
    const points p = output_points();
    ASSERT_EQ(p.size(), 1024u);
    for (size_t i : {size_t{0}, size_t{1}, size_t{1023}}) {
        SCOPED_TRACE(i);
        EXPECT_EQ(p[i], std::complex<float>(static_cast<float>(stored[2 * i]),
                                            static_cast<float>(stored[2 * i + 1])));
    }
}

// ---- GE MEDI ------------------------------------------------------------------------------------

// The samples of a GE MEDI file are the row of 1024 points that ends it, as in the Siemens file;
// its tag entries and protocol text are no samples.
TEST_F(SiemensImport, GeMediSamplesAreTheBlockThatEndsTheFile) {
    tag_file f;
    f.maker = "ge medi scanner";
    f.protocol = {"sTXSPEC.lFrequency = 12000000", "sTXSPEC.asNucleusInfo[0].lFrequency = 63600000",
                  "sRXSPEC.alDwellTime[0] = 250000"};
    f.region = 20004 - 8192;
    f.samples = {1, 2, 3, 4};
    std::string bytes = f.bytes();
    bytes.replace(bytes.size() - 8, 8, values_of<float>({7, 8}));
    ASSERT_EQ(bytes.size(), 20004u);
    ASSERT_EQ(import_as("x.dat", bytes), CODE_GEMEDI) << message << boxes();
    const cdff_header& h = translated.header;
    EXPECT_FLOAT_EQ(h.frequency[0], 12.0f);
    EXPECT_FLOAT_EQ(h.sweep_width[0], 2000.0f);
    EXPECT_EQ(std::string(h.comment), ("GE MEDI import of " + path("s/x.dat")).substr(0, 127));
    EXPECT_EQ(h.points[0], 1024);
    const points p = output_points();
    ASSERT_EQ(p.size(), 1024u);
    // Each pair (a, b) gives (b, a), neither negated.
    EXPECT_EQ(points(p.begin(), p.begin() + 3), (points{{2, 1}, {4, 3}, {0, 0}}));
    EXPECT_EQ(p.back(), std::complex<float>(8, 7));
    // A region of 50001 bytes is no GE MEDI file.
    f.region = 50001;
    EXPECT_EQ(import_as("x.dat", f.bytes()), 0);
    EXPECT_NE(message.find("Unknown data source"), std::string::npos) << message;
}

// Every file cut short fails with a message or imports the points it holds; none leaves scratch
// files behind.
TEST_F(SiemensImport, TruncatedFilesFailOrImportCleanly) {
    tag_file siemens;
    siemens.protocol = {"sRXSPEC.alDwellTime[0] = 250000"};
    siemens.samples = {1, 2};
    tag_file ge_medi = siemens;
    ge_medi.maker = "GE MEDI";
    const std::string rda_file =
        rda({"VectorSize: 300", "AcquisitionNumber: 2"}, values_of(std::vector<double>(1200, 1.5)));
    struct Case {
        const char* name;
        std::string bytes;
    } cases[] = {{"x.ima", siemens.bytes()}, {"x.dat", ge_medi.bytes()}, {"x.rda", rda_file}};
    for (const auto& c : cases) {
        for (size_t length = 0; length < c.bytes.size(); length += 1 + length / 3) {
            SCOPED_TRACE(std::string(c.name) + " cut at " + std::to_string(length));
            put("s/" + std::string(c.name), c.bytes.substr(0, length));
            expect_clean_outcome("s/" + std::string(c.name));
        }
    }
}

TEST_F(SiemensImport, CutFilesKeepWhatTheyHoldOrAreRefused) {
    tag_file siemens;
    siemens.protocol = {"sRXSPEC.alDwellTime[0] = 250000"};
    siemens.samples.assign(2048, 1.5f);
    tag_file ge_medi = siemens;
    ge_medi.maker = "GE MEDI";
    const std::string rda_file =
        rda({"VectorSize: 300", "AcquisitionNumber: 2"}, values_of(std::vector<double>(1200, 1.5)));
    struct Case {
        const char* name;
        std::string bytes;
        size_t header;
        bool sized_by_file;
    } cases[] = {{"x.ima", siemens.bytes(), siemens.header().size(), false},
                 {"x.dat", ge_medi.bytes(), ge_medi.header().size(), true},
                 {"x.rda", rda_file, rda_file.size() - 1200 * 8, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        expect_honest_cuts("s/" + std::string(c.name), c.bytes, c.header, "", "", c.sized_by_file);
    }
}

}  // namespace
