// JEOL Delta files built in the test's folder: the 1360-byte header, a parameter section and 64-bit
// samples laid out in sections and submatrices, imported through the driver.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "data/units.h"
#include "import/jeol_delta.h"
#include "import/jeol_delta_fields.h"
#include "support/delta_file_builder.h"
#include "test_bruker_fixture.h"

namespace fs = std::filesystem;
using kavo_test::services;
using points = std::vector<std::complex<float>>;
using kavo_test::delta_file;
using kavo_test::int_param;
using kavo_test::real_param;
using kavo_test::text_param;

namespace {

// A value that names its section and position: section x 1e6 + z x 1e5 + y x 1000 + x.
double marked(int section, int x, int y, int z = 0) {
    // Each value is a whole number well below 2^24, so it passes from the file's doubles to the
    // import's floats unchanged and the tests can compare exactly. For example, section 2, x 5, y
    // 3 gives 2003005.
    return section * 1e6 + z * 1e5 + y * 1000.0 + x;
}

// The sections of a two-dimensional file of p1 x p2 points as submatrices of `edge`.
std::vector<double> submatrices(int sections, int p1, int p2, int edge) {
    // Values follow the file's order: whole sections one after another, in each the submatrices
    // from left to right and then down, and in each submatrix its rows. With p1 = 64 and edge 32,
    // value 32 is x 0 of row 1, and value 1024 (32 x 32) starts the second submatrix at x 32, y 0.
    // The divisions drop a remainder, so p1 and p2 have to be multiples of `edge` for the list to
    // match the sizes in the header.
    std::vector<double> v;
    for (int s = 0; s < sections; ++s)
        for (int by = 0; by < p2 / edge; ++by)
            for (int bx = 0; bx < p1 / edge; ++bx)
                for (int y = 0; y < edge; ++y)
                    for (int x = 0; x < edge; ++x) v.push_back(marked(s, bx * edge + x, by * edge + y));
    return v;
}

// The sections of a three-dimensional file as cubes of 8.
std::vector<double> cubes(int sections, int p1, int p2, int p3) {
    // The nesting of submatrices() with a third dimension: x runs fastest within a cube, and the
    // cubes advance along dimension 1, then 2, then 3. A section of 16 x 8 x 16 points holds 2 x 1
    // x 2 cubes of 512 values, so value 512 is x 8 of plane 0 and value 1024 is x 0 of plane 8.
    // The sizes have to be multiples of 8.
    std::vector<double> v;
    for (int s = 0; s < sections; ++s)
        for (int q = 0; q < p3 / 8; ++q)
            for (int r = 0; r < p2 / 8; ++r)
                for (int c = 0; c < p1 / 8; ++c)
                    for (int z = 0; z < 8; ++z)
                        for (int y = 0; y < 8; ++y)
                            for (int x = 0; x < 8; ++x)
                                v.push_back(marked(s, 8 * c + x, 8 * r + y, 8 * q + z));
    return v;
}

// Builds a file whose header agrees with its values; tests that need a mismatch change a size or
// cut the values afterwards.
delta_file two_d(int p1, int p2, int format = 2, int sections = 4) {
    delta_file f;
    f.format = format;
    // The number of sections follows from the axis types. The first axis keeps the builder's
    // complex type, which gives two sections; type 3 on the second axis doubles them to four, and
    // type 1, a real axis, leaves them at two.
    f.axis_types[1] = sections == 4 ? 3 : 1;
    f.sizes[0] = p1;
    f.sizes[1] = p2;
    f.nuclei[1] = "Carbon13";
    // Format 12 stores submatrices of 4 points a side, the other two-dimensional format used here
    // 32, so the values have to be cut to match `format`.
    f.values = submatrices(sections, p1, p2, format == 12 ? 4 : 32);
    return f;
}

// Fixture that turns a delta_file into bytes on disk and sends it through the same driver entry as
// the Bruker tests. The results are then read from `translated`, output_points() and the recorded
// message boxes.
class JeolDeltaImport : public kavo_test::BrukerImportTest {
   protected:
    // The reset follows the base set-up, so that the box texts a test compares come from its own
    // imports.
    void SetUp() override {
        BrukerImportTest::SetUp();
        services().reset();
    }
    // Each call overwrites set.jdf, so a test may import several variants in turn. It does not
    // reset the recorded boxes: a loop that compares them has to call services().reset() before
    // each import. The result is the format's code, or 0 for a refused file.
    int16_t import_file(const delta_file& f, const char* keyword = "") {
        put("set.jdf", f.bytes());
        return import("set.jdf", keyword);
    }
};

}  // namespace

// Compares a measured one-dimensional FID with known header values, and its samples with doubles
// taken straight from the file's bytes.
TEST_F(JeolDeltaImport, RealFluorineFidKeepsItsHeaderAndSamples) {
    KAVO_REQUIRE_TESTDATA();
    const fs::path file = kavo_test::testdata_dir() / "jeol/fluorine.jdf";
    if (!fs::exists(file)) GTEST_SKIP() << "not in the shared test data: " << file;
    ASSERT_EQ(import("", "", file.string()), CODE_JEOL_DELTA) << message;
    const cdff_header& h = translated.header;
    EXPECT_STREQ(h.spectrometer, "JEOL Delta");
    EXPECT_EQ((std::vector<int32_t>(h.points, h.points + 4)), (std::vector<int32_t>{32768, 1, 1, 1}));
    EXPECT_EQ(h.domain[0], 0);
    EXPECT_STREQ(h.nucleus[0], "Fluorine19");
    // The offset in Hz is the sweep width times the offset factor, here about -47036.35 Hz. The
    // record's frequency is the base frequency moved by that offset in MHz: 470.36351 - 0.04704
    // gives about 470.31647.
    const double offset = 120192.30769230769 * -0.3913424389657589;
    EXPECT_FLOAT_EQ(h.offset[0], float(offset));
    EXPECT_FLOAT_EQ(h.frequency[0], float(470.3635083723063 + offset / 1e6));
    EXPECT_FLOAT_EQ(h.sweep_width[0], 120192.30769230769f);
    EXPECT_STREQ(h.comment, "MSC007_001 05.05.23 15:00  ()");
    EXPECT_STREQ(h.user, "delta");
    EXPECT_EQ(h.averages, 16);
    EXPECT_EQ(h.decimation, 17);
    EXPECT_EQ(h.dsp_firmware, 16);
    // The angle is the pulse length as a share of the 90 degree pulse: 3.215 is half of 6.43,
    // which gives 45 degrees.
    EXPECT_FLOAT_EQ(h.pulse_angle, 3.215f * 90.0f / 6.43f);
    // Little-endian samples (endian flag 1): the real parts, then the imaginary parts.
    const std::string bytes = kavo_test::read_file_bytes(file.string());
    // Reads sample `i` as a double from byte 16384 on, where this file's samples begin. The copy
    // through memcpy avoids reading a double at an address that may not be aligned for it. The
    // bytes are not swapped, which suits a little-endian host.
    auto value = [&bytes](size_t i) {
        double v;
        std::memcpy(&v, bytes.data() + 16384 + 8 * i, 8);
        return float(v);
    };
    const points out = output_points();
    ASSERT_EQ(out.size(), 32768u);
    // Checks both ends and two points between. The imaginary section starts 32768 values after the
    // real one, so the last point pairs values 32767 and 65535.
    for (size_t i : {size_t{0}, size_t{1}, size_t{100}, size_t{32767}})
        EXPECT_EQ(out[i], std::complex<float>(value(i), value(32768 + i))) << i;
    EXPECT_EQ(services().box_texts(), std::vector<std::string>{});
    EXPECT_FALSE(scratch_left());
}

// Runs measured files of several nuclei through the import and checks shape, domain, nucleus and
// frequency, not single samples. A file missing from the test data skips the test at that point,
// so the cases after it are not run.
TEST_F(JeolDeltaImport, RealFilesImportWithTheirShapes) {
    KAVO_REQUIRE_TESTDATA();
    struct Case {
        const char* file;
        int32_t points;
        int16_t domain;
        const char* nucleus;
        float base_frequency;
    } cases[] = {
        {"Rutin_3080ug200uL_DMSOd6_qHNMR_400MHz_Jeol.jdf", 32768, 0, "Proton", 399.78219837825f},
        {"Rutin_3080ug200uL_DMSOd6_13CNMR_400MHz_Jeol.jdf", 32768, 0, "Carbon13", 100.525303325165f},
        {"phosphorus.jdf", 32768, 0, "Phosphorus31", 202.357765762718f},
        // A processed real spectrum: its imaginary parts are zero; the 3 + 3 padding points
        // outside its data offsets are dropped.
        {"PM032220_3000U200U_Bin_180218_qH-1-4.jdf", 104858, 1, "Proton", 399.78219837825f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const fs::path file = kavo_test::testdata_dir() / "jeol" / c.file;
        if (!fs::exists(file)) GTEST_SKIP() << "not in the shared test data: " << file;
        ASSERT_EQ(import("", "", file.string()), CODE_JEOL_DELTA) << message;
        const cdff_header& h = translated.header;
        EXPECT_EQ(h.points[0], c.points);
        EXPECT_EQ(h.domain[0], c.domain);
        EXPECT_STREQ(h.nucleus[0], c.nucleus);
        // The offset moves the frequency by a few parts in 10^4.
        EXPECT_NEAR(h.frequency[0], c.base_frequency, c.base_frequency * 3e-4);
        const points out = output_points();
        ASSERT_EQ(out.size(), size_t(c.points));
        if (c.domain == 1) {
            EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](auto p) { return p.imag() == 0; }));
        }
        EXPECT_EQ(services().box_texts(), std::vector<std::string>{});
    }
}

// A processed spectrum keeps the points between its data offsets, on the axis its header gives
// for them, where the offset factor says nothing.
TEST_F(JeolDeltaImport, ProcessedSpectrumTakesItsAxisAndDataRangeFromTheHeader) {
    // Eight real points of which the data offsets keep 2 to 5, both included, so the four zeros
    // around them are padding and have to disappear. The zero offset factor is what makes the
    // import turn to axis_start and axis_stop.
    delta_file f;
    f.units[0] = 26, f.unit_prefix = 1;  // ppm
    f.axis_types[0] = 1;
    f.sizes[0] = 8;
    f.factor[0] = 0;
    f.data_first = 2, f.data_last = 5;
    f.axis_start = 12.5, f.axis_stop = -2.5;
    // The clip flag would cut this sweep to 6400 Hz. The 8000 Hz expected below is 20 ppm at 400
    // MHz, so it shows that the width comes from the axis and is not clipped.
    f.params = {real_param("X_SWEEP", 8000.0), text_param("fft_clipped", "TRUE")};
    f.values = {0, 0, 1, 2, 3, 4, 0, 0};
    ASSERT_EQ(import_file(f), CODE_JEOL_DELTA) << message;
    const cdff_header& h = translated.header;
    EXPECT_EQ(h.points[0], 4);
    EXPECT_EQ(output_points(), (points{{1, 0}, {2, 0}, {3, 0}, {4, 0}}));
    // 4 points from 12.5 down to -2.5 ppm lie 5 ppm apart: SW/N = 5 ppm, point 0 at 12.5 ppm.
    EXPECT_FLOAT_EQ(h.sweep_width[0], 20.0f * 400.0f);
    // The offset belongs to point N/2: point 2 lies two steps of 5 ppm below 12.5, at 2.5 ppm,
    // which is 1000 Hz at 400 MHz.
    EXPECT_FLOAT_EQ(h.offset[0], 2.5f * 400.0f);
    // The base frequency is that of 0 ppm: the point ends read the header's values.
    EXPECT_NEAR(reference_frequency(h, 0), 400.0, 4e-5);  // a float near 400 MHz
    EXPECT_NEAR(point_to_ppm_d(h, 0, 0), 12.5, 1e-6);
    EXPECT_NEAR(point_to_ppm_d(h, 0, 3), -2.5, 1e-6);
    // With an offset factor the axis comes from the sweep width as before, and a file whose data
    // offsets name no narrower range keeps every point.
    f.factor[0] = 0.25;
    // Equal first and last offsets of 0 count as no range, not as a range of one point.
    f.data_first = f.data_last = 0;
    ASSERT_EQ(import_file(f), CODE_JEOL_DELTA) << message;
    EXPECT_EQ(translated.header.points[0], 8);
    // The factor applies to the full sweep, 0.25 x 8000 = 2000 Hz; the clip to 80 % then gives the
    // 6400 Hz of the next check.
    EXPECT_FLOAT_EQ(translated.header.offset[0], 2000.0f);
    EXPECT_FLOAT_EQ(translated.header.sweep_width[0], 6400.0f);

    // The checks on built files stand before this line, so they run even where the shared test
    // data is absent.
    KAVO_REQUIRE_TESTDATA();
    const fs::path file = kavo_test::testdata_dir() / "jeol/PM032220_3000U200U_Bin_180218_qH-1-4.jdf";
    if (!fs::exists(file)) GTEST_SKIP() << "not in the shared test data: " << file;
    ASSERT_EQ(import("", "", file.string()), CODE_JEOL_DELTA) << message;
    // `h` is a reference to translated.header, so it now shows the record of the file just
    // imported, not that of the built one.
    EXPECT_EQ(h.points[0], 104858);
    // The valid points' data_axis_start and data_axis_stop, within a fiftieth of a point.
    const double step = (12.4981161 + 2.4979731) / (104858 - 1);
    EXPECT_NEAR(point_to_ppm_d(h, 0, 0), 12.4981161, 0.02 * step) << "first point";
    EXPECT_NEAR(point_to_ppm_d(h, 0, h.points[0] - 1), -2.4979731, 0.02 * step) << "last point";
}

// Each case alters one property of the builder's default file: four complex points stored as the
// real parts 1 to 4, then the imaginary parts -1 to -4.
TEST_F(JeolDeltaImport, OneDimensionalValuesFollowTheEndianFlagAndTheAxisType) {
    // The cases include damage that the import repairs and reports. With six values all the real
    // parts and two imaginary parts are present, so points 3 and 4 get an imaginary part of 0 and
    // one box appears. In the last case NaN becomes 0 and the two values of 1e300 in size become
    // the largest floats, three replacements in all.
    struct Case {
        const char* name;
        std::function<void(delta_file&)> change;
        points expected;
        std::vector<std::string> boxes;
    } cases[] = {
        {"little-endian", [](delta_file&) {}, {{1, -1}, {2, -2}, {3, -3}, {4, -4}}, {}},
        {"big-endian", [](delta_file& f) { f.endian = 0; }, {{1, -1}, {2, -2}, {3, -3}, {4, -4}}, {}},
        {"identifier in lower case",
         [](delta_file& f) { f.id = "jeol.nmr"; },
         {{1, -1}, {2, -2}, {3, -3}, {4, -4}},
         {}},
        {"reversed identifier",
         [](delta_file& f) { f.id = "RMN.LOEJ"; },
         {{1, -1}, {2, -2}, {3, -3}, {4, -4}},
         {}},
        {"real axis",
         [](delta_file& f) {
             f.axis_types[0] = 1;
             // A real axis has a single section, so the imaginary half of the default values has
             // to go.
             f.values.resize(4);
         },
         {{1, 0}, {2, 0}, {3, 0}, {4, 0}},
         {}},
        {"imaginary parts cut short",
         [](delta_file& f) { f.values.resize(6); },
         {{1, -1}, {2, -2}, {3, 0}, {4, 0}},
         {"Ran out of input data too soon."}},
        {"not-a-number and values beyond a float",
         [](delta_file& f) { f.values = {NAN, 1e300, -1e300, 4, 0, 0, 0, 0}; },
         {{0, 0}, {FLT_MAX, 0}, {-FLT_MAX, 0}, {4, 0}},
         {"3 values of the file are not numbers or lie beyond the range of floats:\n"
          "they read as 0 or as the largest float of their sign."}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        services().reset();
        delta_file f;
        c.change(f);
        // The cases that raise a box also return the format's code: the box is a warning, and the
        // data set is still written.
        ASSERT_EQ(import_file(f), CODE_JEOL_DELTA) << message;
        EXPECT_EQ(output_points(), c.expected);
        EXPECT_EQ(services().box_texts(), c.boxes);
        EXPECT_FALSE(scratch_left());
    }
}

// Fills as many header fields and parameters as possible and checks where each ends up in the
// record. Running it with both endian flags shows that the numbers of the parameter section are
// read in the byte order the file names.
TEST_F(JeolDeltaImport, HeaderAndParametersFillTheRecord) {
    for (int endian : {0, 1}) {
        SCOPED_TRACE(endian);
        delta_file f;
        f.endian = endian;
        f.units[1] = 13;
        // Longer than the record takes: the checks below expect 39 characters, both in `uid` and
        // within the parentheses of the comment.
        f.comment = std::string(60, 'c');
        f.nuclei[0] = "Proton   ";
        // The upper half of the word holds the date: years since 1990 from bit 25, the month from
        // bit 21, the day from bit 16. 11, 3 and 7 read as Mar 7, 2001, and the zero lower half as
        // midnight.
        f.created = (11u << 25) | (3u << 21) | (7u << 16);
        // The list mixes integer, real and text records, since a field may be filled from any of
        // them: TEMP_GET is a number held as text, and Z_SWEEP an integer that becomes a float.
        // The record of unknown type has to be passed over without losing those after it.
        f.params = {int_param("SCANS", 64),
                    text_param("SOLVENT", "  DMSO-D6     "),
                    real_param("X_SWEEP", 8000.0),
                    int_param("Z_SWEEP", 500),
                    real_param("X90", 10.0),
                    real_param("x_pulse", 5.0),
                    real_param("relaxation_delay", 4.5),
                    text_param("EXPERIMENT", "single_pulse.ex2"),
                    text_param("TEMP_GET", "298.5"),
                    text_param("DIGITAL_FILTER", "TRUE"),
                    int_param("FILTER_FACTOR", 8),
                    int_param("CHANGER_SAMPLE", 12),
                    text_param("fft_clipped", "TRUE"),
                    real_param("IRR_FREQ", 100.5e6),
                    real_param("IRR_OFFSET", 4.0),
                    {"UNKNOWN_TYPE", 7, ""},
                    real_param("scans", 99)};  // names match with their case
        ASSERT_EQ(import_file(f), CODE_JEOL_DELTA) << message;
        const cdff_header& h = translated.header;
        // The later "scans" record with 99 must not replace this value.
        EXPECT_EQ(h.averages, 64);
        EXPECT_STREQ(h.solvent, "DMSO-D6");
        // The offset comes from the sweep before fft_clipped cuts it to 80 %.
        EXPECT_FLOAT_EQ(h.sweep_width[0], 6400.0f);
        // The offset factor 0.25 times the unclipped 8000 Hz gives 2000 Hz, and that moves the
        // frequency from 400 to 400.002 MHz.
        EXPECT_FLOAT_EQ(h.offset[0], 2000.0f);
        EXPECT_FLOAT_EQ(h.frequency[0], 400.002f);
        EXPECT_FLOAT_EQ(h.sweep_width[2], 500.0f);
        EXPECT_FLOAT_EQ(h.pulse_length, 5.0f);
        // X90 is the 90 degree pulse and x_pulse the pulse used: 5 / 10 x 90 = 45.
        EXPECT_FLOAT_EQ(h.pulse_angle, 45.0f);
        EXPECT_FLOAT_EQ(h.delay, 4.5f);
        EXPECT_STREQ(h.pulse_program, "single_pulse.ex2");
        EXPECT_FLOAT_EQ(h.temperature, 298.5f);
        EXPECT_EQ(h.decimation, 17);
        EXPECT_EQ(h.dsp_firmware, 8);
        EXPECT_EQ(h.changer_slot, 12);
        // One-dimensional data: dimension 2 is the irradiation.
        EXPECT_FLOAT_EQ(h.offset[1], 402.0f);
        // IRR_OFFSET is in ppm of IRR_FREQ: 4 ppm of 100.5 MHz is 402 Hz, which raises the
        // frequency by 0.000402 MHz.
        EXPECT_FLOAT_EQ(h.frequency[1], 100.500402f);
        EXPECT_EQ(h.domain[0], 0);
        EXPECT_EQ(h.domain[1], 1);
        EXPECT_STREQ(h.nucleus[0], "Proton");
        EXPECT_STREQ(h.uid, std::string(39, 'c').c_str());
        EXPECT_EQ(std::string(h.comment), "a title  (" + std::string(39, 'c') + ")");
        EXPECT_STREQ(h.user, "someone");
        EXPECT_STREQ(h.date, "Mar 7, 2001   00:00:00");
        EXPECT_EQ(services().box_texts(), std::vector<std::string>{});
    }
}

// Calls the date conversion directly. Months outside 1 to 12 read as "Nonsense" while the day,
// year and time are still written.
TEST_F(JeolDeltaImport, PackedCreationTimeReadsAsText) {
    struct Case {
        uint32_t year, month, day, fraction;
        const char* text;
    } cases[] = {
        {11, 3, 7, 0, "Mar 7, 2001   00:00:00"},
        {33, 5, 5, 4, "May 5, 2023   00:00:05"},         // 4 x 1.318379 s
        {33, 12, 31, 65535, "Dec 31, 2023   23:59:59"},  // the instrument's factor, not 86400 / 65536
        {0, 13, 1, 2731, "Nonsense 1, 1990   01:00:00"},
        {0, 0, 1, 30000, "Nonsense 1, 1990   10:59:11"},
    };
    for (const auto& c : cases) {
        char text[64];
        // The lower 16 bits count steps of 1.318379 s, and the seconds are cut, not rounded: 2731
        // steps are 3600.49 s, or 01:00:00. The case of 30000 steps tells the factors apart:
        // 39551.37 s gives 10:59:11, where 86400 / 65536 would give 39550.78 s and 10:59:10.
        JEOL_DELTA_date((c.year << 25) | (c.month << 21) | (c.day << 16) | c.fraction, text, sizeof text);
        EXPECT_STREQ(text, c.text);
    }
}

// Hypercomplex two-dimensional data: rows 2j hold RR and RI, rows 2j+1 IR and II.
TEST_F(JeolDeltaImport, HypercomplexSubmatricesBecomeAlternatingRows) {
    // The small size is one submatrix high and two wide; the large one has many in both
    // directions, so the order of the blocks matters too.
    for (auto [p1, p2] : {std::pair{64, 32}, std::pair{1024, 256}}) {
        SCOPED_TRACE(std::to_string(p1) + " x " + std::to_string(p2));
        ASSERT_EQ(import_file(two_d(p1, p2)), CODE_JEOL_DELTA) << message;
        const cdff_header& h = translated.header;
        EXPECT_EQ(h.points[0], p1);
        EXPECT_EQ(h.points[1], 2 * p2);
        EXPECT_STREQ(h.nucleus[0], "Proton");
        EXPECT_STREQ(h.nucleus[1], "Carbon13");
        points expected;
        // Sections 0 to 3 are RR, RI, IR and II. Row j of the file gives two output rows, first
        // the points (RR, RI), then (IR, II): for j = 0, x = 1 these are (1, 1000001) and
        // (2000001, 3000001).
        for (int j = 0; j < p2; ++j)
            for (auto [re, im] : {std::pair{0, 1}, std::pair{2, 3}})
                for (int x = 0; x < p1; ++x) expected.emplace_back(marked(re, x, j), marked(im, x, j));
        EXPECT_EQ(output_points(), expected);
        EXPECT_EQ(services().box_texts(), std::vector<std::string>{});
        EXPECT_FALSE(scratch_left());
    }
}

// Covers two sections, where rows keep their number, and format 12 with its small submatrices,
// with and without the doubling of rows.
TEST_F(JeolDeltaImport, ComplexAndSmallSubmatricesBecomeRows) {
    struct Case {
        const char* name;
        delta_file file;
        int32_t p1, p2;
    } cases[] = {
        {"complex, edge 32", two_d(64, 64, 2, 2), 64, 64},
        {"small format, edge 4", two_d(12, 8, 12, 2), 12, 8},
        {"small hypercomplex", two_d(8, 4, 12, 4), 8, 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(import_file(c.file), CODE_JEOL_DELTA) << message;
        EXPECT_EQ(translated.header.points[0], c.p1);
        EXPECT_EQ(translated.header.points[1], c.p2);
        points expected;
        const bool hyper = c.file.axis_types[1] == 3;
        // The loop counts the rows of the file, not of the record: the small hypercomplex case has
        // 4 rows in the file and 8 in the output.
        for (int j = 0; j < c.file.sizes[1]; ++j)
            for (int half = 0; half < (hyper ? 2 : 1); ++half)
                for (int x = 0; x < c.p1; ++x)
                    expected.emplace_back(marked(2 * half, x, j), marked(2 * half + 1, x, j));
        EXPECT_EQ(output_points(), expected);
        EXPECT_FALSE(scratch_left());
    }
}

// Uses a cube with eight sections and an oblong block with two; the unequal sizes of the second
// would show an exchange of dimension 2 with another.
TEST_F(JeolDeltaImport, ThreeDimensionalCubesBecomeRowsOfSectionPairs) {
    struct Case {
        int32_t p1, p2, p3;
        int sections;
    } cases[] = {{8, 8, 8, 8}, {16, 8, 16, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sections);
        delta_file f;
        f.format = 3;
        // Type 3 on both further axes doubles the two sections of the complex first axis twice, to
        // eight; real axes leave two.
        f.axis_types[1] = f.axis_types[2] = c.sections == 8 ? 3 : 1;
        f.sizes[0] = c.p1, f.sizes[1] = c.p2, f.sizes[2] = c.p3;
        f.values = cubes(c.sections, c.p1, c.p2, c.p3);
        ASSERT_EQ(import_file(f), CODE_JEOL_DELTA) << message;
        const int grow = c.sections == 8 ? 2 : 1;
        EXPECT_EQ((std::vector<int32_t>(translated.header.points, translated.header.points + 3)),
                  (std::vector<int32_t>{c.p1, grow * c.p2, grow * c.p3}));
        points expected;
        // Unlike the alternating rows of two-dimensional data, each pair of sections gives a
        // complete block of planes before the next pair starts. With eight sections, four blocks
        // of 512 points follow one another and fill the 8 x 16 x 16 points of the record.
        for (int pair = 0; pair < c.sections / 2; ++pair)
            for (int z = 0; z < c.p3; ++z)
                for (int y = 0; y < c.p2; ++y)
                    for (int x = 0; x < c.p1; ++x)
                        expected.emplace_back(marked(2 * pair, x, y, z), marked(2 * pair + 1, x, y, z));
        EXPECT_EQ(output_points(), expected);
        EXPECT_EQ(services().box_texts(), std::vector<std::string>{});
    }
}

// Each case has to end in the same way: result 0, exactly one box with the reason, no output file
// and no work file.
TEST_F(JeolDeltaImport, UnreadableShapesAreRefusedWithTheirReason) {
    const std::string module = "\n\nError in JEOL_DELTA_Data Module";
    // Makes a change that sets the format byte and gives dimensions 2 and 3 a size of 8 points.
    auto format = [](int value) {
        return [value](delta_file& f) {
            f.format = value;
            f.sizes[1] = f.sizes[2] = 8;
        };
    };
    struct Case {
        const char* name;
        std::function<void(delta_file&)> change;
        std::string box;
    } cases[] = {
        {"small three-dimensional", format(13), "Data_Format Type Small_Three_D is not supported"},
        {"four-dimensional", format(4), "Data_Format Type Four_D is not supported"},
        {"format 9", format(9), "Data_Format Type 9 is not supported"},
        {"small four-dimensional", format(34), "Data_Format Type Small_Four_D is not supported"},
        {"format 0", format(0), "Not one of the documented Data_Format Types - not supported"},
        {"format byte 200", format(200), "Not one of the documented Data_Format Types - not supported"},
        {"two-dimensional of real axes",
         [](delta_file& f) {
             f = two_d(64, 32, 2, 2);
             // A real first axis halves the two sections that two_d() set up, which leaves the one
             // section a point named in the message.
             f.axis_types[0] = 1;
         },
         "The axis types of this two-dimensional file give 1 sections a point; only 2 or 4 can be read." +
             module},
        {"rows that fill no submatrix",
         [](delta_file& f) {
             f = two_d(64, 32);
             // Changed after the values were built, so only the header is at odds: 40 rows are one
             // submatrix of 32 and a part of another.
             f.sizes[1] = 40;
         },
         "The sizes 64 x 40 points do not fill whole submatrices of 32 points a side." + module},
        {"no points", [](delta_file& f) { f.sizes[0] = 0; },
         "The header gives 0 points in dimension 1: not a data set." + module},
        {"samples beyond the file", [](delta_file& f) { f.values.resize(3); },
         "The file is shorter than its header says." + module},
        {"hypercomplex sections beyond the file",
         [](delta_file& f) {
             f = two_d(64, 32);
             // Leaves three of the four sections. Two-dimensional data is refused here, whereas a
             // one-dimensional file that lacks only some imaginary parts is imported with a
             // warning.
             f.values.resize(64 * 32 * 3);
         },
         "The file is shorter than its header says." + module},
        {"no parameter section", [](delta_file& f) { f.param_length = 0; },
         "The header gives the parameter section a length of 0 bytes: there are no parameters to "
         "read.\n\nError in "
         "JEOL_DELTA_Parm Module"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        services().reset();
        delta_file f;
        c.change(f);
        EXPECT_EQ(import_file(f), 0);
        EXPECT_EQ(services().box_texts(), std::vector<std::string>{c.box});
        EXPECT_FALSE(fs::exists(out_path));
        EXPECT_FALSE(scratch_left());
    }
}

// A format named by its keyword still has its own header read first: nothing of the file read
// before it carries over, and a file of another kind is refused.
TEST_F(JeolDeltaImport, KeywordImportReadsTheFilesOwnHeader) {
    // Differs from the default file in both size and values, so anything left over from it would
    // show in the second import.
    delta_file first;
    first.sizes[0] = 2;
    first.values = {5, 6, 7, 8};
    put("first.jdf", first.bytes());
    ASSERT_EQ(import("first.jdf"), CODE_JEOL_DELTA) << message;
    ASSERT_EQ(import_file(delta_file{}, "JEOL_DELTA"), CODE_JEOL_DELTA) << message;
    EXPECT_EQ(output_points(), (points{{1, -1}, {2, -2}, {3, -3}, {4, -4}}));

    services().reset();
    put("other.dat", "not a Delta file at all");
    EXPECT_EQ(import("other.dat", "JEOL_DELTA"), 0);
    EXPECT_EQ(
        services().box_texts(),
        std::vector<std::string>{path("other.dat") +
                                 "\nis not a JEOL Delta file: it does not begin with JEOL.NMR.\n\nError in "
                                 "JEOL_DELTA_Test Module"});
}

// The section files of hypercomplex data go also when a submatrix reorder fails.
TEST_F(JeolDeltaImport, WorkFilesAreRemovedWhenAReorderFails) {
    // A folder of this name stands in the way: a file of the same name cannot be opened for
    // writing.
    fs::create_directories(path("tmp/delta7.TMP"));  // a work file that cannot be made
    EXPECT_EQ(import_file(two_d(64, 32)), 0);
    EXPECT_EQ(services().box_texts().size(), 1u);
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(path("tmp")))
        left.push_back(entry.path().filename().string());
    // Only the folder made above may remain, so the work files that were created before the
    // failure have been removed.
    EXPECT_EQ(left, std::vector<std::string>{"delta7.TMP"});
}

// Calls the reorder function without the driver, on one section, to check its output order and its
// clean-up by themselves.
TEST_F(JeolDeltaImport, ReorderThroughSixtyFourWorkFilesGivesBlocksOfPlaneLines) {
    delta_file f;
    f.format = 3;
    f.sizes[0] = 16, f.sizes[1] = 8, f.sizes[2] = 16;
    f.values = cubes(1, 16, 8, 16);
    put("cube.jdf", f.bytes());
    std::FILE* in = std::fopen(path("cube.jdf").c_str(), "rb");
    ASSERT_NE(in, nullptr);
    jeol_delta_header header;
    ASSERT_EQ(JEOL_DELTA_Test(nullptr, in, header), 1);
    const bool big_endian = jeol_delta::values_big_endian(header);
    std::FILE* out = std::tmpfile();
    const std::string temp = path("tmp") + "/KAVOFILE.TMP";
    // The samples are the last part of the file, so their start is the file size less 8 bytes for
    // each of the 2048 values. The reorder reads from the current position, which the header test
    // has moved, hence the seek.
    const long start = static_cast<long>(f.bytes().size() - 8 * f.values.size());
    std::fseek(in, start, SEEK_SET);
    int64_t nan_values = 0;
    // The first three arguments count the cubes along each dimension: 16 / 8, 8 / 8 and 16 / 8.
    EXPECT_EQ(JEOL_DELTA_reorder_3D(2, 1, 2, temp.c_str(), in, out, big_endian, nan_values), 1);
    EXPECT_EQ(nan_values, 0);
    std::vector<float> got(16 * 8 * 16);
    // A stream that was written has to be repositioned before it is read.
    std::rewind(out);
    ASSERT_EQ(std::fread(got.data(), sizeof(float), got.size(), out), got.size());
    std::vector<float> expected;
    for (int block = 0; block < 2; ++block)
        for (int z = 0; z < 8; ++z)
            for (int y = 0; y < 8; ++y)
                for (int x = 0; x < 16; ++x) expected.push_back(float(marked(0, x, y, 8 * block + z)));
    EXPECT_EQ(got, expected);
    EXPECT_TRUE(fs::is_empty(path("tmp")));
    // An input that ends before a line of a cube fails, leaving no work file.
    std::fseek(in, -8, SEEK_END);
    // One value is left to read where a line of a cube needs eight, so the result is 0.
    EXPECT_EQ(JEOL_DELTA_reorder_3D(2, 1, 2, temp.c_str(), in, out, big_endian, nan_values), 0);
    EXPECT_TRUE(fs::is_empty(path("tmp")));
    std::fclose(out);
    std::fclose(in);
}

// Imports cut and altered files, for which either a refusal or a result is acceptable as long as
// expect_clean_outcome() agrees.
TEST_F(JeolDeltaImport, DamagedFilesFailCleanlyOrImport) {
    const std::string one = delta_file{}.bytes();
    const std::string hyper = two_d(64, 32).bytes();
    // Tries each variant twice, once with the format detected and once named by keyword, as the
    // two ways reach the header reading differently. The file is written anew so that both start
    // from the same bytes.
    auto run = [&](const std::string& bytes) {
        put("d.jdf", bytes);
        expect_clean_outcome("d.jdf");
        put("d.jdf", bytes);
        expect_clean_outcome("d.jdf", "JEOL_DELTA");
    };
    // The cuts start with an empty file. Both steps are odd, so successive cuts fall at different
    // places within the 8-byte values.
    for (size_t cut = 0; cut <= one.size(); cut += 37) run(one.substr(0, cut));
    for (size_t cut = 0; cut <= hyper.size(); cut += 4099) run(hyper.substr(0, cut));
    // Byte positions in the file, the last two beyond the 1360-byte header. Each has to lie inside
    // both files, since the index below is not checked.
    const size_t fields[] = {8,    14,   24,   25,   26,   176,  177,  180, 181,
                             1212, 1213, 1216, 1217, 1284, 1285, 1376, 1408};
    for (const std::string& file : {one, hyper})
        for (size_t at : fields)
            for (char flip : {'\x01', '\x80', '\x7f'}) {
                // Works on a fresh copy, so each run has a single altered byte: its lowest bit,
                // its highest bit or the other seven bits inverted.
                std::string flipped = file;
                flipped[at] = static_cast<char>(flipped[at] ^ flip);
                run(flipped);
            }
}

// With debug messages on, the parameter records are listed in DELTAHDR.TXT in the current folder.
TEST_F(JeolDeltaImport, HeaderDumpListsTheParameterRecords) {
    delta_file f;
    f.params = {real_param("X_SWEEP", 8000.0),
                int_param("SCANS", 16),
                text_param("SOLVENT", "CDCL3"),
                {"ODD", 9, ""}};
    put("set.jdf", f.bytes());
    const fs::path before = fs::current_path();
    // The dump goes to the current folder, so the test moves into its own folder for the call.
    fs::current_path(path(""));
    char in[IMPORT_PATH_SIZE], out[IMPORT_PATH_SIZE], msg[IMPORT_MESSAGE_SIZE] = "";
    std::snprintf(in, sizeof in, "%s", path("set.jdf").c_str());
    std::snprintf(out, sizeof out, "%s", path("out/$x").c_str());
    const std::string temp = path("tmp") + "/KAVOFILE.TMP";
    const int16_t code = cdff_main(nullptr, in, out, temp.c_str(), 0, "", msg, 1, 1);
    // Restored before the first assertion: a failed ASSERT leaves the test at once, and later
    // tests would then run in the wrong folder.
    fs::current_path(before);
    ASSERT_EQ(code, CODE_JEOL_DELTA) << msg;
    // One line for each record in file order, ended by CR LF. Reals have six decimals, and a
    // record of unknown type is listed by its number without a value.
    EXPECT_EQ(
        kavo_test::read_file_bytes(path("DELTAHDR.TXT")),
        "X_SWEEP = 8000.000000 as a double\r\nSCANS = 16 as an integer\r\nSOLVENT = CDCL3 as a string\r\n"
        "ODD as a type 9\r\n");
}
