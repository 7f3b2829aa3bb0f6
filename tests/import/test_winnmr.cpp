// WinNMR data sets: a data file beside .PAR, .DIS (+ .TIT), .AQS or .FQS files of the same name,
// built here as small files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "data/services.h"
#include "header_fields.h"
#include "import/winnmr.h"
#include "test_bruker_fixture.h"

namespace fs = std::filesystem;
using kavo_test::header_field;
using kavo_test::header_fields;
using kavo_test::services;
using kavo_test::x32_entry;
using points = std::vector<std::complex<float>>;

namespace {

// 32-bit little-endian floats.
std::string floats(const std::vector<float>& values) {
    // The four bytes of each float are copied as they lie in memory, so the host's own byte order
    // has to be little-endian for the files to be so.
    std::string bytes;
    for (float v : values) bytes.append(reinterpret_cast<const char*>(&v), 4);
    return bytes;
}

// Text lines ended by CR LF.
std::string lines(const std::vector<std::string>& text) {
    // The last line gets its CR LF too. Cases that need other line ends write their text directly.
    std::string all;
    for (const auto& line : text) all += line + "\r\n";
    return all;
}

// Puts the records given between a first A000 and a last ENDE record, so a case lists only the
// parameters it is about.
std::string x32(std::vector<x32_entry> middle) {
    std::vector<x32_entry> all{x32_entry::integer("A000", 0)};
    all.insert(all.end(), middle.begin(), middle.end());
    all.push_back(x32_entry::integer("ENDE", 0));
    return kavo_test::x32_records(all);
}

// A text .AQS file with TD, AQ_mod and SW_h.
std::string text_aqs(int td, int mode, const std::vector<std::string>& more = {}) {
    std::vector<std::string> text{"##TITLE= Parameter file", "##$TD= " + std::to_string(td),
                                  "##$AQ_mod= " + std::to_string(mode), "##$SW_h= 4000"};
    // The extra lines go behind the three fixed ones and before ##END=. These three are the lines
    // the import asks for: without ##$AQ_mod, for one, it refuses the file.
    text.insert(text.end(), more.begin(), more.end());
    text.push_back("##END=");
    return lines(text);
}

// Each test writes a small data set with set(), imports one of its files with run() and then looks
// at the output, the record and the boxes.
class WinNMRImport : public kavo_test::BrukerImportTest {
   protected:
    // Writes the files of a data set in folder w/.
    void set(const std::vector<std::pair<std::string, std::string>>& files) {
        // The companions beside a data file decide which kind of data set it is, so a .PAR or .AQS
        // left from the case before would change the code.
        fs::remove_all(path("w"));
        for (const auto& [name, bytes] : files) put("w/" + name, bytes);
    }
    int16_t run(const std::string& name, const char* keyword = "") {
        // Clears the boxes of the import before, so the lists compared after a run hold only its
        // own. An empty keyword leaves it to the import to find the type, and a keyword such as
        // WINNMRFQS names it.
        services().reset();
        return import("w/" + name, keyword);
    }
};

// Reads parameter texts the way the translation does, through files on disk.
class WinNMRParameters : public kavo_test::TempDirTest {
   protected:
    // Gives the parsers an open file, as they take a FILE* and not a name. The fixture keeps
    // ownership: the pointer is noted in `opened` and closed in TearDown, so a caller must not
    // close it.
    std::FILE* file(const std::string& name, const std::string& bytes) {
        kavo_test::write_file_bytes(path(name), bytes);
        std::FILE* f = std::fopen(path(name).c_str(), "rb");
        opened.push_back(f);
        return f;
    }
    void TearDown() override {
        // The files are closed before the base class takes its turn with the folder they lie in.
        for (std::FILE* f : opened) std::fclose(f);
        kavo_test::TempDirTest::TearDown();
    }
    std::vector<std::FILE*> opened;
};

}  // namespace

// The first companion that opens decides, in the order the extension gives.
TEST_F(WinNMRParameters, CodeComesFromTheExtensionAndTheFirstCompanionBesideIt) {
    // The pairs fix the order of preference: .DIS before .PAR for a .ser, .AQS before .DIS and
    // .DIS before .PAR for a .fid, .FQS before .PAR for a .1i. Starting from a parameter file,
    // .SER comes before .RR and before .1I. "LYSO.dis" beside "lyso.FID" shows that companions are
    // also found under names in capitals.
    struct Case {
        const char* input;
        std::vector<std::string> beside;
        int16_t code;  // 0: not a WinNMR data set
    } cases[] = {
        {"lyso.ser", {"lyso.DIS", "lyso.PAR"}, CODE_WINNMR2DNF},
        {"lyso.ser", {"lyso.par"}, CODE_WINNMR2DOF},
        {"lyso.fid", {"lyso.AQS", "lyso.DIS"}, CODE_WINNMR_AQS_FID},
        {"lyso.FID", {"LYSO.dis", "lyso.PAR"}, CODE_WINNMR1DNF},
        {"lyso.fid", {"lyso.PAR"}, CODE_WINNMR1DOF},
        {"lyso.1i", {"lyso.FQS", "lyso.PAR"}, CODE_WINNMR1DOS},
        {"lyso.1R", {"lyso.fqs"}, CODE_WINNMRFQS},
        {"lyso.rr", {"lyso.PAR"}, CODE_WINNMR2DOS},
        {"lyso.dis", {"lyso.RR"}, CODE_WINNMR2DNS},
        {"lyso.par", {"lyso.SER", "lyso.RR"}, CODE_WINNMR2DOF},
        {"lyso.aqs", {"lyso.1I", "lyso.SER"}, CODE_WINNMR_AQS_SER},
        {"lyso.aqs", {"lyso.1I"}, CODE_WINNMR_AQS_1I},
        {"lyso.fqs", {"lyso.1I"}, CODE_WINNMRFQS},
        {"lyso.fid", {"other.PAR"}, 0},
        {"lyso.dat", {"lyso.PAR", "lyso.DIS"}, 0},
        {"lyso", {"lyso.PAR"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.input << " beside " << testing::PrintToString(c.beside));
        // Emptied for each case, since the absence of a companion matters as much as its presence.
        fs::remove_all(path("d"));
        fs::create_directories(path("d"));
        // One byte is enough: the choice rests on which files are there, not on what they hold.
        for (const auto& b : c.beside) kavo_test::write_file_bytes(path("d/" + b), "x");
        const fs::path input(c.input);
        int16_t code = 0;
        // The extension is passed with its dot, and is empty for plain "lyso". The folder needs
        // its closing slash, as the names are added straight behind it.
        EXPECT_EQ(WinNMR_test(code, path("d") + "/", input.stem().string(), input.extension().string()),
                  c.code != 0 ? 1 : 0);
        if (c.code) {
            // The code is compared only after a hit. For a refused name just the return value 0
            // counts.
            EXPECT_EQ(code, c.code);
        }
    }
}

// A .PAR counts words, so TDSIZE 8192 gives 4096 points, while a .DIS counts points and 16 stays
// 16. The second size, F2FTL or NE, is used for 2D codes only: F2FTL 64 in a 1D .PAR still gives
// 1. The offset is O1 less RFREQ or SR: 1200 - 200 = 1000 and 500 - 100 = 400.
TEST_F(WinNMRParameters, OldAndNewConversionLinesFillTheRecord) {
    int64_t nan_values = 0;
    struct Case {
        const char* what;
        int16_t code;
        std::vector<std::string> text;
        int32_t points1, points2;
        // AQMODE 1 gives mode 0, -1 gives mode 1, and 0 or 7 give mode 2. Names match without
        // regard to case, as ##$aqmode shows.
        int16_t mode1, mode2;  // mode 2 is left alone without an AQMODE line
        float frequency, offset;
        const char* comment;
    } cases[] = {
        {"PAR: the value is the second token after the name",
         CODE_WINNMR1DOF,
         {"TDSIZE I 8192", "AQMODE I 1", "FX1 F 400.1", "O1 F 1200", "RFREQ F 200", "F2FTL I 64"},
         4096,
         1,
         0,
         0,
         400.1f,
         1000.0f,
         ""},
        {"PAR 2D keeps F2FTL and the comment after one token",
         CODE_WINNMR2DOF,
         {"TDSIZE I 16", "F2FTL I 8", "AQMODE I -1", "COMMTARY T lysozyme: 2 mM, 298 K"},
         8,
         8,
         1,
         1,
         -1.0f,
         0.0f,
         "lysozyme: 2 mM, 298 K"},
        {"DIS: SFREQ before FX1 stays",
         CODE_WINNMR2DNF,
         {"##$TDSIZE= 16", "##$NE= 4", "##$SFREQ= 500.13", "##$FX1= 123", "##$aqmode= 1"},
         16,
         4,
         0,
         0,
         500.13f,
         0.0f,
         ""},
        {"DIS: SFREQ after FX1 replaces it",
         CODE_WINNMR1DNF,
         {"##$TDSIZE= 16", "##$NE= 4", "##$FX1= 123", "##$SFREQ= 500.13", "##$AQMODE= 0"},
         16,
         1,
         2,
         1,
         500.13f,
         0.0f,
         ""},
        {"DIS: AQMODE outside 1 and -1 is sequential",
         CODE_WINNMR1DNS,
         {"##$TDSIZE= 16", "##$AQMODE= 7", "##$O1= 500", "##$SR= 100"},
         16,
         1,
         2,
         1,
         -1.0f,
         400.0f,
         ""},
        {"DIS: nothing after ##END",
         CODE_WINNMR1DNF,
         {"##$TDSIZE= 16", "##END=", "##$TDSIZE= 64"},
         16,
         1,
         2,
         -1,
         -1.0f,
         0.0f,
         ""},
        {"DIS: PAR names are not keys",
         CODE_WINNMR1DNF,
         {"TDSIZE I 64", "##$TDSIZE= 8"},
         8,
         1,
         2,
         -1,
         -1.0f,
         0.0f,
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cdff_header h;
        // Marks the two fields with -1 beforehand, so the cases can tell a value that was set from
        // one left alone. A text without a frequency line must still show -1 afterwards, and one
        // without AQMODE must keep -1 as its second mode.
        h.frequency[0] = -1.0f;
        h.acquisition_mode[1] = -1;
        // The parser is called directly, without an import around it, and returns 1 when it has
        // filled the record.
        ASSERT_EQ(WinNMR_Parm(nullptr, c.code, file("p", lines(c.text)), nullptr, h, translation_frame{},
                              nan_values),
                  1);
        EXPECT_EQ(h.points[0], c.points1);
        EXPECT_EQ(h.points[1], c.points2);
        EXPECT_EQ(h.acquisition_mode[0], c.mode1);
        EXPECT_EQ(h.acquisition_mode[1], c.mode2);
        EXPECT_FLOAT_EQ(h.frequency[0], c.frequency);
        EXPECT_FLOAT_EQ(h.offset[0], c.offset);
        EXPECT_STREQ(h.comment, c.comment);
        // The expected domain follows from the code: the four codes for raw data give time (0),
        // and the spectrum codes give frequency (1). It is asked of both dimensions even for 1D
        // sets.
        const int16_t domain = c.code == CODE_WINNMR1DOF || c.code == CODE_WINNMR2DOF ||
                                       c.code == CODE_WINNMR1DNF || c.code == CODE_WINNMR2DNF
                                   ? 0
                                   : 1;
        EXPECT_EQ(h.domain[0], domain);
        EXPECT_EQ(h.domain[1], domain);
    }
}

// Runs the two text parsers on their own: first .AQS files, one complete, one with two dates and
// three refused, then .FQS files, one complete and one refused.
TEST_F(WinNMRParameters, TextAcquisitionAndProcessingFiles) {
    int64_t nan_values = 0;
    cdff_header h;
    ASSERT_EQ(
        WinNMR_acqus(file("a", lines({"##TITLE= Parameter file", "$$ Tue Jan 31 09:24:52 2006 UTC",
                                      "$$ C:\\data\\lyso.aqs", "##OWNER= nmrsu", "##$TD= 8192",
                                      "##$AQ_mod= -3", "##$SW_h= 6000", "##$SFO1= 400.13", "##$O1= 2000",
                                      "##$P= (0..63)", "0 9.5 12", "##$NUCLEUS= <1H>", "##$SOLVENT= <CDCl3>",
                                      "##$PULPROG= <zg30>", "##$DECIM= 16", "##$DSPFVS= 10", "##END="})),
                     h, nan_values),
        1);
    EXPECT_EQ(h.points[0], 8192);  // TD as given
    // A negative ##$AQ_mod, here -3, ends as mode 1.
    EXPECT_EQ(h.acquisition_mode[0], 1);
    // The date is taken from the "$$" line without its time zone. The second "$$" line, a file
    // path, must not replace it.
    EXPECT_STREQ(h.date, "Tue Jan 31 09:24:52 2006");
    EXPECT_STREQ(h.user, "nmrsu");
    // The array starts on the line after "(0..63)", and the pulse length is its second number,
    // 9.5, not the first.
    EXPECT_FLOAT_EQ(h.pulse_length, 9.5f);
    // The offset is ##$O1 less half of ##$SW_h: 2000 - 6000 / 2 = -1000.
    EXPECT_FLOAT_EQ(h.offset[0], 2000.0f - 3000.0f);
    EXPECT_STREQ(h.nucleus[0], "1H");
    EXPECT_STREQ(h.solvent, "CDCl3");
    EXPECT_STREQ(h.pulse_program, "zg30");
    EXPECT_EQ(h.decimation, 16);
    EXPECT_EQ(h.dsp_firmware, 10);

    // ##$DATE wins over a "$$" line before it.
    cdff_header dated;
    // The seconds 1138699492 are 09:24:52 UTC on 31 January 2006, so an answer of 2 January would
    // mean that the "$$" line had won.
    ASSERT_EQ(WinNMR_acqus(file("a2", text_aqs(8, 2, {"$$ Mon Jan  2 00:00:00 2006", "##$DATE= 1138699492"})),
                           dated, nan_values),
              1);
    EXPECT_STREQ(dated.date, "Tue Jan 31 09:24:52 2006");

    struct Refused {
        const char* what;
        std::string text;
    } refused[] = {
        {"no AQ_mod", lines({"##$TD= 8", "##$SW_h= 10", "##END="})},
        {"empty", ""},
        {"random bytes", std::string("\x93\x07\xff\x12\x00\x41", 6)},
    };
    for (const Refused& r : refused) {
        SCOPED_TRACE(r.what);
        // A new record for each text, so that nothing a refused file has already filled in reaches
        // the next one.
        cdff_header x;
        EXPECT_EQ(WinNMR_acqus(file("r", r.text), x, nan_values), 0);
    }

    cdff_header p;
    // ##$OFFSET is in ppm and needs the frequency to become Hz, so the record has one before the
    // parser runs, as it does when an .AQS has been read first. The result is 12 * 400 - 8000 / 2
    // = 800.
    p.frequency[0] = 400.0f;
    ASSERT_EQ(WinNMR_procs(file("f", lines({"##TITLE= p", "$$ Wed Feb  1 10:00:00 2006", "##$TDeff= 4096",
                                            "##$SF= 400.0", "##$SW_p= 8000", "##$OFFSET= 12", "##$PHC0= 30",
                                            "##$PHC1= -5"})),
                           p, nan_values),
              1);
    // Unlike ##$TD of an .AQS, ##$TDeff counts words: 4096 gives 2048 points.
    EXPECT_EQ(p.points[0], 2048);
    EXPECT_EQ(p.domain[0], 1);
    EXPECT_FLOAT_EQ(p.offset[0], 12.0f * 400.0f - 4000.0f);
    EXPECT_FLOAT_EQ(p.phase_A[0], 30.0f);
    EXPECT_FLOAT_EQ(p.phase_B[0], -5.0f);
    cdff_header q;
    // Without a "$$" line only two of the three lines asked for are left, ##$TDeff and ##$SW_p, so
    // the file is refused.
    EXPECT_EQ(WinNMR_procs(file("f2", lines({"##$TDeff= 4096", "##$SW_p= 8000"})), q, nan_values), 0);
}

// Code 54 beside its .DIS and no .TIT: the .1R holds what AQMODE 1 calls the imaginary parts.
TEST_F(WinNMRImport, NewConversionSpectrumTakesItsPartsByTheAcquisitionMode) {
    // Used by the first case only. The second has a shorter .DIS, so that AQMODE 0 is met without
    // the frequency and the other optional lines.
    const std::string dis = lines({"##$TDSIZE= 3", "##$AQMODE= 1", "##$SFREQ= 400", "##$SPWIDTH= 5000",
                                   "##$OPERATOR= <ann>", "##$PULPROG= zg", "##END="});
    // The sample files are the same in both cases, with 1, 2, 3 in the .1R and 10, 20, 30 in the
    // .1I. Only AQMODE changes, and the first point turns from {10, 1} into {1, 10}.
    struct Case {
        const char* what;
        std::string dis;
        points expected;
    } cases[] = {
        {"AQMODE 1: real parts from .1I", dis, {{10, 1}, {20, 2}, {30, 3}}},
        {"AQMODE 0: real parts from .1R",
         lines({"##$TDSIZE= 3", "##$AQMODE= 0"}),
         {{1, 10}, {2, 20}, {3, 30}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        set({{"lyso.1r", floats({1, 2, 3})}, {"lyso.1i", floats({10, 20, 30})}, {"lyso.dis", c.dis}});
        ASSERT_EQ(run("lyso.1r"), CODE_WINNMR1DNS) << message;
        // The output is named after the data file with its extension, not after the folder.
        EXPECT_EQ(output_name(), "$lyso.1r");
        EXPECT_EQ(output_points(), c.expected);
        // Boxes about a missing axis are left out of the count, because the second .DIS gives
        // neither a frequency nor a sweep width.
        EXPECT_TRUE(kavo_test::boxes_besides_missing_axis().empty());
        EXPECT_EQ(translated.header.domain[0], 1);
        EXPECT_FALSE(scratch_left());
    }
    // Looks at the record of the last case, which is still in `translated` after the loop.
    EXPECT_STREQ(translated.header.spectrometer, "Bruker WinNMR 1D new");
}

// The first float of a pair is the imaginary part, so 1, 2 is read as {2, 1}. An .AQS with AQ_mod
// 2 turns this round to {1, 2}, while AQ_mod 1 keeps the imaginary part first.
TEST_F(WinNMRImport, FidsAreImaginaryRealPairsAfterAnyDemoMark) {
    // Eight floats make four pairs. The .PAR beside them gives TDSIZE 4, which is 2 points, times
    // F2FTL 2, so the file is used up exactly.
    const std::string samples = floats({1, 2, 3, 4, 5, 6, 7, 8});
    // The mark is four letters ahead of the samples, in capitals or not. In the .1I case only that
    // file has it and the .1R does not, so each file is tested for its own mark. The .FQS case has
    // no .1I: TDeff 6 gives 3 points whose imaginary parts are 0.
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> files;
        const char* input;
        int16_t code;
        points expected;
    } cases[] = {
        {"old conversion series",
         {{"s.ser", samples}, {"s.par", lines({"TDSIZE I 4", "F2FTL I 2"})}},
         "s.ser",
         CODE_WINNMR2DOF,
         {{2, 1}, {4, 3}, {6, 5}, {8, 7}}},
        {"DEMO mark",
         {{"s.fid", "DEMO" + floats({1, 2, 3, 4})}, {"s.DIS", lines({"##$TDSIZE= 2"})}, {"s.tit", "T"}},
         "s.fid",
         CODE_WINNMR1DNF,
         {{2, 1}, {4, 3}}},
        {"demo mark in the .1I",
         {{"s.1r", floats({1, 2})},
          {"s.1i", "demo" + floats({5, 6})},
          {"s.PAR", lines({"TDSIZE I 4", "AQMODE I 0"})}},
         "s.1i",
         CODE_WINNMR1DOS,
         {{1, 5}, {2, 6}}},
        {".AQS, AQ_mod 2: real first",
         {{"s.fid", floats({1, 2, 3, 4})}, {"s.aqs", text_aqs(2, 2)}},
         "s.fid",
         CODE_WINNMR_AQS_FID,
         {{1, 2}, {3, 4}}},
        {".AQS, AQ_mod 1: imaginary first",
         {{"s.fid", floats({1, 2, 3, 4})}, {"s.AQS", text_aqs(2, 1)}},
         "s.AQS",
         CODE_WINNMR_AQS_FID,
         {{2, 1}, {4, 3}}},
        {".FQS without .1I",
         {{"s.1R", floats({1, 2, 3})}, {"s.FQS", lines({"$$ d", "##$TDeff= 6", "##$SW_p= 10"})}},
         "s.1R",
         CODE_WINNMRFQS,
         {{1, 0}, {2, 0}, {3, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        set(c.files);
        // The input may be the parameter file as well as the data file: "s.AQS" leads to the
        // samples in s.fid.
        ASSERT_EQ(run(c.input), c.code) << message;
        EXPECT_EQ(output_points(), c.expected);
        EXPECT_TRUE(kavo_test::boxes_besides_missing_axis().empty())
            << testing::PrintToString(services().box_texts());
        EXPECT_FALSE(scratch_left());
    }
}

// X32 records in both files: the acquisition records are read, the processing ones are not.
TEST_F(WinNMRImport, X32AcquisitionAndProcessingFilesGiveTheAcquisitionParametersOnly) {
    // TD is held to the words of the .1R file.
    set({{"s.1r", floats({1, 2, 3, 4, 0, 0, 0, 0})},
         {"s.1i", floats({5, 6, 7, 8})},
         {"s.aqs", x32({x32_entry::integer("TD", 8), x32_entry::number("SFO1", 400.13),
                        x32_entry::number("SW_h", 5000), x32_entry::integer("AQ_MOD", 2)})},
         {"s.fqs", x32({x32_entry::real("OFFSET", 10.0f), x32_entry::integer("TDeff", 64)})}});
    // The .1R has 8 words, so TD 8 stands and gives 4 points, as many as the .1I holds. The
    // keyword names the type here, whereas the second data set below leaves it to be found.
    ASSERT_EQ(run("s.1r", "WINNMRFQS"), CODE_WINNMRFQS) << message;
    // Had the processing records been read, ##$TDeff 64 would have given another size than these 4
    // points.
    EXPECT_EQ(translated.header.points[0], 4);
    EXPECT_FLOAT_EQ(translated.header.frequency[0], 400.13f);
    EXPECT_FLOAT_EQ(translated.header.sweep_width[0], 5000.0f);
    EXPECT_FLOAT_EQ(translated.header.offset[0], -1.0f);  // no processing offset taken
    // Only the first four values of the .1R are used. The four zeros are there to make room for TD
    // 8.
    EXPECT_EQ(output_points(), (points{{1, 5}, {2, 6}, {3, 7}, {4, 8}}));

    // An X32 .AQS beside a text .FQS: the .FQS is read, the .AQS records stay.
    set({{"s.1r", floats({1, 2})},
         {"s.aqs", x32({x32_entry::number("SFO1", 400.0), x32_entry::number("SW_h", 5000)})},
         {"s.fqs", lines({"$$ d", "##$TDeff= 4", "##$SW_p= 2000", "##$OFFSET= 10"})}});
    ASSERT_EQ(run("s.1r"), CODE_WINNMRFQS) << message;
    // Both files feed this result. TDeff 4 gives 2 points, and the offset takes its 400 MHz from
    // the .AQS and its sweep width of 2000 from the .FQS in place of the 5000 read before: 10 *
    // 400 - 2000 / 2 = 3000.
    EXPECT_EQ(translated.header.points[0], 2);
    EXPECT_FLOAT_EQ(translated.header.offset[0], 10.0f * 400.0f - 1000.0f);
}

// Each refused data set says why; nothing is written and no scratch file stays.
TEST_F(WinNMRImport, DataSetsThatCannotBeTranslatedAreRefusedWithTheirReason) {
    // Good samples for the cases whose fault lies elsewhere, so that an empty data file cannot be
    // the reason for their refusal.
    const std::string four = floats({1, 2, 3, 4});
    // Reasons arrive in two ways: in the message buffer or in a box, and for "SMX files not
    // supported" in both. Each case states the two, so a reason that moves from one to the other
    // is noticed.
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> files;
        const char* input;
        const char* keyword;
        // Several of the sizes are worked out before the refusal. TDSIZE 1 in a .PAR is halved to
        // 0 points, a file holding just "Demo" has nothing behind its mark, and 2000000000 x 8
        // points go far beyond a 32-bit count.
        std::string message;  // in the message buffer (empty: the start message stays)
        std::vector<std::string> boxes;
    } cases[] = {
        {"code 54 without .1I",
         {{"lyso.1r", four}, {"lyso.DIS", "##$TDSIZE= 2\r\n"}},
         "lyso.1r",
         "",
         "Could not open lyso.1i",
         {}},
        {"keyword WINNMR2DOS",
         {{"s.rr", four}},
         "s.rr",
         "WINNMR2DOS",
         "SMX files not supported",
         {"SMX files not supported"}},
        {"detected 2D old spectrum",
         {{"s.rr", four}, {"s.PAR", "TDSIZE I 4\r\n"}},
         "s.rr",
         "",
         "SMX files not supported",
         {"SMX files not supported"}},
        {".AQS beside a .1I",
         {{"s.aqs", text_aqs(2, 2)}, {"s.1i", four}},
         "s.aqs",
         "",
         "Bruker WinNMR .AQS data without a .FID or .1R file cannot be translated: s.aqs",
         {}},
        {".AQS beside a .SER",
         {{"s.aqs", text_aqs(2, 2)}, {"s.ser", four}},
         "s.aqs",
         "",
         "Bruker WinNMR .AQS data without a .FID or .1R file cannot be translated: s.aqs",
         {}},
        {"text .AQS without AQ_mod",
         {{"s.fid", four}, {"s.aqs", lines({"##$TD= 2", "##$SW_h= 10", "##$NS= 1"})}},
         "s.fid",
         "",
         "",
         {"The .AQS parameter file holds fewer than three of the lines ##$TD, ##$AQ_mod and ##$SW_h.\n"
          "Import refused.\n\nError in WinNMR_acqus Module"}},
        {".FQS with too few keys",
         {{"s.1r", four}, {"s.fqs", "##$SW_p= 1\r\n"}},
         "s.1r",
         "",
         "",
         {"The .FQS parameter file holds fewer than three of the lines $$, ##$TDeff and ##$SW_p.\n"
          "Import refused.\n\nError in WinNMR_procs Module"}},
        {"WINNMRFQS without parameter files",
         {{"s.1r", four}},
         "s.1r",
         "WINNMRFQS",
         "",
         {"Neither an .AQS nor an .FQS parameter file lies beside the data.\nImport refused.\n\n"
          "Error in WinNMR_Parm Module"}},
        {"WINNMRFQS without data files",
         {{"s.fqs", lines({"$$ d", "##$TDeff= 4", "##$SW_p= 1"})}},
         "s.fqs",
         "WINNMRFQS",
         "",
         {"There is no data file (.1R or .1I) to read.\nImport refused.\n\nError in WinNMR_Data Module"}},
        {"TDSIZE 1 in a .PAR",
         {{"s.fid", four}, {"s.par", "TDSIZE I 1\r\n"}},
         "s.fid",
         "",
         "",
         {"The parameters give 0 x 1 points: there is nothing to read.\nImport refused."}},
        {"NE 0",
         {{"s.ser", four}, {"s.dis", "##$TDSIZE= 2\r\n##$NE= 0\r\n"}},
         "s.ser",
         "",
         "",
         {"The parameters give 2 x 0 points: there is nothing to read.\nImport refused."}},
        {"empty data file",
         {{"s.fid", ""}, {"s.dis", "##$TDSIZE= 2\r\n"}},
         "s.fid",
         "",
         "",
         {"The data file holds no sample values.\nImport refused.\n\nError in WinNMR_Data Module"}},
        {"empty data file beside 16 million declared points",
         {{"s.ser", ""}, {"s.dis", "##$TDSIZE= 2000000\r\n##$NE= 8\r\n"}},
         "s.ser",
         "",
         "",
         {"The data file holds no sample values.\nImport refused.\n\nError in WinNMR_Data Module"}},
        {"data file of the mark only",
         {{"s.fid", "Demo"}, {"s.dis", "##$TDSIZE= 2\r\n"}},
         "s.fid",
         "",
         "",
         {"The data file holds no sample values.\nImport refused.\n\nError in WinNMR_Data Module"}},
        {"a size no native file holds",
         {{"s.ser", four}, {"s.dis", "##$TDSIZE= 2000000000\r\n##$NE= 8\r\n"}},
         "s.ser",
         "",
         "",
         {"Data set too large: the sizes 2000000000 x 8 x 1 x 1 points do not fit a native data file.\n"
          "Import refused."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        set(c.files);
        EXPECT_EQ(run(c.input, c.keyword), 0);
        // The start message goes on with the path, so only its first 25 characters, up to the
        // blank after "for", are compared.
        if (c.message.empty())
            EXPECT_EQ(message.substr(0, 25), "Starting translation for ");
        else
            EXPECT_EQ(message, c.message);
        EXPECT_EQ(services().box_texts(), c.boxes);
        // The whole output folder must be empty, which also rules out a file under another name.
        EXPECT_TRUE(fs::is_empty(path("out")));
        EXPECT_FALSE(scratch_left());
    }
}

// Values the data file does not hold read as zero, and the warning says how many it held.
TEST_F(WinNMRImport, AShortDataFileIsCompletedWithZerosAndSaysSo) {
    set({{"s.fid", floats({1, 2, 3})}, {"s.PAR", "TDSIZE I 8192\r\n"}});
    // TDSIZE 8192 words are 4096 points, but the file holds three floats.
    ASSERT_EQ(run("s.fid"), CODE_WINNMR1DOF) << message;
    // The vector starts as 4096 zero points. The first pair 1, 2 gives {2, 1}. The third float is
    // the imaginary part of the second point, whose real part is not there, so it gives {0, 3}.
    points expected(4096);
    expected[0] = {2, 1};
    expected[1] = {0, 3};
    EXPECT_EQ(output_points(), expected);
    // The warning counts single values, 3 of 8192, and not points.
    EXPECT_EQ(kavo_test::boxes_besides_missing_axis(),
              std::vector<std::string>{"The data files hold 3 of the 8192 values the parameters give;\n"
                                       "the rest read as zero."});
}

// Every prefix of each data and parameter file, and bytes flipped in the parameters: a failure
// that says why or a complete native file, never a crash or a scratch file left behind.
TEST_F(WinNMRImport, TruncatedAndDamagedFilesEndCleanly) {
    // `input` is the file handed to the import. It is damaged in its turn like its companions.
    struct Set {
        const char* input;
        std::vector<std::pair<std::string, std::string>> files;
    } sets[] = {
        {"s.ser",
         {{"s.ser", "demo" + floats({1, 2, 3, 4, 5, 6, 7, 8})},
          {"s.dis", lines({"##$TDSIZE= 2", "##$NE= 2", "##$AQMODE= -1", "##$SFREQ= 400", "##END="})},
          {"s.tit", "title\r\n"}}},
        {"s.1r",
         {{"s.1r", floats({1, 2})},
          {"s.1i", floats({3, 4})},
          {"s.PAR", lines({"TDSIZE I 4", "COMMTARY T x"})}}},
        {"s.fid",
         {{"s.fid", floats({1, 2, 3, 4})},
          {"s.aqs", x32({x32_entry::integer("TD", 4), x32_entry::number("SW_h", 10)})}}},
        {"s.1r",
         {{"s.1r", floats({1, 2})},
          {"s.aqs", text_aqs(2, 1, {"##$P= (0..1)"})},
          {"s.fqs", lines({"$$ x", "##$TDeff= 4", "##$SW_p= 3"})}}},
    };
    for (const Set& s : sets) {
        for (size_t f = 0; f < s.files.size(); ++f) {
            const std::string& whole = s.files[f].second;
            // About thirty cuts and fifteen flips a file, the short lengths all among them.
            const size_t step = std::max<size_t>(1, whole.size() / 30);
            // The cut grows by 1 up to length 8 and by `step` after that. The short lengths take
            // in a "demo" mark that is cut off, one that stands alone and one followed by part of
            // a sample.
            for (size_t cut = 0; cut <= whole.size(); cut += cut < 8 ? 1 : step) {
                SCOPED_TRACE(testing::Message() << s.files[f].first << " cut at " << cut);
                // The damage is done to a copy of the list, so the next round starts from whole
                // files again.
                auto files = s.files;
                files[f].second = whole.substr(0, cut);
                set(files);
                expect_clean_outcome("w/" + std::string(s.input));
            }
            // The flips run over the data files as well as the parameter files.
            for (size_t at = 0; at < whole.size(); at += 2 * step + 1) {
                SCOPED_TRACE(testing::Message() << s.files[f].first << " byte " << at << " flipped");
                auto files = s.files;
                // 0xA5 has its top bit set, so an ASCII character leaves the range of plain text:
                // '#', 0x23, becomes 0x86.
                files[f].second[at] = static_cast<char>(files[f].second[at] ^ 0xA5);
                set(files);
                expect_clean_outcome("w/" + std::string(s.input));
            }
        }
    }
}

namespace {

using kavo_test::within_a_point;

// A field the .AQS road leaves other than the XWinNMR/TopSpin road reading the same acquisition
// parameters, why, and what must still hold between the .AQS road's record `w` and the other's `x`.
struct aqs_difference {
    // Must be spelled as expect_one_record names the field, because difference_of looks the entry
    // up by it.
    const char* field;
    const char* why;
    // A plain function pointer, so the lambdas of the table cannot capture anything. That is why
    // `sr`, which belongs to the case, is handed in as an argument.
    bool (*holds)(const cdff_header& w, const cdff_header& x, double sr);
};

// An entry does not excuse its field from the comparison. It replaces equality by the relation in
// `holds`, which still fails when the two roads differ in some other way.
const aqs_difference aqs_differences[] = {
    {"spectrometer", "each road names its own data system",
     [](const cdff_header& w, const cdff_header& x, double) {
         return std::strstr(w.spectrometer, "WinNMR") && std::strstr(x.spectrometer, "XWinNMR");
     }},
    {"date",
     "the .AQS road lets ##$DATE (UTC) replace a date taken from a \"$$\" line; the other keeps whichever "
     "of the two comes first",
     [](const cdff_header& w, const cdff_header& x, double) { return w.date[0] && x.date[0]; }},
    {"comment", "the .AQS road reads no title; the other ##$TI of procs, then the title file",
     [](const cdff_header& w, const cdff_header&, double) { return w.comment[0] == '\0'; }},
    {"points",
     "##$TD of an .AQS counts the complex points of its .FID; acqus counts the words of the fid, real "
     "and imaginary",
     [](const cdff_header& w, const cdff_header& x, double) {
         // With ##$TD= 32 the .AQS road gives 32 points and the other 16. The remaining three
         // dimensions must be equal.
         return w.points[0] == 2 * x.points[0] && std::equal(w.points + 1, w.points + 4, x.points + 1);
     }},
    {"td", "the time-domain size follows the points",
     [](const cdff_header& w, const cdff_header& x, double) {
         return w.td[0] == 2 * x.td[0] && std::equal(w.td + 1, w.td + 4, x.td + 1);
     }},
    {"acquisition_mode",
     "the .AQS road holds an ##$AQ_mod above 2 at 2 (sequential); the other makes any value outside 0 to "
     "2 complex",
     [](const cdff_header& w, const cdff_header& x, double) {
         // Tells of values such as 3, which one road ends as 2 and the other as 1. The modes of
         // the other dimensions may not differ.
         return w.acquisition_mode[0] == 2 && x.acquisition_mode[0] == 1 &&
                std::equal(w.acquisition_mode + 1, w.acquisition_mode + 4, x.acquisition_mode + 1);
     }},
    {"domain", "the .AQS road marks dimensions 3 and 4 (one point each) a time domain as well",
     [](const cdff_header& w, const cdff_header& x, double) {
         return w.domain[0] == x.domain[0] && w.domain[1] == x.domain[1] && w.points[2] == 1 &&
                w.points[3] == 1;
     }},
    {"offset",
     "the .AQS road gives ##$O1 less half the sweep width; the other the carrier SFO1 less the frequency "
     "of 0 ppm, ##$SF of procs: that is ##$O1 less (SF - BF1)",
     [](const cdff_header& w, const cdff_header& x, double sr) {
         // Adding half the sweep width gives ##$O1 back, and taking off `sr` moves it to the zero
         // of the other road. In the XWIN-NMR case 10060.6 less half of 24021.92 is about -1950.4.
         // Undone, it is 10060.6 again, which is also SFO1 less BF1 in Hz. The comparison allows
         // for rounding, as the MHz values are close and large.
         return within_a_point(double(w.offset[0]) + double(w.sweep_width[0]) / 2 - sr, x.offset[0],
                               w.sweep_width[0], x.points[0]) &&
                std::equal(w.offset + 1, w.offset + 4, x.offset + 1);
     }},
    {"sweep_width",
     "the .AQS road takes ##$SW_h (Hz); the other ##$SW (ppm) times ##$SFO1, which the instrument writes "
     "to give SW_h: they agree within the float's rounding",
     [](const cdff_header& w, const cdff_header& x, double) {
         // The bound is relative: at 24022 Hz it allows about 0.024 Hz. In the XWIN-NMR case
         // 238.7325 ppm times 100.6227606 MHz comes to the same 24021.92 Hz as ##$SW_h.
         return std::fabs(double(w.sweep_width[0]) - x.sweep_width[0]) <= 1e-6 * x.sweep_width[0] &&
                std::equal(w.sweep_width + 1, w.sweep_width + 4, x.sweep_width + 1);
     }},
};

}  // namespace

// One acquisition file read as a WinNMR .AQS beside a .FID and as the acqus of an experiment
// folder: the sample layouts differ, the record does not, but for the differences named above.
TEST_F(WinNMRImport, AqsAndAcqusOfOneExperimentGiveOneRecord) {
    using kavo_test::param;
    const std::string topspin =
        kavo_test::bruker_params(kavo_test::TOPSPIN_21, kavo_test::topspin_acqus_lines(false));
    // An older instrument: the date on the first "$$" line only, a firmware without a stored
    // delay, the nucleus named by ##$NUCLEUS.
    const std::string xwin = kavo_test::bruker_params(
        kavo_test::XWIN_35, {"##JCAMPDX= 5.0",
                             "##DATATYPE= Parameter Values",
                             "##ORIGIN= UXNMR, Bruker Analytische Messtechnik GmbH",
                             "##OWNER= nmrsu",
                             "$$ Mon Mar 13 14:02:11 2000 MET  nmrsu@amx400",
                             "$$ /u/data/nmrsu/nmr/lyso/1/acqus",
                             param("AQ_mod", "1"),
                             param("BF1", "100.6127"),
                             param("D", "(0..31)"),
                             "0 1.5 0.03 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0",
                             param("DECIM", "16"),
                             param("DSPFVS", "10"),
                             param("GRPDLY", "-1"),
                             param("NS", "1024"),
                             param("NUC1", "<13C>"),
                             param("NUCLEUS", "<13C>"),
                             param("O1", "10060.6"),
                             param("P", "(0..31)"),
                             "0 7.8 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0",
                             param("PULPROG", "<zgpg30>"),
                             param("SFO1", "100.6227606"),
                             param("SOLVENT", "<DMSO>"),
                             param("SW", "238.7325"),
                             param("SW_h", "24021.9231949395"),
                             param("TD", "32")});
    // An empty `fid` means that the experiment folder is built from `acqus_text`. Otherwise the
    // import reads the real folder and `acqus_text` only serves as the .AQS.
    struct Case {
        std::string what, acqus_text, fid;  // fid: an experiment's fid beside its acqus, or empty
        const char* keyword;
        int16_t code;
        double sr;  // ##$SF of pdata/1/procs less ##$BF1 of acqus (Hz): 0 ppm lies that far above BF1
    };
    // These two folders get no procs file, so there is no ##$SF to shift the zero, and `sr` is 0.
    std::vector<Case> cases = {
        {"TopSpin acqus", topspin, "", "TOPSPIN", CODE_TOPSPIN, 0.0},
        {"XWIN-NMR acqus", xwin, "", "XWINNMR", CODE_XWINNMR, 0.0},
    };
    // Without the shared data the test still runs on the two cases built above.
    if (kavo_test::testdata_dir().empty()) {
        std::printf("shared/testdata not present: the instrument's own acquisition files are left out.\n");
    } else {
        const fs::path bruker = kavo_test::testdata_dir() / "bruker";
        // The number after `key` in a parameter file's text, or NaN.
        const auto number_of = [](const std::string& text, const std::string& key) {
            // The newline in front ties the key to the start of a line, and "= " behind it keeps
            // "##$SF" from matching "##$SFO1". These three characters are the 3 added when the
            // number is read.
            const size_t at = text.find("\n" + key + "= ");
            return at == std::string::npos ? std::nan("")
                                           : std::strtod(text.c_str() + at + key.size() + 3, nullptr);
        };
        for (const auto& s : kavo_test::BRUKER_REAL_FIDS) {
            const fs::path fid = bruker / s.fid;
            // An absent data set is passed over and the next one is tried.
            if (!fs::exists(fid)) continue;
            const std::string acqus = kavo_test::read_file_bytes((fid.parent_path() / "acqus").string());
            const std::string procs =
                kavo_test::read_file_bytes((fid.parent_path() / "pdata/1/procs").string());
            // Both values are in MHz, and the factor 1e6 turns their difference into Hz: 400.1301
            // less 400.13 gives 100 Hz.
            const double sr = (number_of(procs, "##$SF") - number_of(acqus, "##$BF1")) * 1e6;
            // number_of gives NaN for a key it does not find, and a NaN would spoil the offset
            // relation later. Stopping here names the file instead.
            ASSERT_TRUE(std::isfinite(sr)) << s.fid << ": no ##$SF in procs or no ##$BF1 in acqus";
            cases.push_back({s.fid, acqus, fid.string(), s.keyword, s.code, sr});
        }
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string fid = c.fid;
        if (fid.empty()) {
            // Both built cases use the same folder x, so the files of the first are removed before
            // the second writes its own.
            fs::remove_all(path("x"));
            put("x/1/acqus", c.acqus_text);
            std::vector<int32_t> words;
            // Yields 64 different numbers between -50 and 50, starting with -50 and -13. They are
            // plain samples, since the comparison concerns the record and not the points.
            for (int i = 0; i < 64; ++i) words.push_back(i * 37 % 101 - 50);
            put("x/1/fid", kavo_test::sample_words(words));
            fid = path("x/1/fid");
        }
        services().reset();
        ASSERT_EQ(import("", c.keyword, fid), c.code) << message;
        // A copy, because run() below fills `translated` again with the record of the .AQS road.
        const cdff_header other = translated.header;
        // The .FID holds the ##$TD (real, imaginary) float pairs that the .AQS road reads.
        const size_t td_at = c.acqus_text.find("##$TD= ");
        ASSERT_NE(td_at, std::string::npos);
        // 7 is the length of "##$TD= ", so the number is read from its first digit. Twice as many
        // floats are then written, so that the .FID is complete for the size its .AQS gives.
        const size_t td = std::stoul(c.acqus_text.substr(td_at + 7));
        set({{"s.AQS", c.acqus_text}, {"s.fid", floats(std::vector<float>(2 * td, 1.0f))}});
        ASSERT_EQ(run("s.fid"), CODE_WINNMR_AQS_FID) << message;
        // The .AQS record goes first and the other second. The relations of the table expect `w`
        // and `x` in this order, and would look for the factor of 2 the wrong way round if they
        // were exchanged.
        kavo_test::expect_one_record(
            translated.header, other, "the .AQS road gives", "the " + std::string(c.keyword) + " road",
            [&](const char* field, const cdff_header& w, const cdff_header& x) {
                const aqs_difference* d = kavo_test::difference_of(aqs_differences, field);
                // A field without an entry gets an empty allowed_difference, so no relation
                // excuses it. One with an entry passes on its reason together with the result of
                // `holds` for the `sr` of this case.
                return d ? kavo_test::allowed_difference{d->why, d->holds(w, x, c.sr)}
                         : kavo_test::allowed_difference{};
            });
    }
}
