/*
 * Writes small Bruker experiment folders, imports them through the Unix road and checks the
 * samples, the header, the message and the scratch files left. The road is chosen by the title of
 * acqus or forced by a keyword, and many tests rely on that to send one folder down two roads.
 * Each import replaces the output and the translated header, so a test that compares two roads
 * copies the first result before it starts the second. The later tests compare whole records field
 * by field, with tables that name each difference allowed and the condition under which it holds.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <filesystem>
#include <iomanip>
#include <limits>
#include <sstream>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "data/units.h"
#include "header_fields.h"
#include "import/bruker_unix.h"
#include "test_bruker_fixture.h"

namespace fs = std::filesystem;
using kavo_test::header_field;
using kavo_test::header_fields;
using kavo_test::param;
using kavo_test::sample_words;
using kavo_test::services;
using points = std::vector<std::complex<float>>;

namespace {

// The tests of the Unix road share this fixture; what they add to the common one is a short way to
// write an acqus.
class BrukerUnixImport : public kavo_test::BrukerImportTest {
   protected:
    // The default title is one the XWinNMR and TopSpin reader does not know, which leaves the
    // folder to the Unix road. Passing another title, such as TOPSPIN_21, sends the same lines to
    // the other reader when no keyword is given.
    void acqus(const std::string& folder, const std::vector<std::string>& lines,
               const std::string& title = kavo_test::UNIX_TITLE) {
        put(folder + "/acqus", kavo_test::bruker_params(title, lines));
    }
};

// Building the string from a range keeps zero bytes, at which a plain literal without a length
// would end, and the unsigned type takes values such as 0x80 without a cast.
std::string bytes(std::initializer_list<unsigned char> b) {
    return std::string(b.begin(), b.end());
}

}  // namespace

// Acquisition files whose title the XWinNMR and TopSpin reader does not know are read here.
TEST_F(BrukerUnixImport, FidOfAnUnknownTitleTakesTheUnixRoad) {
    // TD counts words, real and imaginary alike, so TD 8 stands for the four complex points
    // expected below.
    acqus("set/10",
          {"##ORIGIN= Bruker BioSpin GmbH", "##OWNER= nmrsu", param("INSTRUM", "<spect>"),
           param("SOLVENT", "<CDCl3>"), param("PULPROG", "<zg30>"), param("SFO1", "500.133088507"),
           param("SW_h", "9014.423"), param("SW", "18.024"), param("O1", "3088.5"), param("TD", "8"),
           param("DECIM", "2218"), param("DSPFVS", "20"), param("GRPDLY", "67.98"), param("AQ_mod", "3"),
           param("NS", "16"), param("DATE", "1496319936"), param("O2", "12")});
    put("set/10/pdata/1/procs",
        kavo_test::bruker_params(kavo_test::UNIX_TITLE, {param("OFFSET", "15.18749"), param("TI", "<>")}));
    // The signs are mixed on purpose: the imaginary parts are negated on the way in, so 2 becomes
    // -2 and -4 becomes 4, while the real parts 3 and -5 keep theirs.
    put("set/10/fid", sample_words({1, 2, 3, -4, -5, 6, 7, 8}));
    ASSERT_EQ(import("set/10/fid"), CODE_BRUKERUNIX1) << message;
    EXPECT_EQ(message, "Starting translation for " + path("set/10/fid") + " of 1D Bruker UNIX data type.");
    // The output takes the name of the folder two levels above the data file: set/10/fid gives
    // "set".
    EXPECT_EQ(output_name(), "$set");
    EXPECT_EQ(output_points(), (points{{1, -2}, {3, 4}, {-5, -6}, {7, -8}}));
    const cdff_header& h = translated.header;
    EXPECT_STREQ(h.spectrometer, "1D Bruker Unix");
    EXPECT_EQ(h.points[0], 4);
    EXPECT_EQ(h.domain[0], 0);
    EXPECT_EQ(h.acquisition_mode[0], 1);
    // The bound tells the two widths apart: SW x SFO1 = 18.024 x 500.133088507 is about 9014.399
    // Hz, which is 0.024 Hz from SW_h and would fail here.
    EXPECT_NEAR(h.sweep_width[0], 9014.423, 0.001);
    // The carrier stays SFO1; point 0 reads procs OFFSET.
    EXPECT_FLOAT_EQ(h.frequency[0], 500.133088507f);
    EXPECT_NEAR(point_to_ppm_d(h, 0, 0), 15.18749, 1e-6);
    // A 1D set has no second axis to place, and its slot in the header carries ##$O2.
    EXPECT_FLOAT_EQ(h.offset[1], 12.0f);
    // Instrument and solvent are each followed by a comma and a space; the title ##$TI comes after
    // them and is empty here, hence the trailing separator.
    EXPECT_STREQ(h.comment, "spect, CDCl3, ");
    EXPECT_STREQ(h.pulse_program, "zg30");
    EXPECT_STREQ(h.user, "nmrsu");
    // ##$DATE counts seconds in UTC, so the text does not depend on the time zone of the machine
    // that runs the test.
    EXPECT_STREQ(h.date, "Thu Jun  1 12:25:36 2017");
    EXPECT_EQ(h.averages, 16);
    EXPECT_EQ(h.decimation, 2218);
    EXPECT_EQ(h.dsp_firmware, 20);
    // GRPDLY 67.98 is rounded to the nearest whole number; cutting it off would give 67.
    EXPECT_EQ(h.group_delay, 68);
    EXPECT_FALSE(scratch_left());
}

// The acqus may lie beside the data, in experiment 1 or 9 of the same set, or two folders above a
// processed spectrum. The frequency in the header is the proof that it was found, since no other
// file written here gives one.
TEST_F(BrukerUnixImport, AcqusIsFoundBesideTheDataAbovePdataOrInAnotherExperiment) {
    struct Case {
        const char* name;
        const char* acqus_folder;
        const char* input;
        const char* keyword;
        int16_t code;
        // The name again comes from two levels above the input: lyso/3/fid gives "lyso", but
        // lyso/3/pdata/1/1r gives "pdata".
        const char* output;
    } cases[] = {
        {"beside the fid", "lyso/3", "lyso/3/fid", "", CODE_BRUKERUNIX1, "$lyso"},
        {"in experiment 1", "lyso/1", "lyso/3/fid", "BRUKERUNIX1", CODE_BRUKERUNIX1, "$lyso"},
        {"in experiment 9", "lyso/9", "lyso/3/fid", "BRUKERUNIX1", CODE_BRUKERUNIX1, "$lyso"},
        {"above pdata", "lyso/3", "lyso/3/pdata/1/1r", "", CODE_BRUKERUNIX_1R, "$pdata"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // An acqus left from the case before would be found first or instead, and the case would
        // pass for the wrong reason.
        fs::remove_all(path("lyso"));
        acqus(c.acqus_folder, {param("SFO1", "123.25"), param("TD", "4")});
        put(c.input, sample_words({1, 2, 3, 4}));
        // The procs is empty: the spectrum needs no line of it to be imported here.
        if (std::string(c.input).find("1r") != std::string::npos) put("lyso/3/pdata/1/procs", "");
        ASSERT_EQ(import(c.input, c.keyword), c.code) << message;
        EXPECT_EQ(output_name(), c.output);
        EXPECT_FLOAT_EQ(translated.header.frequency[0], 123.25f);
    }
    // With the folder emptied and a lone fid put back, none of the places searched holds an acqus,
    // and the forced Unix road has to report that and leave nothing behind.
    fs::remove_all(path("lyso"));
    put("lyso/3/fid", sample_words({1, 2, 3, 4}));
    EXPECT_EQ(import("lyso/3/fid", "BRUKERUNIX1"), 0);
    EXPECT_EQ(message, "File error for Bruker acqus (Missing]");
    EXPECT_FALSE(scratch_left());
}

TEST_F(BrukerUnixImport, TdIsBoundByTheFileAndHalved) {
    // The points are the smaller of TD and the words in the file, halved. For TD 8192 the 16384
    // bytes hold 4096 words, so 2048 points; TD 8 is the smaller and gives 4; the largest int
    // beside 64 bytes gives 16 / 2 = 8.
    struct Case {
        const char* td;
        size_t fid_bytes;
        int32_t points;
    } cases[] = {{"8192", 16384, 2048}, {"8", 16384, 4}, {"2147483647", 64, 8}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.td);
        acqus("set/1", {param("TD", c.td)});
        put("set/1/fid", std::string(c.fid_bytes, '\0'));
        ASSERT_EQ(import("set/1/fid"), CODE_BRUKERUNIX1) << message;
        EXPECT_EQ(output_points().size(), size_t(c.points));
    }
}

TEST_F(BrukerUnixImport, SampleWordsFollowTheCodeAndTheByteOrder) {
    // The bytes 00 80 00 00 tell the readings apart. As an SGI word they are 0x800000 = 8388608
    // with the sign in bit 23, so 8388608 - 2^24 = -8388608; as a little-endian word they are
    // 0x8000 = 32768. The SGI case with BYTORDA 1 expects the same values as the one without, so
    // the order is turned once, not twice.
    struct Case {
        const char* name;
        const char* keyword;
        std::vector<std::string> lines;
        std::string words;
        points expected;
    } cases[] = {
        {"SGI words",
         "BRUKERUNIXSGI1",
         {param("TD", "2")},
         bytes({0, 0x80, 0, 0, 0, 0, 1, 0}),
         {{-8388608, -256}}},
        {"SGI words are reversed once",
         "BRUKERUNIXSGI1",
         {param("BYTORDA", "1"), param("TD", "2")},
         bytes({0, 0x80, 0, 0, 0, 0, 1, 0}),
         {{-8388608, -256}}},
        {"big-endian words",
         "BRUKERUNIX1",
         {param("BYTORDA", "1"), param("TD", "2")},
         sample_words({-7, 9}, true),
         {{-7, -9}}},
        {"64-bit floats",
         "BRUKERUNIX1",
         {param("DTYPA", "2"), param("TD", "2")},
         std::string("\0\0\0\0\0\0\xf8\x3f\0\0\0\0\0\0\x04\xc0", 16),
         {{1.5f, 2.5f}}},
        {"UXNMR/P origin does not count for raw data",
         "BRUKERUNIX1",
         {"##ORIGIN= UXNMR/P", param("TD", "2")},
         bytes({0, 0x80, 0, 0, 0, 0, 1, 0}),
         {{32768, -65536}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        acqus("set/1", c.lines);
        put("set/1/fid", c.words);
        // The cases use different keywords and so have different codes; that the import succeeded
        // is all that is asked before the samples are compared.
        ASSERT_NE(import("set/1/fid", c.keyword), 0) << message;
        EXPECT_EQ(output_points(), c.expected);
    }
    // The byte order of one file does not reach the next.
    acqus("set/1", {param("TD", "2")});
    put("set/1/fid", sample_words({-7, 9}));
    // No BYTORDA is given this time, after cases that set it to 1. A byte order kept between
    // imports would turn -7 into another number.
    ASSERT_EQ(import("set/1/fid"), CODE_BRUKERUNIX1) << message;
    EXPECT_EQ(output_points(), (points{{-7, -9}}));
}

// 64-bit samples beyond the float range are held at its ends and those that are not numbers read
// as 0, and the user hears how many there were; 32-bit words, even at their own limits, are
// floats a data set holds, with nothing to tell.
TEST_F(BrukerUnixImport, SamplesNoDataSetMayHoldAreCountedAndIntegerWordsNeverAre) {
    // The bytes are appended as the host holds them, so the case needs a host whose byte order is
    // the one the reader takes when acqus gives no BYTORDA.
    const auto doubles = [](std::initializer_list<double> values) {
        std::string b;
        for (double v : values) b.append(reinterpret_cast<const char*>(&v), sizeof v);
        return b;
    };
    const double inf = std::numeric_limits<double>::infinity();
    // The three values counted are the NaN, read as 0, 1e300, held at FLT_MAX and then negated as
    // an imaginary part, and minus infinity, held at -FLT_MAX. Of the 32-bit words, INT32_MAX
    // becomes 2147483648 because a float cannot hold 2147483647; this rounding is not counted.
    struct Case {
        const char* name;
        std::vector<std::string> lines;
        std::string words;
        points expected;
        std::vector<std::string> boxes;
    } cases[] = {
        {"64-bit floats",
         {param("DTYPA", "2"), param("TD", "6")},
         doubles({std::nan(""), 1e300, -inf, 2.5, 7, -3}),
         {{0, -FLT_MAX}, {-FLT_MAX, -2.5f}, {7, 3}},
         {"3 values of the file are not numbers or lie beyond the range of floats:\n"
          "they read as 0 or as the largest float of their sign."}},
        {"32-bit words at their limits",
         {param("TD", "4")},
         sample_words({INT32_MIN, INT32_MAX, -1, 0}),
         {{-2147483648.0f, -2147483648.0f}, {-1, -0.0f}},
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The count is given in a box, so boxes from the case before must not be among those
        // compared.
        services().reset();
        acqus("set/1", c.lines);
        put("set/1/fid", c.words);
        ASSERT_EQ(import("set/1/fid"), CODE_BRUKERUNIX1) << message;
        EXPECT_EQ(output_points(), c.expected);
        // These acqus files give neither a frequency nor a sweep width, so the boxes are taken
        // through this helper and not straight from box_texts().
        EXPECT_EQ(kavo_test::boxes_besides_missing_axis(), c.boxes);
    }
}

TEST_F(BrukerUnixImport, ProcessedSpectrumTakesItsImaginaryPartsFromTheCompanion) {
    // The length comes from 1r, not from TD: the first case has TD 2 and three points. Parts that
    // 1i does not hold read as 0, and those it holds are negated. BYTORDP decides the byte order
    // where it is given, BYTORDA where it is not. An origin of UXNMR/P, in any letter case shown
    // here, makes the words SGI words, which it does not do for raw data.
    struct Case {
        const char* name;
        std::vector<std::string> acqus_lines, procs_lines;
        std::string real, imaginary;
        points expected;
    } cases[] = {
        {"with 1i",
         {param("TD", "2")},
         {},
         sample_words({5, 6, 7}),
         sample_words({-1, -2, -3}),
         {{5, 1}, {6, 2}, {7, 3}}},
        {"without 1i", {}, {}, sample_words({5, 6, 7}), "", {{5, 0}, {6, 0}, {7, 0}}},
        {"short 1i", {}, {}, sample_words({5, 6, 7}), sample_words({-1}), {{5, 1}, {6, 0}, {7, 0}}},
        {"processing byte order",
         {param("BYTORDA", "1")},
         {param("BYTORDP", "0")},
         sample_words({5, 6}),
         "",
         {{5, 0}, {6, 0}}},
        {"acquisition byte order without BYTORDP",
         {param("BYTORDA", "1")},
         {},
         sample_words({5, 6}, true),
         "",
         {{5, 0}, {6, 0}}},
        {"UXNMR/P origin", {"##ORIGIN= uxnmr/p"}, {}, bytes({0, 0x80, 0, 0}), "", {{-8388608, 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this the 1i of the first case would still be there for "without 1i".
        fs::remove_all(path("set"));
        acqus("set/3", c.acqus_lines);
        put("set/3/pdata/1/procs", kavo_test::bruker_params(kavo_test::UNIX_TITLE, c.procs_lines));
        put("set/3/pdata/1/1r", c.real);
        // An empty text means that no 1i is written at all, which is not the same as a 1i of no
        // bytes.
        if (!c.imaginary.empty()) put("set/3/pdata/1/1i", c.imaginary);
        ASSERT_EQ(import("set/3/pdata/1/1r"), CODE_BRUKERUNIX_1R) << message;
        EXPECT_EQ(output_points(), c.expected);
        EXPECT_EQ(translated.header.points[0], int32_t(c.expected.size()));
        // Domain 1 marks a frequency axis; the FID above has 0 here.
        EXPECT_EQ(translated.header.domain[0], 1);
        EXPECT_EQ(translated.header.acquisition_mode[0], 1);
    }
}

TEST_F(BrukerUnixImport, SerIsTwoOrThreeDimensionalAsItsAcquisitionFilesSay) {
    // TD 4 makes rows of two complex points, and TD 3 of acqu2s makes three rows: 4 x 3 = 12
    // words, just what the ser holds.
    acqus("set/4", {param("TD", "4"), param("SFO1", "600.1")});
    put("set/4/acqu2s",
        kavo_test::bruker_params(kavo_test::UNIX_TITLE,
                                 {param("TD", "3"), param("SFO1", "150.9"), param("SW_h", "2500")}));
    put("set/4/ser", sample_words({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
    ASSERT_EQ(import("set/4/ser"), CODE_BRUKERUNIX2) << message;
    EXPECT_EQ(translated.header.points[1], 3);
    EXPECT_EQ(translated.header.domain[1], 0);
    EXPECT_FLOAT_EQ(translated.header.frequency[1], 150.9f);
    EXPECT_FLOAT_EQ(translated.header.sweep_width[1], 2500.0f);
    EXPECT_EQ(output_points(), (points{{1, -2}, {3, -4}, {5, -6}, {7, -8}, {9, -10}, {11, -12}}));

    put("set/4/acqu2s", kavo_test::bruker_params(kavo_test::UNIX_TITLE, {param("TD", "2")}));
    // An acqu3s beside the same ser is what makes it three-dimensional, with no keyword needed.
    // The sizes are now 2 points x 2 x 2 = 8 points, from 16 words.
    put("set/4/acqu3s",
        kavo_test::bruker_params(kavo_test::UNIX_TITLE, {param("TD", "2"), param("SFO1", "60.8")}));
    put("set/4/ser", sample_words({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}));
    ASSERT_EQ(import("set/4/ser"), CODE_BRUKERUNIX3) << message;
    EXPECT_EQ(translated.header.points[2], 2);
    EXPECT_FLOAT_EQ(translated.header.frequency[2], 60.8f);
    EXPECT_EQ(output_points().size(), 8u);

    // The order of the two cases matters, because a file removed stays removed. BRUKERUNIX3 is
    // tried while acqu2s still exists, so the message can name acqu3s alone, and after the loop
    // neither file is left, as the last check needs.
    struct Missing {
        const char* keyword;
        const char* remove;
        const char* text;
    } missing[] = {
        {"BRUKERUNIX3", "set/4/acqu3s", "File error for Bruker acqu3s (Missing]"},
        {"BRUKERUNIX2", "set/4/acqu2s", "File error for Bruker acqu2s (Missing]"},
    };
    for (const auto& m : missing) {
        SCOPED_TRACE(m.keyword);
        fs::remove(path(m.remove));
        EXPECT_EQ(import("set/4/ser", m.keyword), 0);
        EXPECT_EQ(message, m.text);
        EXPECT_FALSE(scratch_left());
    }
    // Without acqu2s the name step passes the ser on to the rest of the chain.
    EXPECT_EQ(import("set/4/ser"), 0);
    // The first 24 characters are the fixed part of the message; what follows them is not
    // compared.
    EXPECT_EQ(message.substr(0, 24), "Unknown data source for ");
}

// Each indirect carrier of a set without pdata lies where its own acquisition file puts it: SFO1
// is O1 above BF1 (the numbers below as the instrument writes them: 13C at 70 ppm, 15N at 118
// ppm), whether the file gives BF1 or only O1; a proc3s OFFSET places dimension 3 where present.
TEST_F(BrukerUnixImport, EachIndirectCarrierComesFromItsOwnAcquisitionFile) {
    acqus("set/6", {param("TD", "4"), param("SFO1", "600.13"), param("BF1", "600.13"), param("O1", "0"),
                    param("O2", "123.4")});
    // The ser holds 4 words x 2 x 2 rows, all ones: this test is about where the axes lie, and the
    // samples do not matter.
    put("set/6/ser", sample_words(std::vector<int32_t>(4 * 2 * 2, 1)));
    // The second set of lines leaves out BF1, which then has to come from the other two: SFO1
    // 150.910563 MHz less O1 10563 Hz is 150.9 MHz. Both cases must therefore give the same
    // offsets and shifts.
    struct Case {
        const char* name;
        std::vector<std::string> acqu2s, acqu3s;
        const char* proc3s_offset;  // null: no pdata
        double offset2, offset3;    // Hz, the files' O1 (or what OFFSET gives)
    } const cases[] = {
        {"BF1, SFO1 and O1",
         {param("BF1", "150.9"), param("O1", "10563"), param("SFO1", "150.910563"), param("SW_h", "2500")},
         {param("BF1", "60.8"), param("O1", "7174.4"), param("SFO1", "60.8071744"), param("SW_h", "1000")},
         nullptr,
         10563.0,
         7174.4},
        {"SFO1 and O1 only",
         {param("O1", "10563"), param("SFO1", "150.910563"), param("SW_h", "2500")},
         {param("O1", "7174.4"), param("SFO1", "60.8071744"), param("SW_h", "1000")},
         nullptr,
         10563.0,
         7174.4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases are const, so the lines are copied before the TD that both files share is
        // added.
        std::vector<std::string> two = c.acqu2s, three = c.acqu3s;
        two.push_back(param("TD", "2"));
        three.push_back(param("TD", "2"));
        put("set/6/acqu2s", kavo_test::bruker_params(kavo_test::UNIX_TITLE, two));
        put("set/6/acqu3s", kavo_test::bruker_params(kavo_test::UNIX_TITLE, three));
        ASSERT_EQ(import("set/6/ser"), CODE_BRUKERUNIX3) << message;
        const cdff_header& h = translated.header;
        EXPECT_NEAR(h.offset[1], c.offset2, 0.01);
        EXPECT_NEAR(h.offset[2], c.offset3, 0.01);
        // The centre of each axis at the carrier's shift: O1 over BF1.
        EXPECT_NEAR(point_to_ppm_d(h, 1, h.points[1] / 2.0), c.offset2 / 150.9, 1e-3);
        // The bound of 1e-3 ppm is narrow enough to tell which frequency divides: 7174.4 / 60.8 is
        // 118 ppm, while dividing by SFO1, 60.8071744, would give about 117.986.
        EXPECT_NEAR(point_to_ppm_d(h, 2, h.points[2] / 2.0), c.offset3 / 60.8, 1e-3);
    }
    // proc3s places point 0 of dimension 3 at its OFFSET (ppm): 126.2245 ppm less half of 1000 Hz
    // over 60.8 MHz puts the centre at 118 ppm.
    put("set/6/pdata/1/proc3s",
        kavo_test::bruker_params(kavo_test::UNIX_TITLE, {param("OFFSET", "126.2245")}));
    // The acqu2s and acqu3s of the last case are still in place, so the width of 1000 Hz and BF1
    // are the same as before and the new proc3s is the one thing changed.
    ASSERT_EQ(import("set/6/ser"), CODE_BRUKERUNIX3) << message;
    EXPECT_NEAR(point_to_ppm_d(translated.header, 2, translated.header.points[2] / 2.0), 118.0, 1e-3);
}

// One folder gives one sweep width by both roads: SW_h where it and SW x SFO1 agree, SW x SFO1
// (12.5 ppm x 400.13188235 MHz, as acqus writes them) where a SW_h of 9000 Hz contradicts it.
TEST_F(BrukerUnixImport, BothRoadsTakeOneSweepWidthOfAFolder) {
    const std::string fid = sample_words(std::vector<int32_t>(16, 1));
    // In the first case SW_h equals 12.5 x 400.13188235 = 5001.648529375 to the last digit; in the
    // second the two disagree and the product must win on both roads.
    struct Case {
        const char* sw_h;
        double expected;
    } const cases[] = {{"5001.648529375", 5001.648529375}, {"9000", 12.5 * 400.13188235}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sw_h);
        std::vector<std::string> lines = kavo_test::topspin_acqus_lines(false);
        // The lines are changed in place, hence the reference. The equals sign in the prefix and
        // the search at position 0 keep the ##$SW line out of it.
        for (std::string& l : lines)
            if (l.rfind("##$SW_h=", 0) == 0) l = param("SW_h", c.sw_h);
        put("sw/1/acqus", kavo_test::bruker_params(kavo_test::TOPSPIN_21, lines));
        put("sw/1/fid", fid);
        // The keyword forces the road, so one acqus with a TopSpin title serves both and nothing
        // but the reader differs between the two imports.
        for (const auto& road : {std::pair<const char*, int16_t>{"TOPSPIN", CODE_TOPSPIN},
                                 std::pair<const char*, int16_t>{"BRUKERUNIX1", CODE_BRUKERUNIX1}}) {
            // The file is given here by its full path in the third argument, with the relative
            // name left empty.
            SCOPED_TRACE(road.first);
            ASSERT_EQ(import("", road.first, path("sw/1/fid")), road.second) << message;
            EXPECT_FLOAT_EQ(translated.header.sweep_width[0], float(c.expected));
        }
    }
}

// A processed spectrum sent to a raw keyword is refused by its name, not read as a FID of half its
// points; without a keyword the same file is read as the processed spectrum it is.
TEST_F(BrukerUnixImport, ProcessedFileSentToARawKeywordIsRefusedByName) {
    acqus("set/7", {param("TD", "16"), param("SFO1", "400.1"), param("SW_h", "4000")});
    put("set/7/pdata/1/procs", kavo_test::bruker_params(kavo_test::UNIX_TITLE, {param("SI", "8")}));
    // Eight real values: read as a FID they would make four complex points, which is the mistake
    // the refusal prevents.
    put("set/7/pdata/1/1r", sample_words({1, 2, 3, 4, 5, 6, 7, 8}));
    put("set/7/pdata/1/2rr", sample_words({1, 2, 3, 4, 5, 6, 7, 8}));
    for (const char* keyword : {"BRUKERUNIX1", "BRUKERUNIX2", "BRUKERUNIXSGI1"})
        for (const char* file : {"1r", "2rr"}) {
            SCOPED_TRACE(std::string(keyword) + " on " + file);
            EXPECT_EQ(import(std::string("set/7/pdata/1/") + file, keyword), 0);
            // The message is searched and not compared whole; the part that matters is that it
            // names the kind of file, 1r or 2rr.
            EXPECT_NE(message.find(std::string("is a processed spectrum (") + file + ")"), std::string::npos)
                << message;
            EXPECT_FALSE(scratch_left());
        }
    // The folder itself is in order: the same 1r is accepted once no raw keyword is forced on it.
    EXPECT_EQ(import("set/7/pdata/1/1r"), CODE_BRUKERUNIX_1R) << message;
}

TEST_F(BrukerUnixImport, SerShorterThanItsRowsKeepsTheRowsItHolds) {
    acqus("set/4", {param("TD", "4")});
    put("set/4/acqu2s", kavo_test::bruker_params(kavo_test::UNIX_TITLE, {param("TD", "4")}));
    put("set/4/acqu3s", kavo_test::bruker_params(kavo_test::UNIX_TITLE, {param("TD", "2000000000")}));
    // Fourteen words are seven points, or three and a half rows of two. The row that has begun is
    // kept and filled with a zero point, so all four rows of the plane remain, and the two
    // thousand million planes of acqu3s come down to one.
    put("set/4/ser", sample_words({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}));
    ASSERT_EQ(import("set/4/ser"), CODE_BRUKERUNIX3) << message;
    EXPECT_EQ(translated.header.points[1], 4);
    EXPECT_EQ(translated.header.points[2], 1);
    EXPECT_EQ(output_points(),
              (points{{1, -2}, {3, -4}, {5, -6}, {7, -8}, {9, -10}, {11, -12}, {13, -14}, {0, 0}}));
}

// Each damaged folder may be imported or refused; expect_clean_outcome() is asked after every one.
// The damage is of three kinds: parameters cut short, data cut short and single bytes changed.
TEST_F(BrukerUnixImport, DamagedDataSetsFailCleanlyOrImport) {
    const std::string acq = kavo_test::bruker_params(
        kavo_test::UNIX_TITLE, {param("TD", "8"), param("BYTORDA", "0"), param("P", "(0..63)"), "1 2 3",
                                param("INSTRUM", "<spect>"), param("SFO1", "400.1")});
    const std::string ser = sample_words({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16});
    // One text serves as acqus, acqu2s and acqu3s, and one block of data as both ser and 1r, so
    // that each kind of damage reaches the raw reader and the reader of processed spectra in one
    // go.
    auto run = [&](const std::string& a, const std::string& data) {
        for (const char* name : {"set/5/acqus", "set/5/acqu2s", "set/5/acqu3s"}) put(name, a);
        put("set/5/ser", data);
        put("set/5/pdata/1/1r", data);
        for (const char* input : {"set/5/ser", "set/5/pdata/1/1r"}) expect_clean_outcome(input);
    };
    // The cuts start at an empty file and fall within keys, values and the array of ##$P alike.
    for (size_t cut = 0; cut <= acq.size(); cut += 5) run(acq.substr(0, cut), ser);
    // Steps of three bytes against words of four leave many of the files ending inside a word, for
    // example after 3, 6 or 9 bytes; the first one is empty.
    for (size_t cut = 0; cut <= ser.size(); cut += 3) run(acq, ser.substr(0, cut));
    for (size_t at = 0; at < acq.size(); at += 2) {
        std::string flipped = acq;
        // Flipping these two bits keeps the length but breaks the syntax: a line feed (0x0a)
        // becomes '+' and joins two lines, '=' becomes a control character, and 'T' becomes 'u'.
        flipped[at] = static_cast<char>(flipped[at] ^ 0x21);
        run(flipped, ser);
    }
}

// A fid read through this road gives the samples the XWinNMR reader gives, imaginary parts
// included: otherwise its spectrum would come out mirrored about the carrier.
// Both roads give the same samples and the same sweep width, whichever of the width's two lines
// the acqus holds (##$SW in ppm, ##$SW_h in Hz: 10 ppm at 400.1 MHz is 4001 Hz).
TEST_F(BrukerUnixImport, FidGivesTheSamplesAndTheWidthOfTheXWinNmrRoad) {
    const struct {
        const char* name;
        std::vector<std::string> width;
    } cases[] = {
        {"SW alone", {param("SW", "10")}},
        {"SW_h alone", {param("SW_h", "4001")}},
        {"both", {param("SW_h", "4001"), param("SW", "10")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> lines = {param("TD", "6"), param("SFO1", "400.1")};
        lines.insert(lines.end(), c.width.begin(), c.width.end());
        // The title is that of the other reader, and the Unix road is reached by its keyword
        // below; both imports thus read the very same acqus.
        acqus("set/1", lines, kavo_test::XWIN_35);
        put("set/1/fid", sample_words({1, 2, -3, 4, 5, -6}));
        ASSERT_EQ(import("set/1/fid", "XWINNMR"), CODE_XWINNMR) << message;
        // A copy is needed, since the second import replaces the output.
        const points xwin = output_points();
        // The samples are first checked against fixed values: two roads that made the same mistake
        // would otherwise agree with each other and pass.
        ASSERT_EQ(xwin, (points{{1, -2}, {-3, -4}, {5, 6}}));
        EXPECT_NEAR(translated.header.sweep_width[0], 4001.0, 0.01);
        ASSERT_EQ(import("set/1/fid", "BRUKERUNIX1"), CODE_BRUKERUNIX1) << message;
        EXPECT_EQ(output_points(), xwin);
        EXPECT_NEAR(translated.header.sweep_width[0], 4001.0, 0.01);
    }
}

// A ser read through this road arrives as the TopSpin reader makes it: the scheme of FnMODE (or
// of MC2 where FnMODE is undefined), the sine rows of a States or States-TPPI pair negated, and
// the delays of a series' vdlist; otherwise a phase-sensitive spectrum would come out mirrored in
// F1, and a macro of another scheme would run on it.
TEST_F(BrukerUnixImport, SerGivesTheSetOfTheTopSpinRoad) {
    const std::string rows = sample_words({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16});
    // The two scales differ by one here: MC2 4 gives the scheme of FnMODE 5, and MC2 3 that of
    // FnMODE 4. MC2 is asked when FnMODE is 0 or absent; with neither of them to go by, the type
    // stays empty.
    struct Case {
        const char* fnmode;  // null: no FnMODE line
        const char* mc2;     // null: no proc2s
        const char* type;
        bool sine_negated;
    } cases[] = {
        {"1", nullptr, "2D_MAGNITUDE", false},    {"3", nullptr, "2D_TPPI", false},
        {"4", nullptr, "2D_HYPERCOMPLEX", true},  {"5", nullptr, "2D_STATESTPPI", true},
        {"6", nullptr, "2D_ECHOANTIECHO", false}, {"0", "4", "2D_STATESTPPI", true},
        {nullptr, "3", "2D_HYPERCOMPLEX", true},  {"0", nullptr, "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "FnMODE " << (c.fnmode ? c.fnmode : "-") << ", MC2 " << (c.mc2 ? c.mc2 : "-"));
        // A proc2s from an earlier case would give a scheme to the last one, which has to end up
        // without any.
        fs::remove_all(path("set"));
        std::vector<std::string> indirect{param("TD", "4")};
        if (c.fnmode) indirect.push_back(param("FnMODE", c.fnmode));
        if (c.mc2)
            put("set/1/pdata/1/proc2s",
                kavo_test::bruker_params(kavo_test::UNIX_TITLE, {param("MC2", c.mc2)}));
        put("set/1/vdlist", "1s\n0.5s\n0.25s\n0.1s\n");
        put("set/1/ser", rows);
        put("set/1/acqu2s", kavo_test::bruker_params(kavo_test::UNIX_TITLE, indirect));
        // The imports of this test use no keyword, so the title alone chooses the road. This first
        // acqus goes to the TopSpin reader; below it is written again with the same lines and the
        // other title, while the rest of the folder stays as it is.
        acqus("set/1", {param("TD", "4"), param("SFO1", "400.1"), param("SW", "10")}, kavo_test::TOPSPIN_21);
        ASSERT_EQ(import("set/1/ser"), CODE_TOPSPIN) << message;
        const points topspin = output_points();
        const cdff_header by_topspin = translated.header;
        // Point 2 is the first point of the second row, made of words 5 and 6. It normally reads
        // (5, -6); in a sine row both parts change sign once more, giving (-5, 6).
        ASSERT_EQ(topspin[2], (c.sine_negated ? std::complex<float>(-5, 6) : std::complex<float>(5, -6)));
        EXPECT_STREQ(by_topspin.process_type, c.type);

        acqus("set/1", {param("TD", "4"), param("SFO1", "400.1"), param("SW", "10")});
        ASSERT_EQ(import("set/1/ser"), CODE_BRUKERUNIX2) << message;
        // The other road's samples, checked above, now serve as the expected ones, sine rows
        // included.
        EXPECT_EQ(output_points(), topspin);
        EXPECT_STREQ(translated.header.process_type, by_topspin.process_type);
        // The vdlist has four delays; the fifth entry is compared too, so the roads must also
        // agree on what follows the end of the list.
        for (int i = 0; i < 5; ++i) EXPECT_FLOAT_EQ(translated.header.d1_list[i], by_topspin.d1_list[i]) << i;
    }
}

// The list lays the record out field after field, as the compiler does, with nothing left over:
// a field the record gained and the list lacks shows as a gap.
TEST(HeaderFieldList, HeaderFieldListCoversTheRecord) {
    size_t end = 0;
    for (const header_field& f : header_fields()) {
        SCOPED_TRACE(f.name);
        // The end of the field before is rounded up to this field's alignment: an end of 5 and an
        // alignment of 4 give (5 + 3) / 4 * 4 = 8. A larger offset means that something lies
        // between the two.
        EXPECT_EQ(f.offset, (end + f.alignment - 1) / f.alignment * f.alignment)
            << "a field before it is missing";
        // The end is taken from the field's real offset, not from the expected one, so a single
        // gap is reported once and not for every field after it.
        end = f.offset + f.size;
    }
    // The size of a record is a multiple of its alignment, so the padding at its end has to be
    // added before the two are compared.
    EXPECT_EQ((end + alignof(cdff_header) - 1) / alignof(cdff_header) * alignof(cdff_header),
              sizeof(cdff_header))
        << "a field after the last one listed is missing";
}

namespace {

// What a data set of the comparison below is.
struct road_set {
    // These two facts decide which differences are admissible: the conditions below test them
    // before they accept a field that differs.
    bool two_d;
    bool f1_frequency;  // F1 of a 2D set is a frequency axis (not the delay list of a series)
};

using kavo_test::within_a_point;

// A field the Unix road leaves other than the XWinNMR/TopSpin road, why, and what must still hold
// between the Unix road's record `u` and the other's `x`.
struct road_difference {
    const char* field;
    const char* why;
    // The Unix road's record comes first, and swapping the two would break conditions that are not
    // symmetric, such as that of the spectrometer. Lambdas without a capture convert to this plain
    // pointer.
    bool (*holds)(const cdff_header& u, const cdff_header& x, const road_set& set);
};

// The table excuses a field by name, but only as far as its condition holds; a field that is not
// listed must be the same on both roads. When a reader changes, the reason and the condition here
// have to change with it.
const road_difference road_differences[] = {
    {"spectrometer", "each road names its own data system",
     [](const cdff_header& u, const cdff_header& x, const road_set&) {
         // The Unix road puts the dimensions in front, as in "1D Bruker Unix", so its name is
         // searched for; the other name is fixed and compared whole.
         return std::strstr(u.spectrometer, "Bruker Unix") &&
                std::strcmp(x.spectrometer, "Bruker XWinNMR") == 0;
     }},
    {"date",
     "the Unix road reads ##$DATE (UTC); the other the first \"$$\" line of acqus (the instrument's own "
     "local time), ##$DATE only where that line comes first",
     [](const cdff_header& u, const cdff_header& x, const road_set&) { return u.date[0] && x.date[0]; }},
    {"comment",
     "the Unix road writes ##$INSTRUM and ##$SOLVENT of acqus, then ##$TI of procs; the other ##$TI, "
     "then the title file",
     [](const cdff_header& u, const cdff_header&, const road_set&) {
         // The solvent with its separator must be in the text, which shows that the comment was
         // built the way the reason says and is not just different.
         return std::strstr(u.comment, (std::string(u.solvent) + ", ").c_str()) != nullptr;
     }},
    {"domain", "of a 1D set the other road marks dimension 2 (which has one point) a time domain as well",
     [](const cdff_header& u, const cdff_header& x, const road_set& set) {
         // This is allowed for 1D sets alone. In a 2D set dimension 2 is a real axis, and a
         // difference in its domain fails.
         return !set.two_d && u.points[1] == 1 && u.domain[0] == x.domain[0] && u.domain[2] == x.domain[2] &&
                u.domain[3] == x.domain[3];
     }},
    {"acquisition_mode",
     "the Unix road's acqu2s reader marks dimensions 3 and 4 (one point each) complex as well",
     [](const cdff_header& u, const cdff_header& x, const road_set& set) {
         // The opposite of the domain above: allowed in 2D sets alone, and then just for the two
         // dimensions that have one point; the modes of the real axes must agree.
         return set.two_d && u.points[2] == 1 && u.points[3] == 1 &&
                u.acquisition_mode[0] == x.acquisition_mode[0] &&
                u.acquisition_mode[1] == x.acquisition_mode[1];
     }},
    {"offset",
     "the Unix road places point 0 at ##$OFFSET of procs and proc2s as written (rounded by the "
     "instrument), the other the carrier at SFO1 less SF of the processing: they agree within 0.003 "
     "point, as the reference readers find; a 1D set's dimension 2 holds ##$O2 on the Unix road; F1 of "
     "a series is a delay list, whose offset no axis reads",
     [](const cdff_header& u, const cdff_header& x, const road_set& set) {
         // Dimension 1 is checked in every set, dimension 2 just where F1 is a frequency axis, so
         // neither O2 of a 1D set nor the offset of a delay list can fail the comparison.
         // Dimensions 3 and 4 must be equal.
         return within_a_point(u.offset[0], x.offset[0], u.sweep_width[0], u.points[0]) &&
                (!set.two_d || !set.f1_frequency ||
                 within_a_point(u.offset[1], x.offset[1], u.sweep_width[1], u.points[1])) &&
                u.offset[2] == x.offset[2] && u.offset[3] == x.offset[3];
     }},
};

}  // namespace

// One experiment folder through both roads: the samples are the same and so is every field of
// the record, but for the differences named above. The made sets give their widths in ppm and in
// Hz (SW x SFO1 = SW_h, as the instrument writes them); the acqu2s's SW_h is stale, as the
// instrument leaves it (the COSY set below has one too).
TEST_F(BrukerUnixImport, BothRoadsGiveTheSameRecordOfOneFolder) {
    const std::string acqus =
        kavo_test::bruker_params(kavo_test::TOPSPIN_21, kavo_test::topspin_acqus_lines(true));
    const std::string procs = kavo_test::bruker_params(
        kavo_test::TOPSPIN_21, {param("OFFSET", "10.95438"), param("SF", "400.13"), param("SI", "32768"),
                                param("SR", "0"), param("SW_p", "5001.648529375"), param("TI", "<>")});
    // The product SW x SFO1 is 10.2 x 400.13188235 = 4081.3452 Hz, the SW_p of the proc2s below;
    // SW_h says 6666.67 Hz. Both roads must settle on one width for F1 despite that.
    const std::string acqu2s = kavo_test::bruker_params(
        kavo_test::TOPSPIN_21,
        {"##ORIGIN= Bruker BioSpin GmbH", "##OWNER= Administrator", param("BF1", "400.13"),
         param("FnMODE", "4"), param("NUC1", "<1H>"), param("O1", "1882.35"), param("SFO1", "400.13188235"),
         param("SW", "10.2"), param("SW_h", "6666.66666666667"), param("TD", "4")});
    const std::string proc2s = kavo_test::bruker_params(
        kavo_test::TOPSPIN_21,
        {param("OFFSET", "9.80437"), param("SF", "400.13"), param("SI", "1024"), param("SW_p", "4081.3452")});
    std::vector<int32_t> words;
    // Since 101 is a prime, i * 37 % 101 does not repeat within 64 steps: the words are all
    // different, between -50 and 50, and a sample that is shifted or swapped shows up.
    for (int i = 0; i < 64; ++i) words.push_back(i * 37 % 101 - 50);
    put("made/1/acqus", acqus);
    put("made/1/pdata/1/procs", procs);
    put("made/1/pdata/1/title", "a made set\r\nCDCl3\r\n");
    put("made/1/fid", sample_words(std::vector<int32_t>(words.begin(), words.begin() + 16)));
    put("made/2/acqus", acqus);
    put("made/2/acqu2s", acqu2s);
    put("made/2/pdata/1/procs", procs);
    put("made/2/pdata/1/proc2s", proc2s);
    put("made/2/ser", sample_words(words));
    // The same experiment without its processing folder: each road places F1 by acqu2s alone.
    put("made/3/acqus", acqus);
    // Without a proc2s there is no OFFSET for F1, so its place follows from SFO1, O1 and BF1 of
    // this file.
    put("made/3/acqu2s", acqu2s);
    put("made/3/ser", sample_words(words));

    struct Case {
        std::string data;  // the fid or ser
        const char* keyword;
        int16_t code;
        road_set set;
    };
    // A vector, because the instrument's own sets are added to the made ones where they are at
    // hand.
    std::vector<Case> cases = {
        {path("made/1/fid"), "TOPSPIN", CODE_TOPSPIN, {false, false}},
        {path("made/2/ser"), "TOPSPIN", CODE_TOPSPIN, {true, true}},
        {path("made/3/ser"), "TOPSPIN", CODE_TOPSPIN, {true, true}},
    };
    // Without the shared data the test still runs on the made sets, and a line in the output says
    // what was left out.
    if (kavo_test::testdata_dir().empty()) {
        std::printf("shared/testdata not present: the instrument's own sets are left out.\n");
    } else {
        const fs::path bruker = kavo_test::testdata_dir() / "bruker";
        for (const auto& s : kavo_test::BRUKER_REAL_FIDS)
            cases.push_back({(bruker / s.fid).string(), s.keyword, s.code, {false, false}});
        const struct {
            const char* data;
            const char* keyword;
            int16_t code;
            road_set set;
        } sets[] = {
            {"coffee/23/ser", "TOPSPIN", CODE_TOPSPIN, {true, true}},
            {"cyclosporin_cosy/cyclosporin_cosy/1/ser", "TOPSPIN", CODE_TOPSPIN, {true, true}},
            {"inversionRecovery2D/inversionRecovery2D/1/ser", "TOPSPIN", CODE_TOPSPIN, {true, false}},
        };
        for (const auto& s : sets) cases.push_back({(bruker / s.data).string(), s.keyword, s.code, s.set});
        // The 2D sets again from copies without pdata: the parameter files copied, the ser linked.
        for (const auto& s : sets) {
            // F1 of a series is a delay list, so there is no carrier for acqu2s to place and a
            // copy would test nothing new.
            if (!s.set.f1_frequency) continue;
            const fs::path from = (bruker / s.data).parent_path();
            // The folder above the experiment names the copy, so coffee/23 becomes bare/coffee/1
            // and the copies do not overwrite one another.
            const std::string copy = "bare/" + from.parent_path().filename().string() + "/1";
            for (const char* name : {"acqus", "acqu2s"})
                put(copy + "/" + name, kavo_test::read_file_bytes((from / name).string()));
            // The link has to come after the parameter files, whose writing creates the folder. It
            // spares a copy of the ser.
            fs::create_symlink(from / "ser", path(copy + "/ser"));
            cases.push_back({path(copy + "/ser"), s.keyword, s.code, s.set});
        }
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.data);
        ASSERT_EQ(import("", c.keyword, c.data), c.code) << message;
        // Samples and record are both copied here, before the Unix road replaces them with its
        // own.
        const points by_other = output_points();
        const cdff_header other = translated.header;
        ASSERT_EQ(import("", c.set.two_d ? "BRUKERUNIX2" : "BRUKERUNIX1", c.data),
                  c.set.two_d ? CODE_BRUKERUNIX2 : CODE_BRUKERUNIX1)
            << message;
        // Compared as one truth value, so that a failure prints a short line and not every point
        // of a large set.
        EXPECT_TRUE(output_points() == by_other) << "the samples differ";
        kavo_test::expect_one_record(
            translated.header, other, "the Unix road gives", "the " + std::string(c.keyword) + " road",
            [&](const char* field, const cdff_header& u, const cdff_header& x) {
                // A field found in the table brings its reason and the verdict of its condition
                // for this set; for any other field the default value excuses nothing.
                const road_difference* d = kavo_test::difference_of(road_differences, field);
                return d ? kavo_test::allowed_difference{d->why, d->holds(u, x, c.set)}
                         : kavo_test::allowed_difference{};
            });
    }
}

namespace {

// What the Unix road's processed spectrum leaves other than the XWinNMR/TopSpin processed road
// besides the differences above.
const road_difference processed_differences[] = {
    {"acquisition_mode", "the Unix road marks dimension 2 (one point) of a spectrum complex as well",
     [](const cdff_header& u, const cdff_header& x, const road_set&) {
         // Dimension 2 may differ just while it has one point; the modes of the three other
         // dimensions must be equal.
         return u.points[1] == 1 && u.acquisition_mode[0] == x.acquisition_mode[0] &&
                u.acquisition_mode[2] == x.acquisition_mode[2] &&
                u.acquisition_mode[3] == x.acquisition_mode[3];
     }},
    {"total_lb",
     "the Unix road takes only ##$OFFSET and ##$TI of procs; the other keeps ##$LB, the broadening the "
     "spectrum was made with",
     [](const cdff_header& u, const cdff_header&, const road_set&) {
         // The Unix road must leave the broadening at 0. The made procs gives LB 0.3, so the field
         // does differ between the roads.
         return u.total_lb[0] == 0 && u.total_lb[1] == 0;
     }},
};

}  // namespace

// One processed spectrum through the Unix road (its acqus titled as the XWinNMR and TopSpin reader
// does not know) and through that reader: the record is one but for the differences named here.
TEST_F(BrukerUnixImport, ProcessedSpectrumGivesOneRecordOnBothRoads) {
    struct Case {
        std::string folder;  // an experiment folder with acqus and pdata/1/procs, 1r, 1i
        const char* keyword;
        int16_t code;
    };
    // A made spectrum of 16 points, its procs as the instrument writes them (SF = BF1 + SR, OFFSET
    // the ppm of point 0).
    put("made/1/acqus",
        kavo_test::bruker_params(
            kavo_test::TOPSPIN_21,
            {"##OWNER= Administrator", "$$ 2012-06-02 05:48:12.453 -0500  Administrator@TOPSPIN",
             param("AQ_mod", "3"), param("BF1", "400.13"), param("DATE", "1338634092"),
             param("DECIM", "2432"), param("DSPFVS", "21"), param("GRPDLY", "76"),
             param("INSTRUM", "<spect>"), param("NS", "16"), param("NUC1", "<1H>"), param("NUCLEUS", "<off>"),
             param("O1", "1882.35"), param("PULPROG", "<zg30>"), param("SFO1", "400.13188235"),
             param("SOLVENT", "<CDCl3>"), param("SW", "12.5"), param("SW_h", "5001.648529375"),
             param("TD", "32")}));
    // The numbers belong together: O1 / SF = 1882.35 / 400.13 is 4.70435 ppm at the centre, half
    // the width is 5001.6485 / 400.13 / 2 = 6.25003 ppm, and their sum is the OFFSET of 10.95438.
    // Changing one of them alone would set the two roads apart.
    put("made/1/pdata/1/procs",
        kavo_test::bruker_params(
            kavo_test::TOPSPIN_21,
            {param("BYTORDP", "0"), param("LB", "0.3"), param("OFFSET", "10.95438"), param("SF", "400.13"),
             param("SI", "16"), param("SR", "0"), param("SW_p", "5001.648529375"), param("TI", "<>")}));
    std::vector<int32_t> re, im;
    // The real and imaginary values follow different patterns, so that a 1r and a 1i taken for
    // each other would be noticed.
    for (int i = 0; i < 16; ++i) re.push_back(i * 37 % 101 - 50), im.push_back(i * 11 % 29 - 14);
    put("made/1/pdata/1/1r", sample_words(re));
    put("made/1/pdata/1/1i", sample_words(im));
    std::vector<Case> cases = {{path("made/1"), "TOPSPIN", CODE_TOPSPIN}};
    if (kavo_test::testdata_dir().empty()) {
        std::printf("shared/testdata not present: the instrument's own spectra are left out.\n");
    } else {
        const fs::path bruker = kavo_test::testdata_dir() / "bruker";
        cases.push_back({(bruker / "aspirin-1h-processed/1").string(), "XWINNMR", CODE_XWINNMR});
        cases.push_back({(bruker / "coffee/20").string(), "TOPSPIN", CODE_TOPSPIN});
        cases.push_back({(bruker / "cyclosporin_1h/cyclosporin_1h/1").string(), "TOPSPIN", CODE_TOPSPIN});
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder);
        const std::string acqus = kavo_test::read_file_bytes(c.folder + "/acqus");
        // The folder is written twice, under x/ with its own acqus and under u/ with another
        // title, and the source folder is left untouched.
        for (const char* road : {"x", "u"}) {
            const std::string at = std::string(road) + "/set/1/";
            fs::remove_all(path(road));
            // The same lines under a title that leaves the set to the Unix road.
            const size_t line_end = acqus.find_first_of("\r\n");
            // Everything from the first line break on is kept, so the title is replaced and the
            // original line ends stay. substr() throws if the acqus has no line break, so each
            // folder listed must have one.
            put(at + "acqus", road[0] == 'x' ? acqus : kavo_test::UNIX_TITLE + acqus.substr(line_end));
            for (const char* f : {"pdata/1/procs", "pdata/1/1r", "pdata/1/1i"})
                if (fs::exists(c.folder + "/" + f))
                    put(at + f, kavo_test::read_file_bytes(c.folder + "/" + f));
        }
        // The copy under x/ is read first, with the keyword of its reader; the one under u/ needs
        // no keyword, because its title already leads to the Unix road.
        ASSERT_EQ(import("x/set/1/pdata/1/1r", c.keyword), c.code) << message;
        const cdff_header other = translated.header;
        const points by_other = output_points();
        ASSERT_EQ(import("u/set/1/pdata/1/1r"), CODE_BRUKERUNIX_1R) << message;
        EXPECT_TRUE(output_points() == by_other) << "the samples differ";
        kavo_test::expect_one_record(
            translated.header, other, "the Unix road gives", "the " + std::string(c.keyword) + " road",
            [](const char* field, const cdff_header& u, const cdff_header& x) {
                const road_difference* d = kavo_test::difference_of(processed_differences, field);
                // The order of the two searches matters. Both tables list acquisition_mode, and
                // the condition in road_differences demands a 2D set, so with that entry found
                // first the difference of a spectrum would be refused.
                if (!d) d = kavo_test::difference_of(road_differences, field);
                // The spectra here have one dimension, hence false for both facts.
                return d ? kavo_test::allowed_difference{d->why, d->holds(u, x, {false, false})}
                         : kavo_test::allowed_difference{};
            });
    }
}

// The SGI forms of the Unix road differ from it in the sample words alone: of one folder they
// make the record the Unix road makes, but for the name of the data system.
TEST_F(BrukerUnixImport, SgiFormsGiveTheRecordOfTheUnixRoad) {
    // The lines include arrays of 32 values, whose numbers stand on a line of their own without a
    // key and must not be taken for parameters. SW x SFO1 = 238.7325 x 100.6227606 agrees with
    // SW_h, so the width is not in doubt.
    const std::vector<std::string> lines = {
        "##ORIGIN= Bruker Analytische Messtechnik GmbH",
        "##OWNER= nmrsu",
        "$$ Mon Mar 13 14:02:11 2000 MET  nmrsu@amx400",
        param("AQ_mod", "1"),
        param("BF1", "100.6127"),
        param("BYTORDA", "1"),
        param("D", "(0..31)"),
        "0 1.5 0.03 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0",
        param("DATE", "952952531"),
        param("DECIM", "16"),
        param("DSPFVS", "10"),
        param("INSTRUM", "<amx400>"),
        param("NS", "1024"),
        param("NUC1", "<13C>"),
        param("NUCLEUS", "<off>"),
        param("O1", "10060.6"),
        param("P", "(0..31)"),
        "0 7.8 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0",
        param("PULPROG", "<zgpg30>"),
        param("SFO1", "100.6227606"),
        param("SOLVENT", "<DMSO>"),
        param("SW", "238.7325"),
        param("SW_h", "24021.9231949395"),
        param("TD", "16")};
    std::vector<int32_t> words;
    // Values between -50 and 50 fit in 24 bits, so an SGI word and a plain big-endian word give
    // the same number: -50 is ff ff ff ce in both readings.
    for (int i = 0; i < 32; ++i) words.push_back(i * 37 % 101 - 50);
    acqus("sgi/1", lines);
    // The words are written big-endian, in agreement with BYTORDA 1 above, so the plain Unix form
    // can read them too.
    put("sgi/1/fid", sample_words(std::vector<int32_t>(words.begin(), words.begin() + 16), true));
    acqus("sgi/2", lines);
    put("sgi/2/acqu2s",
        kavo_test::bruker_params(kavo_test::UNIX_TITLE,
                                 {param("NUC1", "<1H>"), param("SFO1", "400.13"), param("SW", "10"),
                                  param("SW_h", "4001.3"), param("TD", "2")}));
    // The 32 words are two rows of TD 16, as TD 2 of the acqu2s says.
    put("sgi/2/ser", sample_words(words, true));
    const struct {
        const char* data;
        const char* unix_keyword;
        const char* sgi_keyword;
        int16_t sgi_code;
    } forms[] = {{"sgi/1/fid", "BRUKERUNIX1", "BRUKERUNIXSGI1", CODE_BRUKERUNIXSGI1},
                 {"sgi/2/ser", "BRUKERUNIX2", "BRUKERUNIXSGI2", CODE_BRUKERUNIXSGI2}};
    for (const auto& form : forms) {
        SCOPED_TRACE(form.sgi_keyword);
        ASSERT_NE(import(form.data, form.unix_keyword), 0) << message;
        // This must be a copy and not a reference, or the second import would change it and the
        // record would be compared with itself.
        const cdff_header unix_road = translated.header;
        ASSERT_EQ(import(form.data, form.sgi_keyword), form.sgi_code) << message;
        kavo_test::expect_one_record(translated.header, unix_road, "the SGI form gives", "the Unix road",
                                     [](const char* field, const cdff_header&, const cdff_header&) {
                                         // The same reason is returned for each field, but the
                                         // flag beside it is true for the spectrometer alone, so a
                                         // difference in any other field fails.
                                         return kavo_test::allowed_difference{
                                             "each form names its own data system",
                                             std::strcmp(field, "spectrometer") == 0};
                                     });
        // Two records could agree and both be wrong, so two fields are also checked against the
        // acqus. The nucleus has to come from NUC1, as NUCLEUS says "off" here.
        EXPECT_STREQ(translated.header.nucleus[0], "13C");
        EXPECT_STREQ(translated.header.solvent, "DMSO");
    }
}
