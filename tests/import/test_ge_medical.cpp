// GE Medical Systems raw files, Philips2 parameter and .sdat files, and DDF .raw and .ddf files
// built in the test's folder and imported through the driver.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <bit>
#include <string>
#include <vector>

#include "medical_fixture.h"

namespace {

using kavo_test::bytes_of;
using kavo_test::services;
using kavo_test::values_of;
using points = std::vector<std::complex<float>>;

// ---- GE Medical Systems -------------------------------------------------------------------------

struct gems_file {
    // The version decides the byte order, the header length and where the samples start, so
    // changing it alone gives a file of another layout.
    float version = 9.0f;
    std::string label = "ge_med_nmr";
    // `point_size` is the bytes of one number, not of a complex pair: 2 or 4 are read, and bytes()
    // writes 16-bit samples only for 2.
    int16_t rows = 2, point_size = 4;
    uint16_t points = 2;
    // Four pairs of first and last receiver, whose counts are added up. {0, 1} means two
    // receivers; {0, 3, 0, 0, 5, 5, 0, 0} means 4 + 1 = 5, as a 0, 0 pair adds none. When all are
    // zero, one receiver is assumed.
    std::vector<int16_t> receivers = {0, 1, 0, 0, 0, 0, 0, 0};
    // `second_sw` stands in when `sw` is 0, and `sw_2` is the sweep width of the second dimension.
    float sw = 5000, second_sw = 0, sw_2 = 12.5f;
    int32_t frequency_x10 = 638600000;  // in Hz, ten times
    std::vector<int32_t> samples;       // from the skipped frame on

    // Versions below 8.5 are big-endian throughout; from 8.5 on most fields are little-endian,
    // with the exceptions that bytes() spells out.
    bool big() const { return version < 8.5f; }
    int64_t block() const { return version < 7.5f ? 39984 : version < 8.5f ? 60464 : 61440; }
    // The limits are tried from the lowest up, so each line covers the versions from the limit
    // above it: 9.0 gives 61464 and 14.5 gives 145908. The order must be kept, since a version
    // below 7.5 is also below all the later limits.
    int64_t samples_at() const {
        return version < 7.5f    ? 39984
               : version < 8.5f  ? 60464
               : version < 9.5f  ? 61464
               : version < 11.5f ? 66072
                                 : 145908;
    }
    // Overwrites sizeof(T) bytes in place, so the type of the argument fixes the width of the
    // field and the header keeps its length. Changing a member's type would spill into the
    // neighbouring field or leave part of it unset.
    template <class T>
    void put(std::string& b, size_t at, T v, bool big_endian) const {
        b.replace(at, sizeof v, bytes_of(v, big_endian));
    }
    std::string bytes() const {
        // Bytes that are not set below stay zero, which also ends the label written without a
        // terminator.
        std::string b(static_cast<size_t>(samples_at()), '\0');
        put(b, 0, version, big());
        b.replace(16, 10, "2026-12-12");
        b.replace(34, label.size(), label);
        put(b, 74, rows, big());
        put(b, 80, points, big());
        put(b, 82, point_size, big());
        // Eight 16-bit values fill bytes 200 to 215, right up to `second_sw` at 216, so the list
        // has no room for more.
        for (size_t i = 0; i < receivers.size(); ++i) put(b, 200 + 2 * i, receivers[i], big());
        put(b, 216, second_sw, big());
        // This sweep width is big-endian in all versions, unlike its neighbours.
        put(b, 280, sw_2, true);
        put(b, 368, sw, big());
        // The frequency turns little-endian only from 10.5 on. A version 9.0 header therefore
        // mixes orders: its rows and points are little-endian, its frequency big-endian.
        put(b, 424, frequency_x10, version < 10.5f);
        if (point_size == 2) {
            std::vector<int16_t> s(samples.begin(), samples.end());
            return b + values_of(s, big());
        }
        return b + values_of(samples, big());
    }
};

class GeMedicalImport : public kavo_test::MedicalImportTest {};

// Two receivers of two rows of two points: a frame before each is passed over.
TEST_F(GeMedicalImport, ReceiversFollowTheirSkippedFrames) {
    // The three versions cover the three byte orders: 9.0 mixed, 7.0 big-endian, and 14.5
    // little-endian but for the second sweep width.
    for (float version : {9.0f, 7.0f, 14.5f}) {
        SCOPED_TRACE(version);
        gems_file f;
        f.version = version;
        // A frame is one row of two points, four numbers. Each receiver has one frame to skip,
        // marked 99 or 98, and then two rows, so 2 * 3 * 4 = 24 numbers; a marker in the output
        // would show a wrong skip.
        f.samples = {99, 99, 99, 99, 1, 2, 3, 4, 5, 6, 7, 8, 98, 98, 98, 98, 9, 10, 11, 12, 13, 14, 15, 16};
        ASSERT_EQ(import_as("x.7", f.bytes()), CODE_GEMS) << message << boxes();
        const cdff_header& h = translated.header;
        EXPECT_EQ(h.points[0], 2);
        EXPECT_EQ(h.points[1], 2);
        EXPECT_EQ(h.points[2], 2);
        EXPECT_FLOAT_EQ(h.sweep_width[0], 5000.0f);
        EXPECT_FLOAT_EQ(h.sweep_width[1], 12.5f);
        // 638600000 is ten times the value in Hz, so 63860000 Hz, or 63.86 MHz.
        EXPECT_FLOAT_EQ(h.frequency[0], 63.86f);
        EXPECT_EQ(output_points(),
                  (points{{1, 2}, {3, 4}, {5, 6}, {7, 8}, {9, 10}, {11, 12}, {13, 14}, {15, 16}}));
        // The label and the date are written at the same places for all versions, but they are
        // taken over for 7.0 and 9.0 and left empty for 14.5.
        EXPECT_STREQ(h.comment, version < 10 ? "ge_med_nmr" : "");
        EXPECT_STREQ(h.date, version < 10 ? "2026-12-12" : "");
    }
}

// In the first case neither sweep width is usable and the frequency is 0, so 2500 Hz and 64 MHz
// are assumed. In the second the fallback width of 3000 is taken, and the raw frequency 1000 over
// ten gives 100, which is kept as MHz instead of being scaled down from Hz.
TEST_F(GeMedicalImport, HeaderFallbacksAndReceiverSums) {
    struct Case {
        std::vector<int16_t> receivers;
        float sw, second_sw;
        int32_t frequency_x10;
        int32_t expected_receivers;
        float expected_sw, expected_mhz;
    } cases[] = {
        {{0, 3, 0, 0, 5, 5, 0, 0}, 0, -1, 0, 5, 2500, 64},
        {{0, 0, 0, 0, 0, 0, 0, 0}, 0, 3000, 1000, 1, 3000, 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected_receivers);
        gems_file f;
        f.receivers = c.receivers;
        f.sw = c.sw, f.second_sw = c.second_sw, f.frequency_x10 = c.frequency_x10;
        f.rows = 1, f.point_size = 2;
        // A frame before the first receiver and between receivers, each as long as a row.
        f.samples.assign(static_cast<size_t>(2 * 2 * 2 * c.expected_receivers), 1);
        ASSERT_EQ(import_as("x.7", f.bytes()), CODE_GEMS) << message << boxes();
        EXPECT_EQ(translated.header.points[2], c.expected_receivers);
        EXPECT_FLOAT_EQ(translated.header.sweep_width[0], c.expected_sw);
        EXPECT_FLOAT_EQ(translated.header.frequency[0], c.expected_mhz);
    }
}

// The default file with one thing changed, and `samples` points after its header.
gems_file changed(void (*change)(gems_file& f), size_t samples = 0) {
    // `change` is a plain function pointer, so the lambdas passed in cannot capture anything.
    // `samples` counts single numbers, two to a complex point; 24 is what the default header's two
    // receivers need.
    gems_file f;
    change(f);
    f.samples.assign(samples, 1);
    return f;
}

TEST_F(GeMedicalImport, Refusals) {
    struct Case {
        const char* what;
        gems_file file;
        const char* says;
    } cases[] = {
        {"version 12", changed([](gems_file& f) { f.version = 12.0f; }), "Unknown data source"},
        {"another label", changed([](gems_file& f) { f.label = "GE_MED_NMX"; }), "Unknown data source"},
        {"a file too short", gems_file{}, "Expected file size is larger than actual file size, aborting"},
        {"version 10", changed([](gems_file& f) { f.version = 10.0f; }, 24),
         "Expected file size is larger than actual file size, aborting"},
        {"3-byte points", changed([](gems_file& f) { f.point_size = 3; }, 24),
         "point size other than 2 or 4"},
        {"no rows", changed([](gems_file& f) { f.rows = 0; }, 24), "no rows"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        services().reset();
        EXPECT_EQ(import_as("x.7", c.file.bytes()), 0);
        // A reason may reach the user as the driver's message or in a box, and either is accepted.
        EXPECT_TRUE(message.find(c.says) != std::string::npos || box_says(c.says)) << message << boxes();
        EXPECT_FALSE(scratch_left());
    }
}

// ---- Philips2 -----------------------------------------------------------------------------------

// A value as the VAX F-floating word of the .sdat file stores it.
uint32_t vax_word(float v) {
    // For the same bits a VAX F-floating number is a quarter of the IEEE one, hence the factor of
    // 4, and its two 16-bit halves are stored in the other order. For 1.0, the bits of 4.0 are
    // 0x40800000 and the result is 0x00004080.
    const uint32_t ieee = std::bit_cast<uint32_t>(v * 4.0f);
    return (ieee << 16) | (ieee >> 16);
}

// The first four lines form the banner by which the file is recognised. `banner_3` may contain
// line breaks of its own, which pushes further text down to later lines.
std::string spar(const std::vector<std::string>& lines,
                 const std::string& banner_3 = "!   GYROSCAN spectro") {
    std::string text = "!-----------\r\n! Philips\r\n" + banner_3 + "\r\n!\r\n";
    for (const auto& line : lines) text += line + "\r\n";
    return text;
}

class Philips2Import : public kavo_test::MedicalImportTest {};

TEST_F(Philips2Import, ParametersAndVaxPairs) {
    // The data file's extension is in capitals while the parameter file's is not, so the import
    // has to find it whatever the case. The file is also made read-only below, so it must be
    // opened for reading alone.
    put("s/x.SDAT", values_of<uint32_t>({vax_word(1.5f), vax_word(-2.0f), vax_word(3.0f), vax_word(4.0f)}));
    ::chmod(path("s/x.SDAT").c_str(), 0444);
    ASSERT_EQ(
        import_as("x.spar", spar({"samples : 2", "rows : 1", "averages : -3",
                                  "synthesizer_frequency : 63895000", "sample_frequency : 2000",
                                  "scan_date : 2001.01.01 12:00:00", "scan_id : " + std::string(200, 'i'),
                                  "patient_name : Doe", "patient_orientation : HFS"})),
        CODE_PHILIPS2)
        << message << boxes();
    const cdff_header& h = translated.header;
    EXPECT_EQ(h.points[0], 2);
    // The negative count of averages, -3, ends up as 0.
    EXPECT_EQ(h.averages, 0);
    EXPECT_FLOAT_EQ(h.frequency[0], 63.895f);  // given in Hz
    EXPECT_FLOAT_EQ(h.sweep_width[0], 2000.0f);
    EXPECT_STREQ(h.date, "2001.01.01 12:00:00");
    // The scan_id of 200 characters is cut to 127.
    EXPECT_EQ(std::string(h.pulse_program), std::string(127, 'i'));
    // The comment has four parts joined by "; ". The two in the middle are not in the file and
    // stay empty, but their separators remain.
    EXPECT_STREQ(h.comment, "Doe; ; ; HFS");
    // Each stored pair (a, b) gives the point (b, a).
    EXPECT_EQ(output_points(), (points{{-2.0f, 1.5f}, {4, 3}}));
}

TEST_F(Philips2Import, BannerAndRefusals) {
    // 64 bytes are eight points of two 4-byte words: enough for samples : 2, and the source of the
    // "8 of the 64" in the last case.
    put("s/x.sdat", std::string(64, '\0'));
    const std::string lines_4_to_7 = "!\r\n!\r\n!\r\n!   caution more";
    struct Case {
        const char* what;
        std::string text;
        int16_t code;
        const char* says;
    } cases[] = {
        {"CAUTION on line 7", spar({"samples : 2"}, "!!! " + std::string("\r\n") + lines_4_to_7),
         CODE_PHILIPS2, ""},
        {"!- only", "!-x\r\n!\r\n! GYROSCAN\r\nsamples : 2\r\n", 0, "Unknown data source"},
        {"rows 0", spar({"samples : 2", "rows : 0"}), 0, "gives no samples or rows"},
        {"samples no number", spar({"samples : many"}), 0, "gives no samples or rows"},
        {"a short .sdat", spar({"samples : 64"}), 0, "holds 8 of the 64 points"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        services().reset();
        EXPECT_EQ(import_as("x.spar", c.text), c.code) << message << boxes();
        if (c.code == 0) {
            EXPECT_TRUE(message.find(c.says) != std::string::npos || box_says(c.says)) << message << boxes();
        }
    }
    // With the data file gone, the box must name the path that was tried. The keyword takes
    // detection out of the matter.
    std::filesystem::remove(path("s/x.sdat"));
    EXPECT_EQ(import_as("x.spar", spar({"samples : 2"}), "PHILIPS2"), 0);
    EXPECT_TRUE(box_says("Can't open file " + path("s/") + "x.sdat\n\nError in Philips2_Data Module"))
        << boxes();
}

// The carrier sits at the water resonance: 4.8 ppm at the synthesizer frequency, moved by the
// file's own offset_frequency; the file names no reference, and a box says what is assumed.
TEST_F(Philips2Import, CarrierAtWaterMovedByTheOffsetFrequency) {
    put("s/x.sdat", values_of<uint32_t>({vax_word(1), vax_word(2)}));
    struct Case {
        const char* line;
        double shift_hz;
    } cases[] = {{"", 0}, {"offset_frequency : -150.5", -150.5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        services().reset();
        ASSERT_EQ(import_as("x.spar", spar({"samples : 1", "synthesizer_frequency : 63895000", c.line})),
                  CODE_PHILIPS2)
            << message << boxes();
        // 4.8 ppm at 63.895 MHz is 306.696 Hz, and an offset_frequency of -150.5 brings it to
        // 156.196 Hz. The tolerance allows for the header's single precision.
        EXPECT_NEAR(translated.header.offset[0], 4.8 * 63.895 + c.shift_hz, 1e-3);
        EXPECT_TRUE(box_says("the carrier is taken at the water resonance, 4.8 ppm")) << boxes();
    }
}

// A .sdat opened on its own, detected or named, is read with the .spar of its name beside it.
TEST_F(Philips2Import, DataFileOpenedOnItsOwnLeadsToItsParameterFile) {
    put("s/x.SDAT", values_of<uint32_t>({vax_word(1.5f), vax_word(-2.0f), vax_word(3.0f), vax_word(4.0f)}));
    put("s/x.SPAR", spar({"samples : 2", "scan_id : sv_press"}));
    for (const char* keyword : {"", "PHILIPS2"}) {
        SCOPED_TRACE(keyword);
        ASSERT_EQ(import("s/x.SDAT", keyword), CODE_PHILIPS2) << message << boxes();
        EXPECT_STREQ(translated.header.pulse_program, "sv_press");
        EXPECT_EQ(output_points(), (points{{-2.0f, 1.5f}, {4, 3}}));
    }
    // Without the parameter file the two ways of opening differ: detection no longer recognises
    // the data file, while the keyword leads to a refusal that names the missing x.spar.
    std::filesystem::remove(path("s/x.SPAR"));
    services().reset();
    EXPECT_EQ(import("s/x.SDAT"), 0);
    EXPECT_NE(message.find("Unknown data source"), std::string::npos) << message;
    EXPECT_EQ(import("s/x.SDAT", "PHILIPS2"), 0);
    EXPECT_TRUE(message.find("has no parameter file x.spar beside it") != std::string::npos ||
                box_says("has no parameter file x.spar beside it"))
        << message << boxes();
    EXPECT_FALSE(scratch_left());
}

// ---- DDF raw ------------------------------------------------------------------------------------

std::string descriptor(const std::vector<std::string>& lines,
                       const std::string& first_lines = "version 3\r\nDATA DESCRIPTOR FILE\r\n") {
    // By default the title stands on the second line; the refusal cases pass other opening lines
    // to move it or change its case.
    std::string text = first_lines;
    for (const auto& line : lines) text += line + "\r\n";
    return text;
}

class DdfRawImport : public kavo_test::MedicalImportTest {};

TEST_F(DdfRawImport, DescriptorGivesTheDimensions) {
    // The number that gives the sweep width is the fourth value after npts for DIM 1 and the fifth
    // for DIM 2. For DIM 1, 250 gives 500000 / 250 = 2000 Hz. DIM 5 is there to be passed over:
    // its nine points do not enter the size, which stays 4 * 2.
    put("s/x.ddf",
        descriptor({"root name: brain scan", "comment: test", "date/time: 2026-12-12 10:11",
                    "experimenter: Doe", "spectrometer frequency (MHz): 63.86", "DIM: 1", "npts: 4 a b 250",
                    "DIM: 2", "npts: 2 a b c 1000", "DIM: 5", "npts: 9 a b 1"}));
    std::vector<int16_t> samples;
    // Sixteen 16-bit numbers are eight complex points, exactly the 4 by 2 of the descriptor.
    for (int16_t i = 1; i <= 16; ++i) samples.push_back(i);
    ASSERT_EQ(import_as("x.RAW", values_of(samples)), CODE_DDF_RAW) << message << boxes();
    const cdff_header& h = translated.header;
    EXPECT_EQ(h.points[0], 4);
    EXPECT_EQ(h.points[1], 2);
    EXPECT_FLOAT_EQ(h.sweep_width[0], 2000.0f);
    EXPECT_FLOAT_EQ(h.sweep_width[1], 1000.0f);
    for (float mhz : h.frequency) EXPECT_FLOAT_EQ(mhz, 63.86f);
    EXPECT_STREQ(h.comment, "brain scan -- test");
    EXPECT_STREQ(h.date, "2026-12-12 10:11");
    EXPECT_STREQ(h.user, "Doe");
    EXPECT_STREQ(h.process_type, "4D_GENERIC");
    EXPECT_EQ(output_points(),
              (points{{1, 2}, {3, 4}, {5, 6}, {7, 8}, {9, 10}, {11, 12}, {13, 14}, {15, 16}}));
}

// The title has to be in capitals and not on the first line, or the file is not recognised. A good
// descriptor is still refused when the format is named by keyword, because this one is reached
// through detection.
TEST_F(DdfRawImport, Refusals) {
    const std::string samples = values_of<int16_t>({1, 2});
    struct Case {
        const char* what;
        std::string ddf;
        const char* keyword;
        const char* says;
    } cases[] = {
        {"on line 1", descriptor({"npts: 1"}, "DATA DESCRIPTOR FILE\r\nversion 3\r\n"), "",
         "Unknown data source"},
        {"in lower case", descriptor({"npts: 1"}, "version 3\r\ndata descriptor file\r\n"), "",
         "Unknown data source"},
        {"named by keyword", descriptor({"DIM: 1", "npts: 1"}), "DDF_RAW", "found by detection"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        services().reset();
        put("s/x.ddf", c.ddf);
        EXPECT_EQ(import_as("x.raw", samples, c.keyword), 0);
        EXPECT_TRUE(message.find(c.says) != std::string::npos || box_says(c.says)) << message << boxes();
    }
}

TEST_F(GeMedicalImport, TruncatedFilesFailOrImportCleanly) {
    gems_file gems;
    gems.samples.assign(24, 3);
    // The companion files stay whole while the file that is opened gets cut, so a failure can be
    // traced to the cut file.
    put("s/x.sdat", values_of<uint32_t>({vax_word(1), vax_word(2)}));
    put("s/x.ddf", descriptor({"DIM: 1", "npts: 8 a b 250"}));
    struct Case {
        const char* name;
        std::string bytes;
        // The first length to cut to. For the GE file it lies 464 bytes before the end of the
        // 61464-byte header, so the cuts fall in the header's tail as well as in the samples.
        size_t from;
    } cases[] = {
        {"x.7", gems.bytes(), 61000},
        {"x.spar", spar({"samples : 2", "rows : 1", "scan_id : a"}), 0},
        {"x.raw", values_of(std::vector<int16_t>(16, 7)), 0},
    };
    for (const auto& c : cases) {
        // The step grows with the distance from the start: the cuts fall at 0, 1, 2, 3, 5, 7, 10,
        // 14 bytes past `from` and so on, close together at first and sparse later.
        for (size_t length = c.from; length < c.bytes.size(); length += 1 + (length - c.from) / 3) {
            SCOPED_TRACE(std::string(c.name) + " cut at " + std::to_string(length));
            put("s/" + std::string(c.name), c.bytes.substr(0, length));
            expect_clean_outcome("s/" + std::string(c.name));
        }
    }
}

TEST_F(GeMedicalImport, CutFilesKeepWhatTheyHoldOrAreRefused) {
    gems_file gems;
    gems.points = 64;
    // The header calls for 2 receivers * 3 frames * 64 points * 2 numbers = 768 numbers, so the
    // whole file holds more than it needs.
    gems.samples.assign(4096, 3);
    put("s/x.spar", spar({"samples : 256", "rows : 1", "scan_id : a"}));
    put("s/y.ddf", descriptor({"DIM: 1", "npts: 256 a b 250"}));
    struct Case {
        const char* name;
        std::string bytes;
        // The bytes before the samples; it is 0 for the .sdat and .raw files, whose dimensions
        // come from a file beside them.
        size_t header;
        // The file to open when it is not the one being cut: the .sdat is shortened, but the
        // import goes through its .spar.
        std::string input;
    } cases[] = {
        {"x.7", gems.bytes(), static_cast<size_t>(gems.samples_at()), ""},
        {"x.sdat", values_of(std::vector<uint32_t>(512, vax_word(1))), 0, "s/x.spar"},
        {"y.raw", values_of(std::vector<int16_t>(512, 7)), 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        expect_honest_cuts("s/" + std::string(c.name), c.bytes, c.header, "", c.input);
    }
}

}  // namespace
