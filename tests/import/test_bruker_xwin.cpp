/*
 * Checks the import of XWinNMR and TopSpin data sets: raw fid and ser files, processed 1r and 2rr
 * spectra, and the text parameter files beside them. Tests on made-up sets write a folder tree
 * with put(), import one file of it and compare the header, the samples, the output name and the
 * boxes shown. Tests on instrument files import them from the shared data folder and compare with
 * reference values. Boxes add up until services().reset(), and files of an earlier case stay on
 * disk, so cases that depend on a missing file or a first warning remove or reset them beforehand.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "data/units.h"
#include "import/bruker_xwin.h"
#include "test_bruker_fixture.h"

namespace fs = std::filesystem;
using kavo_test::param;
using kavo_test::sample_words;
using kavo_test::services;
using points = std::vector<std::complex<float>>;

namespace {

// Both helpers write files and never delete any. A second call overwrites the files of the same
// name and leaves the others in place, so a test that needs a file to be absent has to remove it
// itself.
class XwinImport : public kavo_test::BrukerImportTest {
   protected:
    // set/<experiment>/fid (or ser) beside acqus (and acqu2s).
    void raw_set(const std::string& experiment, const std::string& title,
                 const std::vector<std::string>& acqus, const std::string& data,
                 const char* data_name = "fid") {
        put("set/" + experiment + "/acqus", kavo_test::bruker_params(title, acqus));
        // For a ser the caller also writes acqu2s, before or after this call but ahead of the
        // import, because the number of rows comes from there.
        put("set/" + experiment + "/" + data_name, data);
    }
    // set/10/pdata/1/1r and 1i beside procs and title; acqus in set/10.
    void processed_set(const std::vector<std::string>& procs, const std::string& real,
                       const std::string& imag) {
        put("set/10/acqus", kavo_test::bruker_params(kavo_test::TOPSPIN_21, {param("TD", "8")}));
        // An empty procs or imag means that the file is not written, which is how a test gets a
        // processed set with a part missing. It does not remove one from an earlier call. The
        // acqus and the title are written in either case.
        if (!procs.empty())
            put("set/10/pdata/1/procs", kavo_test::bruker_params(kavo_test::TOPSPIN_21, procs));
        put("set/10/pdata/1/title", "a\r\nb");
        put("set/10/pdata/1/1r", real);
        if (!imag.empty()) put("set/10/pdata/1/1i", imag);
    }
};

// A full parameter file in which several lines compete or need conversion. The lines after D and P
// are arrays whose second element counts, giving a delay of 1.5 and a pulse length of 9.5. NUC1
// gives the nucleus although NUCLEUS says off, GRPDLY 67.98 is rounded to 68, and the time in the
// "$$" line comes ahead of DATE.
const std::vector<std::string> full_acqus = {
    "##OWNER= nmrsu",
    "$$ 2017-06-01 14:25:36.520 +0200  nmrsu@spect",
    "$$ /opt/data/acqus",
    param("D", "(0..63)"),
    "0 1.5 0.03 0",
    param("DATE", "1138699492"),
    param("DECIM", "2218"),
    param("DSPFVS", "20"),
    param("GRPDLY", "67.98"),
    param("NS", "32"),
    param("NUC1", "<1H>"),
    param("NUCLEUS", "<off>"),
    param("O1", "3088.5"),
    param("P", "(0..63)"),
    "0 9.5 19",
    param("PULPROG", "<zg30>"),
    param("SFO1", "500.1331"),
    param("SOLVENT", "<CDCl3>"),
    param("SW", "18.024"),
    param("TD", "8"),
    param("AQ_mod", "1"),
};

}  // namespace

// The first line of acqus picks the reader. The letter case of the program name is free, but
// "Parameter File" with a capital F already fails. A name needs a version number with it: "TopSpin
// pl 5" and "Version xw" go to the Unix reader, and so does xwin-nmr10.1. "Parameter list" counts
// as XWinNMR with no version at all.
TEST_F(XwinImport, VersionLineChoosesXwinOrTopspinOrLeavesTheSetToOtherReaders) {
    struct Case {
        const char* first_line;
        int16_t code;
    } cases[] = {
        {"##TITLE= Parameter file, Version xwin-nmr2.6", CODE_XWINNMR},
        {"##TITLE= Parameter file, XWIN-NMR\t\tVersion 3.5", CODE_XWINNMR},
        {"##TITLE= Parameter file, TOPSPIN\t\tVersion 2.1", CODE_TOPSPIN},
        {"##TITLE= Parameter file, TopSpin Version 2.1", CODE_TOPSPIN},
        {"##TITLE= Parameter list", CODE_XWINNMR},
        {"##TITLE= Parameter LIST", CODE_XWINNMR},
        {"##TITLE= Parameter file, Version xwin-nmr10.1", CODE_BRUKERUNIX1},
        {"##TITLE= Parameter file, Version xw", CODE_BRUKERUNIX1},
        {"##TITLE= Parameter file, TopSpin 3.5 pl 5", CODE_TOPSPIN},
        {"##TITLE= Parameter file, TopSpin 4.0.7", CODE_TOPSPIN},
        {"##TITLE= Parameter file, TopSpin pl 5", CODE_BRUKERUNIX1},
        {"##TITLE= Parameter file, TopSpin", CODE_BRUKERUNIX1},
        {"##TITLE= Parameter File, TOPSPIN Version 2.1", CODE_BRUKERUNIX1},
        {"##TITLE= Parameter file", CODE_BRUKERUNIX1},
        {"", CODE_BRUKERUNIX1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first_line);
        raw_set("10", c.first_line, {param("TD", "4")}, sample_words({1, 2, 3, 4}));
        // The sets that are turned down here are still imported, by the Bruker Unix reader, so the
        // code returned tells the readers apart. Every case rewrites the same folder, which leaves
        // the first line as the only difference.
        EXPECT_EQ(import("set/10/fid"), c.code) << message;
        if (c.code == CODE_TOPSPIN) {
            EXPECT_EQ(message, "Starting translation for " + path("set/10/fid") + " of TopSpin NMR type.");
        }
    }
}

// The parameter files say whose set it is, not the folder's name: an experiment copied to a folder
// with a word for its name, or numbered past any instrument's count, is read as from its number.
TEST_F(XwinImport, ExperimentFolderMayHaveAnyName) {
    struct Case {
        const char* folder;
        int16_t code;
        const char* output;
    } cases[] = {
        {"0", CODE_TOPSPIN, "$set_0"},
        {"abc", CODE_TOPSPIN, "$set_abc"},
        {"12", CODE_TOPSPIN, "$set_12"},
        {"12a", CODE_TOPSPIN, "$set_12a"},
        {"1000", CODE_TOPSPIN, "$set_1000"},
        {"99999", CODE_TOPSPIN, "$set_99999"},
        {"1234567890", CODE_TOPSPIN, "$set_1234567890"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder);
        raw_set(c.folder, kavo_test::TOPSPIN_21, {param("TD", "4")}, sample_words({1, 2, 3, 4}));
        EXPECT_EQ(import(std::string("set/") + c.folder + "/fid"), c.code) << message;
        // The output name joins the data set's folder and the experiment's folder with an
        // underscore, and the experiment part is copied as text: "12a" stays "12a" and
        // "1234567890" is not cut or turned into a number.
        EXPECT_EQ(output_name(), c.output);
    }
}

TEST_F(XwinImport, RawFidGivesItsHeaderAndConjugatedSamples) {
    // TD 8 gives four complex points. The second word of each pair is negated, so the pair 7, -8
    // comes back as (7, 8) and -5, 6 as (-5, -6).
    raw_set("10", kavo_test::TOPSPIN_21, full_acqus, sample_words({1, 2, 3, 4, -5, 6, 7, -8}));
    // No title file exists in this set, so the comment is taken from TI. Its text runs over two
    // lines up to the closing bracket, and the line break becomes "; ".
    put("set/10/pdata/1/procs",
        kavo_test::bruker_params(kavo_test::TOPSPIN_21,
                                 {param("OFFSET", "15.18749"), "##$TI= <first", "second>"}));
    ASSERT_EQ(import("set/10/fid"), CODE_TOPSPIN) << message;
    EXPECT_EQ(output_name(), "$set_10");
    EXPECT_EQ(output_points(), (points{{1, -2}, {3, -4}, {-5, -6}, {7, 8}}));
    const cdff_header& h = translated.header;
    EXPECT_STREQ(h.spectrometer, "Bruker XWinNMR");
    EXPECT_EQ(h.points[0], 4);
    EXPECT_EQ(h.points[1], 1);
    EXPECT_EQ(h.domain[0], 0);
    EXPECT_EQ(h.acquisition_mode[0], 1);
    EXPECT_NEAR(h.sweep_width[0], 18.024 * 500.1331, 0.01);
    // Without SF or SR in procs and BF1 in acqus, 0 ppm lies at the basic frequency SFO1 - O1: the
    // carrier O1 above it. Point 0 then reads procs OFFSET.
    EXPECT_NEAR(h.offset[0], 3088.5, 0.01);
    EXPECT_FLOAT_EQ(h.frequency[0], 500.1331f);
    // Worked through: half the width is 4507.2 Hz, so point 0 lies 3088.5 + 4507.2 = 7595.7 Hz
    // above 0 ppm. Divided by the 0 ppm frequency, 500.1331 - 0.0030885 = 500.1300 MHz, that is
    // 15.1874 ppm and agrees with OFFSET within the tolerance.
    EXPECT_NEAR(point_to_ppm_d(h, 0, 0), 15.18749, 1e-4);
    EXPECT_EQ(h.averages, 32);
    EXPECT_EQ(h.decimation, 2218);
    EXPECT_EQ(h.dsp_firmware, 20);
    EXPECT_EQ(h.group_delay, 68);
    EXPECT_FLOAT_EQ(h.delay, 1.5f);
    EXPECT_FLOAT_EQ(h.pulse_length, 9.5f);
    EXPECT_STREQ(h.pulse_program, "zg30");
    EXPECT_STREQ(h.solvent, "CDCl3");
    EXPECT_STREQ(h.user, "nmrsu");
    // The text comes from the "$$" line and is cut after 24 characters, which drops the time zone
    // and keeps the blank before it.
    EXPECT_STREQ(h.date, "2017-06-01 14:25:36.520 ");
    EXPECT_STREQ(h.nucleus[0], "1H");
    EXPECT_STREQ(h.comment, "first; second");
    EXPECT_FALSE(scratch_left());
}

TEST_F(XwinImport, AcquisitionKeysTakeTheirValuesAsTheFileGivesThem) {
    // A sweep of -1 marks a case whose file gives no usable width. The default fid of 64 bytes
    // holds 16 words, or 8 complex points, and TD is held to that before it is halved: 65536 gives
    // 8, and so does 1e30. An odd TD loses its last word, so 7 gives 3. A width in ppm is
    // multiplied by SFO1: 10 x 400.13 = 4001.3 Hz.
    struct Case {
        const char* name;
        std::vector<std::string> lines;
        int32_t points;
        int16_t mode;
        float sweep;
        const char* date;
        size_t fid_bytes = 64;
    } cases[] = {
        {"TD 65536 beside 131072 bytes", {param("TD", "65536")}, 16384, 2, -1, "", 131072},
        {"TD bound by the fid, then halved", {param("TD", "65536")}, 8, 2, -1, ""},
        {"odd TD", {param("TD", "7")}, 3, 2, -1, ""},
        {"TD far beyond the range", {param("TD", "1e30")}, 8, 2, -1, ""},
        {"SW after SFO1", {param("SFO1", "400.13"), param("SW", "10"), param("TD", "4")}, 2, 2, 4001.3f, ""},
        // The order of the lines does not matter: the width in ppm takes the frequency given after it.
        {"SW before SFO1", {param("SW", "10"), param("SFO1", "400.13"), param("TD", "4")}, 2, 2, 4001.3f, ""},
        // The width in Hz where the file gives none in ppm; beside one in ppm, the ppm value holds.
        {"SW_h alone", {param("SFO1", "400.13"), param("SW_h", "6000"), param("TD", "4")}, 2, 2, 6000.0f, ""},
        {"SW_h before SW",
         {param("SFO1", "400.13"), param("SW_h", "6000"), param("SW", "10"), param("TD", "4")},
         2,
         2,
         4001.3f,
         ""},
        {"SW_h not a width", {param("SFO1", "400.13"), param("SW_h", "0"), param("TD", "4")}, 2, 2, -1, ""},
        {"AQ_mod 3", {param("AQ_mod", "3"), param("TD", "4")}, 2, 1, -1, ""},
        {"AQ_mod -1", {param("AQ_MOD", "-1"), param("TD", "4")}, 2, 1, -1, ""},
        {"AQ_mod 2", {param("aq_mod", "2"), param("TD", "4")}, 2, 2, -1, ""},
        {"no AQ_mod", {param("TD", "4")}, 2, 2, -1, ""},
        {"date in seconds",
         {param("DATE", "1138699492"), param("TD", "4")},
         2,
         2,
         -1,
         "Tue Jan 31 09:24:52 2006"},
        {"first date wins",
         {param("DATE", "259200"), "$$ later", param("TD", "4")},
         2,
         2,
         -1,
         "Sun Jan  4 00:00:00 1970"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The samples are all zero because only the header is compared here. The length of the
        // file does matter: 131072 bytes are 32768 words, so TD 65536 is reduced to 16384 points
        // in the first case.
        raw_set("1", kavo_test::TOPSPIN_21, c.lines, std::string(c.fid_bytes, '\0'));
        ASSERT_EQ(import("set/1/fid"), CODE_TOPSPIN) << message;
        EXPECT_EQ(translated.header.points[0], c.points);
        EXPECT_EQ(translated.header.acquisition_mode[0], c.mode);
        EXPECT_NEAR(translated.header.sweep_width[0], c.sweep > 0 ? c.sweep : 1.0, 0.01);  // none: 1 Hz
        // DATE counts seconds from the start of 1970 and is written out in universal time: 259200
        // is three days, hence 4 January at midnight. The "$$ later" line that follows it in that
        // case does not replace it.
        EXPECT_STREQ(translated.header.date, c.date);
    }
}

TEST_F(XwinImport, ByteOrderOfOneFileDoesNotReachTheNext) {
    // BYTORDA 1 and the swapped words belong together. The second set has neither, so it reads
    // correctly only if the byte order starts afresh: with the order left over from this file, its
    // first word 1 would come back as 16777216.
    raw_set("1", kavo_test::XWIN_35, {param("BYTORDA", "1"), param("TD", "4")},
            sample_words({1, 2, -3, 4}, true));
    ASSERT_EQ(import("set/1/fid"), CODE_XWINNMR) << message;
    EXPECT_EQ(output_points(), (points{{1, -2}, {-3, -4}}));
    raw_set("2", kavo_test::XWIN_35, {param("TD", "4")}, sample_words({1, 2, -3, 4}));
    ASSERT_EQ(import("set/2/fid"), CODE_XWINNMR) << message;
    EXPECT_EQ(output_points(), (points{{1, -2}, {-3, -4}}));
}

TEST_F(XwinImport, ProcessedSpectrumTakesItsAxisFromProcsAndItsCommentFromTheTitle) {
    // A processed spectrum has its real and imaginary parts in separate files, so SI 2 means two
    // complex points and is not halved as a TD would be. BYTORDP applies to both files. The TI
    // line is there to lose against the title file.
    processed_set(
        {param("SF", "500.13"), param("SI", "2"), param("SW_p", "9014.423"), param("OFFSET", "15.18749"),
         param("LB", "0.3"), param("BYTORDP", "1"), "##$TI= <not this>"},
        sample_words({100, -200}, true), sample_words({5, -6}, true));
    ASSERT_EQ(import("set/10/pdata/1/1r"), CODE_TOPSPIN) << message;
    EXPECT_EQ(output_name(), "$set_10.1");
    // Each point pairs a word of 1r with the negated word of 1i: 100 and 5 give (100, -5), -200
    // and -6 give (-200, 6).
    EXPECT_EQ(output_points(), (points{{100, -5}, {-200, 6}}));
    const cdff_header& h = translated.header;
    EXPECT_EQ(h.domain[0], 1);
    EXPECT_EQ(h.points[0], 2);
    // SF is 0 ppm: the record keeps the carrier, the offset's Hz above it.
    EXPECT_NEAR(h.offset[0], 500.13 * 15.18749 - 9014.423 / 2, 0.01);
    // In numbers: OFFSET is 500.13 x 15.18749 = 7595.72 Hz, less half the width, 4507.21 Hz,
    // leaves the carrier 3088.51 Hz above 0 ppm. The stored frequency is therefore SF plus
    // 0.0030885 MHz, not SF itself.
    EXPECT_FLOAT_EQ(h.frequency[0], float(500.13 + h.offset[0] / 1e6));
    EXPECT_NEAR(h.sweep_width[0], 9014.423, 0.001);
    EXPECT_FLOAT_EQ(h.total_lb[0], 0.3f);
    // The title's CR and LF each become ", ", which is why two separators stand between a and b.
    EXPECT_STREQ(h.comment, "a, , b");
    EXPECT_TRUE(services().boxes.empty());
}

TEST_F(XwinImport, ProcessedSetWithoutProcsWarnsOnceAndWithoutImaginaryPartReadsTheRealPart) {
    // The three parts of this test take one more file away each time: procs is missing from the
    // start, then 1i goes, then 1r. The first two losses still give a spectrum with a warning; the
    // last one is refused.
    processed_set({}, sample_words({1, 2, 3, 4, 5, 6, 7, 8}), sample_words({0, 0, 0, 0, 0, 0, 0, 0}));
    ASSERT_EQ(import("set/10/pdata/1/1r"), CODE_TOPSPIN) << message;
    EXPECT_EQ(kavo_test::boxes_besides_missing_axis(),
              std::vector<std::string>{"Failed to find a \"proc\" or \"procs\"\nWill try to continue. "});
    EXPECT_EQ(translated.header.points[0], 8);

    // A spectrum whose 1i was deleted keeps its real part; the imaginary part is 0, and said so.
    fs::remove(path("set/10/pdata/1/1i"));
    // The first import already filled the list of boxes. Without the reset, a text found below
    // could come from that run.
    services().reset();
    ASSERT_EQ(import("set/10/pdata/1/1r"), CODE_TOPSPIN) << message;
    EXPECT_TRUE(any_box_says("There is no \"1i\" beside the \"1r\" in\n" + path("set/10/pdata/1/")))
        << testing::PrintToString(services().box_texts());
    // This local name hides the alias points for the rest of the test, so the type is spelled out.
    const std::vector<std::complex<float>> points = output_points();
    ASSERT_EQ(points.size(), 8u);
    for (size_t i = 0; i < points.size(); ++i) {
        EXPECT_EQ(points[i].real(), float(i + 1)) << i;
        // Comparing with == accepts -0 as well as 0, so the check holds whether or not the sign of
        // the filled-in zeros is changed.
        EXPECT_EQ(points[i].imag(), 0.0f) << i;
    }
    EXPECT_FALSE(scratch_left());

    // Without its 1r there is no spectrum: the missing file is named.
    fs::remove(path("set/10/pdata/1/1r"));
    // The 1i is put back because it is now the file being imported; it has to exist so that the
    // missing 1r is what stops the import.
    put("set/10/pdata/1/1i", sample_words({0, 0, 0, 0, 0, 0, 0, 0}));
    // The earlier imports left their results in this folder. It is emptied so that the check below
    // shows that the refused import wrote nothing.
    fs::remove_all(path("out"));
    fs::create_directories(path("out"));
    services().reset();
    EXPECT_EQ(import("set/10/pdata/1/1i"), 0);
    ASSERT_FALSE(services().box_texts().empty());
    EXPECT_EQ(services().box_texts().back(), "Failed to find the \"1r\" of the processed spectrum in\n" +
                                                 path("set/10/pdata/1/") + "\n\nError in XWIN_Parm Module");
    EXPECT_TRUE(fs::is_empty(path("out")));
    EXPECT_FALSE(scratch_left());
}

TEST_F(XwinImport, ProcessedFileShorterThanItsSizeIsRefused) {
    // SI 100 needs 400 bytes and the files hold 16. A raw fid in the same state is shortened to
    // what it holds, but a processed spectrum is refused: its axis is spread over SI points, so
    // fewer points would no longer match it.
    processed_set({param("SI", "100")}, sample_words({1, 2, 3, 4}), sample_words({1, 2, 3, 4}));
    EXPECT_EQ(import("set/10/pdata/1/1r"), 0);
    EXPECT_EQ(services().box_texts().back(),
              "The file is shorter than its header says.\n\nError in XWIN_Data Module");
    EXPECT_FALSE(scratch_left());
}

TEST_F(XwinImport, TitleBytesBecomeTheComment) {
    // The NUL case passes its length because the string would otherwise end at the NUL before it
    // reached the file. The literal with byte 255 is split in two, since "\xffc" would be read as
    // one hexadecimal escape. A comment keeps 127 characters at most; control and high bytes are
    // dropped, except for line ends and the two bytes that end the text.
    struct Case {
        const char* name;
        std::string bytes;
        std::string comment;
    } cases[] = {
        {"CR LF", "a\r\nb", "a, , b"},
        {"NUL ends it", std::string("x\0yz", 4), "x"},
        {"byte 255 ends it",
         "ab\xff"
         "c",
         "ab"},
        {"tab and high bytes dropped", "t\tz\x80!", "tz!"},
        {"long title", std::string(200, 'a'), std::string(127, 'a')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // This writes a title of its own, so the bytes of the case have to be written after it.
        processed_set({param("SI", "2")}, sample_words({1, 2}), sample_words({1, 2}));
        put("set/10/pdata/1/title", c.bytes);
        ASSERT_EQ(import("set/10/pdata/1/1r"), CODE_TOPSPIN) << message;
        EXPECT_EQ(std::string(translated.header.comment), c.comment);
    }
}

// What a data set is comes from its own path, never from the file detected before it.
TEST_F(XwinImport, KeywordImportsRunTheTestOnTheirOwnFile) {
    // The first import is of a raw fid, and the second is of a 1r in the same experiment folder.
    // If the kind of file were remembered from the first, the 1r would be read as interleaved
    // pairs and named without its processing number.
    raw_set("10", kavo_test::TOPSPIN_21, {param("TD", "4")}, sample_words({1, 2, 3, 4}));
    ASSERT_EQ(import("set/10/fid"), CODE_TOPSPIN) << message;
    processed_set({param("SI", "2")}, sample_words({7, 8}), sample_words({1, 1}));
    // With a keyword the set is still examined, but the code returned follows the keyword: the
    // title names TopSpin and the result is CODE_XWINNMR.
    ASSERT_EQ(import("set/10/pdata/1/1r", "XWINNMR"), CODE_XWINNMR) << message;
    EXPECT_EQ(output_name(), "$set_10.1");
    EXPECT_EQ(output_points(), (points{{7, -1}, {8, -1}}));

    // The keyword does not force a reader on a foreign set. A Unix title is refused with a box
    // that names the file, instead of being passed to the Unix reader.
    raw_set("11", kavo_test::UNIX_TITLE, {param("TD", "4")}, sample_words({1, 2, 3, 4}));
    services().reset();
    EXPECT_EQ(import("set/11/fid", "TOPSPIN"), 0);
    EXPECT_EQ(services().box_texts().back(),
              path("set/11/fid") +
                  "\nis not a file of an XWinNMR or TopSpin data set.\n\nError in XWIN_test Module");
    EXPECT_FALSE(scratch_left());
}

TEST_F(XwinImport, SerRowsAreFoundWhetherPaddedOrNot) {
    std::vector<int32_t> row0, row1;
    for (int i = 0; i < 10; ++i) row0.push_back(i), row1.push_back(100 + i);
    // Fills a row of 10 words, 40 bytes, up to a block of 1024. The filler is not zero, so a row
    // read from the wrong place shows up as large values instead of passing for silence.
    const std::string pad(1024 - 40, '\x7f');
    put("set/1/acqu2s", kavo_test::bruker_params(kavo_test::TOPSPIN_21, {param("TD", "2")}));
    put("set/2/acqu2s", kavo_test::bruker_params(kavo_test::TOPSPIN_21, {param("TD", "2")}));
    raw_set("1", kavo_test::TOPSPIN_21, {param("TD", "10")}, sample_words(row0) + sample_words(row1), "ser");
    // The same two rows are stored in both sets. In set 1 the second row starts at byte 40 and in
    // set 2 at byte 1024, while the parameters are equal, so the layout has to be told from the
    // length of the ser: 80 bytes against 2048.
    raw_set("2", kavo_test::TOPSPIN_21, {param("TD", "10")},
            sample_words(row0) + pad + sample_words(row1) + pad, "ser");
    for (const char* set : {"set/1/ser", "set/2/ser"}) {
        SCOPED_TRACE(set);
        ASSERT_EQ(import(set), CODE_TOPSPIN) << message;
        ASSERT_EQ(translated.header.points[1], 2);
        points expected;
        // Row 0 holds the words 0 to 9, so its points are (0, -1), (2, -3) and so on; row 1 is the
        // same with 100 added to each word. No filler may appear between them.
        for (int i = 0; i < 5; ++i) expected.emplace_back(2 * i, -(2 * i + 1));
        for (int i = 0; i < 5; ++i) expected.emplace_back(100 + 2 * i, -(101 + 2 * i));
        EXPECT_EQ(output_points(), expected);
    }
}

TEST_F(XwinImport, SerShorterThanItsRowCountKeepsTheRowsItHolds) {
    // A million rows are announced, but ten words at four to a row make two and a half. The count
    // in the header drops to three, and the half row is completed with zeros instead of being
    // thrown away.
    put("set/1/acqu2s", kavo_test::bruker_params(kavo_test::TOPSPIN_21, {param("TD", "1000000")}));
    raw_set("1", kavo_test::TOPSPIN_21, {param("TD", "4")}, sample_words({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}),
            "ser");
    ASSERT_EQ(import("set/1/ser"), CODE_TOPSPIN) << message;
    EXPECT_EQ(translated.header.points[1], 3);
    EXPECT_EQ(output_points(), (points{{1, -2}, {3, -4}, {5, -6}, {7, -8}, {9, -10}, {0, 0}}));
}

TEST_F(XwinImport, TwoRrInSubmatricesComesBackRowByRow) {
    // A 4 x 4 spectrum stored as four 2 x 2 submatrices, value = 10 x row + column.
    std::vector<int32_t> stored;
    // Tiles follow one another row by row, and so do the values inside a tile. The stored order
    // therefore begins 0, 1, 10, 11 for the first tile and 2, 3, 12, 13 for the second.
    for (int tile_row = 0; tile_row < 2; ++tile_row)
        for (int tile_col = 0; tile_col < 2; ++tile_col)
            for (int r = 0; r < 2; ++r)
                for (int c = 0; c < 2; ++c) stored.push_back(10 * (2 * tile_row + r) + 2 * tile_col + c);
    // Both runs read the same words. With XDIM 2 the tiles have to be taken apart. With XDIM 4,
    // equal to SI, one tile covers the whole spectrum and the words must come back in the order
    // they are stored.
    for (const char* xdim : {"2", "4"}) {
        SCOPED_TRACE(xdim);
        put("set/3/acqus", kavo_test::bruker_params(kavo_test::TOPSPIN_21, {param("TD", "8")}));
        put("set/3/acqu2s", kavo_test::bruker_params(kavo_test::TOPSPIN_21, {param("TD", "8")}));
        put("set/3/pdata/1/procs",
            kavo_test::bruker_params(kavo_test::TOPSPIN_21, {param("SI", "4"), param("XDIM", xdim)}));
        put("set/3/pdata/1/proc2s",
            kavo_test::bruker_params(kavo_test::TOPSPIN_21, {param("SI", "4"), param("XDIM", xdim)}));
        put("set/3/pdata/1/title", "cosy");
        put("set/3/pdata/1/2rr", sample_words(stored));
        ASSERT_EQ(import("set/3/pdata/1/2rr"), CODE_TOPSPIN) << message;
        EXPECT_EQ(output_name(), "$set_3.1");
        points got = output_points(), expected;
        if (std::string(xdim) == "2") {
            // The value names its own position, 10 x row + column, so a tile put in the wrong
            // place is visible from the number. The imaginary part is 0 because a 2rr holds real
            // parts only.
            for (int r = 0; r < 4; ++r)
                for (int c = 0; c < 4; ++c) expected.emplace_back(10 * r + c, 0);
        } else {
            for (int32_t v : stored) expected.emplace_back(v, 0);
        }
        EXPECT_EQ(got, expected);
    }
}

// A size that gives no spectrum or no rows is refused with the value named, never read as a set of
// one point or rows of one point.
TEST_F(XwinImport, SizesOfNoPointsAreRefusedWithTheValue) {
    // The table covers three sources of a size: SI of procs for a 1r, SI of proc2s for a 2rr, and
    // TD of acqus for a ser, where 3 words leave a single complex point in a row.
    const std::string words = sample_words({1, 2, 3, 4, 5, 6, 7, 8});
    struct Case {
        const char* name;
        const char* input;
        const char* si;  // of procs; of proc2s for the 2rr case
        const char* says;
    } cases[] = {
        {"SI 0", "set/10/pdata/1/1r", "0", "##$SI= 0 in procs\nis not a number of points"},
        {"SI -1", "set/10/pdata/1/1r", "-1", "##$SI= -1 in procs\nis not a number of points"},
        {"SI 1", "set/10/pdata/1/1r", "1", "##$SI= 1 in procs\nis not a number of points"},
        {"SI abc", "set/10/pdata/1/1r", "abc", "##$SI= abc in procs\nis not a number of points"},
        {"SI nan", "set/10/pdata/1/1r", "nan", "##$SI= nan in procs\nis not a number of points"},
        {"2rr SI 0", "set/10/pdata/1/2rr", "0", "##$SI= 0 in proc2s\nis not a number of points"},
        {"TD 3 beside a ser", "set/10/ser", "", "##$TD= 3 in acqus\ngives rows of 1 point"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The whole tree goes before each case. Otherwise an input or a parameter file of the case
        // before could decide the outcome, and an old result in the output folder would fail the
        // check for emptiness.
        std::filesystem::remove_all(path("set"));
        std::filesystem::remove_all(path("out"));
        std::filesystem::create_directories(path("out"));
        const bool ser = std::string(c.input) == "set/10/ser";
        const bool two_d = std::string(c.input) == "set/10/pdata/1/2rr";
        put("set/10/acqus", kavo_test::bruker_params(kavo_test::TOPSPIN_21, {param("TD", ser ? "3" : "8")}));
        put("set/10/acqu2s", kavo_test::bruker_params(kavo_test::TOPSPIN_21, {param("TD", "4")}));
        // In the 2rr case procs gets a good size, so that the refusal can only come from proc2s
        // and its message must name that file.
        put("set/10/pdata/1/procs",
            kavo_test::bruker_params(kavo_test::TOPSPIN_21, {param("SI", two_d ? "4" : c.si)}));
        put("set/10/pdata/1/proc2s", kavo_test::bruker_params(kavo_test::TOPSPIN_21, {param("SI", c.si)}));
        put("set/10/pdata/1/1i", words);
        put(c.input, words);
        services().reset();
        EXPECT_EQ(import(c.input), 0);
        EXPECT_TRUE(any_box_says(c.says)) << testing::PrintToString(services().box_texts());
        EXPECT_TRUE(std::filesystem::is_empty(path("out")));
        EXPECT_FALSE(scratch_left());
    }
}

// Truncated and damaged files are refused with a message or read as far as they go; never a
// crash, a hang or a scratch file left behind.
TEST_F(XwinImport, DamagedDataSetsFailCleanlyOrImport) {
    const std::string acqus = kavo_test::bruker_params(kavo_test::TOPSPIN_21, full_acqus);
    const std::string fid = sample_words({1, 2, 3, 4, 5, 6, 7, 8});
    const std::string procs =
        kavo_test::bruker_params(kavo_test::TOPSPIN_21, {param("SI", "4"), param("XDIM", "2")});
    // Every damaged version is tried on a raw and on a processed 2D file of the same set. The
    // acqus text serves as acqu2s too, so one cut or changed byte reaches both dimensions at once.
    auto run = [&](const std::string& a, const std::string& f, const std::string& p) {
        put("set/10/acqus", a);
        put("set/10/acqu2s", a);
        put("set/10/ser", f);
        put("set/10/pdata/1/procs", p);
        put("set/10/pdata/1/proc2s", p);
        put("set/10/pdata/1/2rr", f);
        for (const char* input : {"set/10/ser", "set/10/pdata/1/2rr"}) expect_clean_outcome(input);
    };
    for (size_t cut = 0; cut <= acqus.size(); cut += 7) run(acqus.substr(0, cut), fid, procs);
    // The data shrinks one byte at a time, so cuts also fall inside a four-byte word. The
    // processing parameters shrink with it three times as fast; from the point where the cut
    // passes their end they are whole again.
    for (size_t cut = 0; cut <= fid.size(); ++cut) run(acqus, fid.substr(0, cut), procs.substr(0, cut * 3));
    for (size_t at = 0; at < acqus.size(); at += 3) {
        std::string flipped = acqus;
        // 0x5a leaves the top bit alone, so the text stays ASCII but loses its syntax: '#' becomes
        // 'y' and '=' becomes 'g'. Labels, numbers and line ends are hit in turn, one changed byte
        // per run.
        flipped[at] = static_cast<char>(flipped[at] ^ 0x5a);
        run(flipped, fid, flipped);
    }
}

// The instrument files of ../shared/testdata: XWinNMR 3.5 (big-endian words), TopSpin 2.1 raw,
// processed and 2D sets.
TEST_F(XwinImport, RealDataSetsImportWithTheirParameters) {
    KAVO_REQUIRE_TESTDATA();
    const fs::path bruker = kavo_test::testdata_dir() / "bruker";
    struct Case {
        const char* file;
        int16_t code;
        const char* output;
        int32_t points1, points2;
        double sweep, frequency;
    } cases[] = {
        {"aspirin-1h/1/fid", CODE_XWINNMR, "$aspirin-1h_1", 8192, 1, 4789.272, 300.13225},
        {"aspirin-1h-processed/1/pdata/1/1r", CODE_XWINNMR, "$aspirin-1h-processed_1.1", 32768, 1, 4789.272,
         300.13},
        {"nmrpy-bruker1/1/fid", CODE_XWINNMR, "$nmrpy-bruker1_1", 16384, 1, 4807.692, 400.13188},
        {"cyclosporin_1h/cyclosporin_1h/1/fid", CODE_TOPSPIN, "$cyclosporin_1h_1", 32768, 1, 5494.505,
         500.13225},
        {"cyclosporin_1h/cyclosporin_1h/1/pdata/1/1r", CODE_TOPSPIN, "$cyclosporin_1h_1.1", 32768, 1,
         5494.505, 500.13},
        {"coffee/20/fid", CODE_TOPSPIN, "$coffee_20", 32768, 1, 8223.684, 400.13188},
        {"coffee/20/pdata/1/1r", CODE_TOPSPIN, "$coffee_20.1", 32768, 1, 8223.684, 400.13},
        {"coffee/23/ser", CODE_TOPSPIN, "$coffee_23", 4096, 40, 8223.684, 400.13188},
        {"cyclosporin_cosy/cyclosporin_cosy/1/ser", CODE_TOPSPIN, "$cyclosporin_cosy_1", 1024, 128, 5498.534,
         500.13225},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        services().reset();
        ASSERT_EQ(import("", "", (bruker / c.file).string()), c.code) << message;
        EXPECT_EQ(output_name(), c.output);
        EXPECT_EQ(translated.header.points[0], c.points1);
        EXPECT_EQ(translated.header.points[1], c.points2);
        EXPECT_NEAR(translated.header.sweep_width[0], c.sweep, 0.01);
        // A processed spectrum's SF is its frequency of 0 ppm; a FID's SFO1 its carrier.
        const std::string file = c.file;
        const bool processed = file.ends_with("1r") || file.ends_with("2rr");
        // The header keeps the carrier in either case. For a processed spectrum
        // reference_frequency takes the offset off again, which has to lead back to the SF in the
        // file.
        EXPECT_NEAR(processed ? reference_frequency(translated.header, 0) : translated.header.frequency[0],
                    c.frequency, 0.0001);
        // The product covers both dimensions: the coffee ser must give 4096 x 40 = 163840 points,
        // and a 1D set has 1 as its second factor.
        EXPECT_EQ(output_points().size(), size_t(c.points1) * c.points2);
        EXPECT_FALSE(scratch_left());
    }
}

// The 2rr of the COSY set was reprocessed by a TopSpin version that the version check leaves to
// other readers; a copy whose processing files name TopSpin 2.1 is read as this format.
TEST_F(XwinImport, RealTwoRrReadsAsRowsWithItsPeakOnTheDiagonal) {
    KAVO_REQUIRE_TESTDATA();
    // Processed by TopSpin 4.1.1, whose title carries the version number straight after the name.
    const fs::path set = kavo_test::testdata_dir() / "bruker/cyclosporin_cosy/cyclosporin_cosy/1";
    ASSERT_EQ(import("", "", (set / "pdata/1/2rr").string()), CODE_TOPSPIN) << message;
    EXPECT_EQ(output_name(), "$cyclosporin_cosy_1.1");
    ASSERT_EQ(translated.header.points[0], 1024);
    ASSERT_EQ(translated.header.points[1], 1024);
    points p = output_points();
    ASSERT_EQ(p.size(), 1024u * 1024u);
    // Only real parts are compared, since a 2rr has no others. The index counts through the rows,
    // so dividing by 1024 gives the row and the remainder the column; equal numbers put the peak
    // on the diagonal.
    size_t best =
        std::max_element(p.begin(), p.end(), [](auto a, auto b) { return a.real() < b.real(); }) - p.begin();
    EXPECT_EQ(best / 1024, 647u);
    EXPECT_EQ(best % 1024, 647u);
    // Over a million samples are added up in double, because a float total would lose the small
    // ones. The tolerance is about ten parts in a million, so even a small block of misread
    // samples is likely to show.
    double sum = 0;
    for (auto v : p) sum += v.real();
    // The reference is scaled by 2^NC_proc (NC_proc -5); the samples are the stored integers.
    EXPECT_NEAR(sum / 32, 5.079513e9, 5e4);
}

// A TopSpin 3.5 set: the version number follows the name in the title.
TEST_F(XwinImport, RealTopspin35SetImportsWithItsParameters) {
    KAVO_REQUIRE_TESTDATA();
    const fs::path fid = kavo_test::testdata_dir() / "bruker/naphtoicAcid-1h/1/fid";
    ASSERT_EQ(import("", "", fid.string()), CODE_TOPSPIN) << message;
    EXPECT_EQ(output_name(), "$naphtoicAcid-1h_1");
    const cdff_header& h = translated.header;
    EXPECT_EQ(h.points[0], 8192);
    EXPECT_NEAR(h.sweep_width[0], 17482.517, 0.01);
    EXPECT_NEAR(h.frequency[0], 500.1375, 0.0001);
    // The carrier SFO1 lies (SFO1 - SF) x 1e6 Hz above 0 ppm at procs SF 500.13; point 0 then reads
    // procs OFFSET 32.47797 (rounded to 1e-5 ppm by the instrument).
    EXPECT_NEAR(h.offset[0], (500.13750195 - 500.13) * 1e6, 0.01);
    // In numbers: the carrier lies 7501.95 Hz above 0 ppm, and half the width adds 8741.26 Hz. The
    // sum, 16243.21 Hz, divided by 500.13 MHz is 32.47797 ppm.
    EXPECT_NEAR(point_to_ppm_d(h, 0, 0), 32.47797, 1e-5);
    EXPECT_EQ(h.decimation, 8);
    EXPECT_EQ(h.dsp_firmware, 12);
    EXPECT_STREQ(h.comment, "1H BBI in Aceton");  // the title file
    EXPECT_EQ(output_points().size(), 8192u);
}

// The largest point of a processed spectrum sits where the other readers found it.
TEST_F(XwinImport, RealProcessedSpectraPeakWhereTheReferenceSays) {
    KAVO_REQUIRE_TESTDATA();
    const fs::path bruker = kavo_test::testdata_dir() / "bruker";
    struct Case {
        const char* file;
        size_t index;  // of the largest real part; -1 to use ppm only
        double ppm;    // of the largest point, from procs OFFSET, SW_p, SI and SF
    } cases[] = {
        {"aspirin-1h-processed/1/pdata/1/1r", 27074, 2.2941927},
        {"coffee/20/pdata/1/1r", 18511, 3.3702615},
        {"cyclosporin_1h/cyclosporin_1h/1/pdata/1/1r", size_t(-1), 1.2605381},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        ASSERT_NE(import("", "", (bruker / c.file).string()), 0) << message;
        points p = output_points();
        size_t best =
            std::max_element(p.begin(), p.end(), [](auto a, auto b) { return a.real() < b.real(); }) -
            p.begin();
        // The comparison of the index is skipped for the case that has no reference index; the
        // position in ppm is checked for all three.
        if (c.index != size_t(-1)) {
            EXPECT_EQ(best, c.index);
        }
        const cdff_header& h = translated.header;
        // The distance of two points in ppm, for the aspirin spectrum about 0.0005. Allowing 2 %
        // of it below means that a peak found one point away, or an axis shifted by half a point,
        // fails.
        const double step = h.sweep_width[0] / h.points[0] / reference_frequency(h, 0);
        EXPECT_NEAR(point_to_ppm_d(h, 0, double(best)), c.ppm, 0.02 * step);
    }
}

// The axis of a processed spectrum is the vendor's: through the program's one mapping its first
// point lies at OFFSET and its last at OFFSET - (SI - 1) x SW_p / SF / SI (the points SW_p / SI
// apart), within a tenth of a point, in each dimension of the 1D and 2D spectra of the shared data.
TEST_F(XwinImport, RealProcessedAxesEndWhereTheVendorsParametersSay) {
    KAVO_REQUIRE_TESTDATA();
    const fs::path bruker = kavo_test::testdata_dir() / "bruker";
    // Reads a value straight from the vendor's file, so the expected axis does not pass through
    // the importer under test. The label includes the "##$" and the "= ", which keeps SF from
    // matching SFO1. A key that is not there gives NaN.
    auto value = [](const fs::path& file, const std::string& key) {
        const std::string text = kavo_test::read_file_bytes(file.string());
        const std::string label = "##$" + key + "= ";
        const size_t at = text.find(label);
        return at == std::string::npos ? std::nan("")
                                       : std::strtod(text.c_str() + at + label.size(), nullptr);
    };
    const std::pair<const char*, const char*> cases[] = {
        {"aspirin-1h-processed/1/pdata/1", "1r"},
        {"coffee/20/pdata/1", "1r"},
        {"cyclosporin_1h/cyclosporin_1h/1/pdata/1", "1r"},
        {"cyclosporin_cosy/cyclosporin_cosy/1/pdata/1", "2rr"},
    };
    for (const auto& [folder, file] : cases) {
        SCOPED_TRACE(folder);
        ASSERT_NE(import("", "", (bruker / folder / file).string()), 0) << message;
        const cdff_header h = translated.header;
        const int dimensions = std::string(file) == "2rr" ? 2 : 1;
        for (int d = 0; d < dimensions; ++d) {
            const fs::path procs = bruker / folder / (d == 0 ? "procs" : "proc2s");
            const double offset = value(procs, "OFFSET"), sf = value(procs, "SF");
            const double sw = value(procs, "SW_p"), si = value(procs, "SI");
            // Stops before a missing value gets into the arithmetic. NaN fails isfinite, and every
            // comparison with NaN is false, so one condition covers both absent and useless
            // values.
            ASSERT_TRUE(std::isfinite(offset) && sf > 0 && sw > 0 && si > 1) << procs;
            const double step = sw / sf / si;
            ASSERT_EQ(h.points[d], int(si));
            const double first =
                point_to_ppm(h.frequency[d], 0.0f, h.sweep_width[d], h.points[d], h.offset[d]);
            // The last point has the number SI - 1, because points are counted from 0. Using SI
            // would move the end of the axis by a whole step, ten times the tolerance below.
            const double last =
                point_to_ppm(h.frequency[d], float(si - 1), h.sweep_width[d], h.points[d], h.offset[d]);
            std::cout << "[ measured ] " << folder << " dimension " << d + 1 << ": " << first << " .. "
                      << last << " ppm; the vendor's " << offset << " .. " << offset - (si - 1) * step
                      << "\n";
            EXPECT_NEAR(first, offset, 0.1 * step);
            EXPECT_NEAR(last, offset - (si - 1) * step, 0.1 * step);
        }
    }
}

// The indirect sweep width: ##$SW_h and ##$SW (ppm) x SFO1 of acqu2s agree within 1 %, or the
// ppm value holds (the instrument leaves SW_h stale), whichever comes last in the file; with the
// header dump on, BRUKERHDR.TXT says which was taken.
TEST_F(XwinImport, IndirectSweepWidthFollowsSwWhereSwHIsStale) {
    // The acqus and the ser stay the same for all cases, and only acqu2s is rewritten. Eight words
    // at TD 4 make the two rows that its TD 2 asks for.
    raw_set("1", kavo_test::TOPSPIN_21, {param("TD", "4"), param("SFO1", "500")},
            sample_words({1, 2, 3, 4, 5, 6, 7, 8}), "ser");
    // SW 11 ppm x 500 MHz is 5500 Hz. Against that, 6666.667 is 21 % off and gives way, while 5510
    // is off by 0.2 % and is taken as it stands. With no SW to compare, 6666.667 is kept.
    struct Case {
        const char* name;
        std::vector<std::string> lines;
        float sweep_width;
    } cases[] = {
        {"stale SW_h",
         {param("SFO1", "500"), param("SW", "11"), param("SW_h", "6666.667"), param("TD", "2")},
         5500},
        {"agreeing",
         {param("SFO1", "500"), param("SW", "11"), param("SW_h", "5510"), param("TD", "2")},
         5510},
        {"SW_h alone", {param("SFO1", "500"), param("SW_h", "6666.667"), param("TD", "2")}, 6666.667f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        put("set/1/acqu2s", kavo_test::bruker_params(kavo_test::TOPSPIN_21, c.lines));
        ASSERT_EQ(import("set/1/ser"), CODE_TOPSPIN) << message;
        EXPECT_FLOAT_EQ(translated.header.sweep_width[1], c.sweep_width);
    }
    // The dump's note, written in the current folder.
    put("set/1/acqu2s", kavo_test::bruker_params(kavo_test::TOPSPIN_21, cases[0].lines));
    const fs::path before = fs::current_path();
    // This fixture does not move the current folder for its tests, so it is done here for the one
    // import that writes a dump, and the old folder is kept for the way back.
    fs::current_path(path(""));
    char in[IMPORT_PATH_SIZE], out[IMPORT_PATH_SIZE], msg[IMPORT_MESSAGE_SIZE] = "";
    std::snprintf(in, sizeof in, "%s", path("set/1/ser").c_str());
    std::snprintf(out, sizeof out, "%s", path("out/$x").c_str());
    const std::string temp = path("tmp") + "/KAVOFILE.TMP";
    const int16_t code = cdff_main(nullptr, in, out, temp.c_str(), 0, "", msg, 1, 1);
    // The folder is restored before the assertion, since a failed ASSERT leaves the test at once
    // and the tests after it would run in the wrong place.
    fs::current_path(before);
    ASSERT_EQ(code, CODE_TOPSPIN) << msg;
    // The whole content is compared, not just a part of it: the note about dimension 2 has to be
    // the only text in the dump.
    EXPECT_EQ(
        kavo_test::read_file_bytes(path("BRUKERHDR.TXT")),
        "Dimension 2: ##$SW_h= 6666.667000 Hz differs from ##$SW= 11.000000 ppm x ##$SFO1= 500.000000 MHz "
        "= 5500.000000 Hz by more than 1 %; the sweep width is 5500.000000 Hz.\r\n");

    KAVO_REQUIRE_TESTDATA();
    const fs::path cosy = kavo_test::testdata_dir() / "bruker/cyclosporin_cosy/cyclosporin_cosy/1/ser";
    ASSERT_EQ(import("", "", cosy.string()), CODE_TOPSPIN) << message;
    EXPECT_NEAR(translated.header.sweep_width[1], 10.9942 * 500.13224958474, 0.01);
}

// The shared COSY with ##$SW_h= 0 in acqu2s: its ##$SW (ppm) x ##$SFO1 is the sweep width of
// dimension 2, whichever of the lines comes first, and a warning names the SW_h given. The width
// expected is the F1 axis of the vendor's 2rr in the reference table (axes.tsv).
TEST_F(XwinImport, RealCosyWithoutSwHTakesSwTimesSfo1) {
    KAVO_REQUIRE_TESTDATA();
    const fs::path set = kavo_test::testdata_dir() / "bruker/cyclosporin_cosy/cyclosporin_cosy/1";
    double first = 0, last = 0, rows = 0;
    std::ifstream table(kavo_test::testdata_dir() / "axes.tsv");
    // Looks for the F1 line of the COSY's 2rr in a table with tabs between its columns. Of the
    // columns used, the first is the path, the third the dimension, and the fourth to sixth are
    // the number of points and the positions of the first and last. Lines with fewer than six are
    // passed over.
    for (std::string line; std::getline(table, line);) {
        std::vector<std::string> f;
        std::stringstream fields(line);
        for (std::string w; std::getline(fields, w, '\t');) f.push_back(w);
        if (f.size() >= 6 && f[0].starts_with("bruker/cyclosporin_cosy/") && f[0].ends_with("2rr") &&
            f[2] == "F1")
            rows = std::stod(f[3]), first = std::stod(f[4]), last = std::stod(f[5]);
    }
    ASSERT_GT(rows, 1) << "axes.tsv has no F1 row of the COSY's 2rr";
    // The first and last of N points are only N - 1 steps apart, while the sweep width covers N.
    // Four points from 9 to 6 ppm, for example, span 3 ppm and have a width of 4. The assertion
    // above also keeps the divisor from being 0.
    const double width_ppm = (first - last) * rows / (rows - 1);
    // The set is copied to the test's own folder, because acqu2s is changed below and the shared
    // data has to stay as it is.
    put("cosy/1/acqus", kavo_test::read_file_bytes((set / "acqus").string()));
    put("cosy/1/ser", kavo_test::read_file_bytes((set / "ser").string()));
    const std::string acqu2s = kavo_test::read_file_bytes((set / "acqu2s").string());
    std::vector<std::string> lines;
    std::stringstream in(acqu2s);
    for (std::string line; std::getline(in, line);) lines.push_back(line + "\n");
    // Tells whether a line starts with key. The keys passed in end in "=", so "##$SW=" does not
    // pick up the SW_h line.
    auto is = [](const std::string& line, const char* key) { return line.rfind(key, 0) == 0; };
    for (const bool sw_first : {false, true}) {
        SCOPED_TRACE(sw_first ? "SW and SW_h before SFO1" : "the file's own order (SFO1 first)");
        std::string edited, moved;
        for (const std::string& line : lines) {
            const std::string kept = is(line, "##$SW_h=") ? "##$SW_h= 0\n" : line;
            (sw_first && (is(line, "##$SW=") || is(line, "##$SW_h=")) ? moved : edited) += kept;
        }
        // The lines held back go in front of the first "##$" line, which puts SW and SW_h ahead of
        // SFO1. The width can then be worked out only once the whole file has been read.
        if (sw_first) edited.insert(edited.find("##$"), moved);
        // Makes sure that the edit took place. If the file had no SW_h line, the test would
        // otherwise go on without the zero it is about.
        ASSERT_NE(edited.find("##$SW_h= 0\n"), std::string::npos);
        put("cosy/1/acqu2s", edited);
        services().reset();
        ASSERT_EQ(import("cosy/1/ser"), CODE_TOPSPIN) << message;
        const cdff_header& h = translated.header;
        EXPECT_NEAR(h.sweep_width[1], 10.9942 * 500.13224958474, 0.01);
        EXPECT_NEAR(h.sweep_width[1] / h.frequency[1], width_ppm, 1e-4);
        const auto said = services().box_texts();
        // Both phrases must stand in the same box: the value that was turned down and the
        // statement that another width is used.
        EXPECT_TRUE(std::any_of(said.begin(), said.end(), [](const std::string& box) {
            return box.find("##$SW_h= 0 of dimension 2 is not a sweep width") != std::string::npos &&
                   box.find("Hz is used instead") != std::string::npos;
        }));
    }
}

// The process type comes from the indirect acquisition mode: FnMODE of acqu2s, or MC2 of the
// processing parameters (one less) where FnMODE is 0 or missing.
TEST_F(XwinImport, IndirectAcquisitionModeGivesTheProcessType) {
    raw_set("1", kavo_test::TOPSPIN_21, {param("TD", "4")}, sample_words({1, 2, 3, 4, 5, 6, 7, 8}), "ser");
    // MC2 counts from 0 where FnMODE counts from 1, so MC2 3 stands for FnMODE 4 and gives
    // 2D_HYPERCOMPLEX. An FnMODE other than 0 wins: beside "4", an MC2 of 0 does not turn the type
    // into 2D_MAGNITUDE. Numbers outside the known range, 7 and 9, leave the type empty.
    struct Case {
        const char* fnmode;  // null: no FnMODE line
        const char* mc2;     // null: no proc2s
        const char* type;
    } cases[] = {
        {"1", nullptr, "2D_MAGNITUDE"},
        {"2", nullptr, "2D_TPPI"},
        {"3", nullptr, "2D_TPPI"},
        {"4", nullptr, "2D_HYPERCOMPLEX"},
        {"5", nullptr, "2D_STATESTPPI"},
        {"6", nullptr, "2D_ECHOANTIECHO"},
        {"0", "3", "2D_HYPERCOMPLEX"},
        {nullptr, "5", "2D_ECHOANTIECHO"},
        {"4", "0", "2D_HYPERCOMPLEX"},
        {"0", nullptr, ""},
        {"7", "9", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "FnMODE " << (c.fnmode ? c.fnmode : "-") << ", MC2 " << (c.mc2 ? c.mc2 : "-"));
        std::vector<std::string> lines{param("TD", "2")};
        if (c.fnmode) lines.push_back(param("FnMODE", c.fnmode));
        put("set/1/acqu2s", kavo_test::bruker_params(kavo_test::TOPSPIN_21, lines));
        // A proc2s from the case before would supply an MC2 to a case that is meant to have none.
        fs::remove_all(path("set/1/pdata"));
        if (c.mc2)
            put("set/1/pdata/1/proc2s",
                kavo_test::bruker_params(kavo_test::TOPSPIN_21, {param("MC2", c.mc2)}));
        ASSERT_EQ(import("set/1/ser"), CODE_TOPSPIN) << message;
        EXPECT_STREQ(translated.header.process_type, c.type);
    }
}

// The vdlist beside a ser gives the rows' delays in seconds (units s, m, u); blank lines are passed
// over, a line that is no delay ends the list, and only 64 are kept. The real inversion-recovery
// series has ten.
TEST_F(XwinImport, VariableDelayListGivesTheTimesOfTheRows) {
    std::string seventy;
    for (int i = 1; i <= 70; ++i) seventy += std::to_string(i) + "s\n";
    // A time of -1 in the header means that the list has ended. Only the entries given here are
    // compared, from the start of the list. The ser has just two rows, yet four delays are
    // expected in the first case, so the list is not cut to the number of rows.
    struct Case {
        const char* name;
        std::string vdlist;  // none when empty
        std::vector<float> times;
    } const cases[] = {
        {"seconds with trailing blanks", "10s \n5s \n0.5s \n0.01s", {10, 5, 0.5f, 0.01f}},
        {"milli, micro and no unit", "100m\r\n250u\r\n2\r\n", {0.1f, 0.00025f, 2}},
        {"blank lines", "\n1s\n  \n3s\n", {1, 3}},
        {"a bad line ends the list", "1s\n1x\n2s\n", {1, -1, -1}},
        {"a negative delay ends it", "-1s\n2s\n", {-1}},
        {"no list", "", {-1}},
        {"seventy lines", seventy, {1, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the vdlist along with the rest, without which the "no list" case would find the
        // delays of the case before.
        fs::remove_all(path("set"));
        put("set/1/acqu2s", kavo_test::bruker_params(kavo_test::TOPSPIN_21, {param("TD", "2")}));
        raw_set("1", kavo_test::TOPSPIN_21, {param("TD", "4")}, sample_words({1, 2, 3, 4, 5, 6, 7, 8}),
                "ser");
        if (!c.vdlist.empty()) put("set/1/vdlist", c.vdlist);
        ASSERT_EQ(import("set/1/ser"), CODE_TOPSPIN) << message;
        for (size_t i = 0; i < c.times.size(); ++i)
            EXPECT_FLOAT_EQ(translated.header.d1_list[i], c.times[i]) << i;
        // Entry 63 is the last one kept. It has to hold the 64th line, 64 s, which shows that the
        // list is cut at the end and not shortened in some other way.
        if (c.vdlist == seventy) {
            EXPECT_FLOAT_EQ(translated.header.d1_list[63], 64.0f);
        }
    }
    KAVO_REQUIRE_TESTDATA();
    const fs::path set = kavo_test::testdata_dir() / "bruker/inversionRecovery2D/inversionRecovery2D/1/ser";
    ASSERT_EQ(import("", "", set.string()), CODE_TOPSPIN) << message;
    const float delays[] = {10, 5, 4, 3, 2, 1, 0.5f, 0.25f, 0.1f, 0.01f};
    for (int i = 0; i < 10; ++i) EXPECT_FLOAT_EQ(translated.header.d1_list[i], delays[i]) << i;
}
