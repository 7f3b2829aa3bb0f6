// JEOL GX pairs (.GXD beside .gxp, text, binary or resource-fork form) and generic-export pairs
// (.BIN beside .hdr), built in the test's folder and imported through the driver.
#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "import/jeol_gx.h"
#include "test_bruker_fixture.h"

namespace fs = std::filesystem;
using kavo_test::sample_words;
using kavo_test::services;
using points = std::vector<std::complex<float>>;

namespace {

// A text .gxp: five preamble lines (the fifth starting with the row count), then the records.
std::string gxp_text(const std::string& rows, const std::vector<std::string>& records) {
    std::string text = "JEOL GX\nexperiment\nsample\nblock\n" + rows + " rows\n";
    for (const auto& r : records) text += r + "\n";
    return text;
}

// One binary record: 16-bit little-endian length, the five-character name and the value.
std::string binary_record(const std::string& name, const std::string& value) {
    // The length counts the name and the value but not its own two bytes: "PRE0" with "x" gives 5
    // + 1 = 6. Readers must add 2 to reach the next record.
    const size_t length = 5 + value.size();
    std::string r;
    r.push_back(static_cast<char>(length & 0xFF));
    r.push_back(static_cast<char>(length >> 8));
    // The value has to start at a fixed place, so short names are filled with blanks: "PD" gets
    // three. An empty name with an empty value becomes a record of length 5 with a blank name,
    // which is the end mark of the binary form.
    std::string padded = name;
    padded.resize(5, ' ');
    return r + padded + value;
}

// Complex points as GXD pairs: the imaginary part first, little-endian 32-bit integers.
std::string gxd(const std::vector<std::pair<int32_t, int32_t>>& re_im) {
    std::vector<int32_t> words;
    for (auto [re, im] : re_im) {
        // The pair {1, 2} is the point 1 + 2i and goes out as the words 2, 1, so callers list
        // points just as they expect them back from output_points().
        words.push_back(im);
        words.push_back(re);
    }
    return sample_words(words);
}

// Builds the samples of a .BIN file: each value's bit pattern is byte-swapped before its eight
// bytes are appended. The swap is unconditional, so the result is big-endian only on a
// little-endian host.
std::string big_endian_doubles(const std::vector<double>& values) {
    std::string bytes;
    for (double v : values) {
        uint64_t bits = __builtin_bswap64(std::bit_cast<uint64_t>(v));
        bytes.append(reinterpret_cast<const char*>(&bits), 8);
    }
    return bytes;
}

class JeolGxImport : public kavo_test::BrukerImportTest {
   protected:
    void SetUp() override {
        BrukerImportTest::SetUp();
        // Clears the boxes recorded so far, because several tests compare box_texts() as a whole
        // list and a leftover box would fail them.
        services().reset();
    }
};

}  // namespace

TEST_F(JeolGxImport, TextParameterFileGivesTheSizesAndValuesOfItsRecords) {
    put("a.gxp",
        gxp_text("2", {"POINT     4", "SCANS     16", "OBFRQ     399.78", "OBFIN     500 Hz",
                       "FREQU     6000.5", "CLFRQ     120.25", "IRFRQ     100", "DATIM     12-MAR-1991",
                       "COMNT     " + std::string(90, 'c'), "EXPCM     " + std::string(45, 'e'),
                       "PW1       7.5", "PD        2.5", "SMODE     0", "clmod     1", "XXXXX     99"}));
    put("a.GXD", gxd({{1, 2}, {3, 4}, {5, 6}, {7, 8}}));
    ASSERT_EQ(import("a.GXD"), CODE_JEOL) << message;
    EXPECT_EQ(message, "Starting translation for " + path("a.GXD") + " of JEOL type.");
    const cdff_header& h = translated.header;
    EXPECT_STREQ(h.spectrometer, "JEOL");
    EXPECT_EQ(h.points[0], 2);  // POINT counts real values
    // The row count comes from the preamble's "2 rows", not from a record.
    EXPECT_EQ(h.points[1], 2);
    EXPECT_EQ(h.averages, 16);
    // 500 Hz adds 0.0005 MHz. The comparison runs at double precision while floats near 400 lie
    // about 0.00003 apart, so the header must hold exactly the float nearest to the sum.
    EXPECT_DOUBLE_EQ(h.frequency[0], static_cast<float>(399.78 + 0.0005));
    EXPECT_FLOAT_EQ(h.sweep_width[0], 6000.5f);
    EXPECT_FLOAT_EQ(h.sweep_width[1], 120.25f);
    EXPECT_FLOAT_EQ(h.frequency[1], 100.0f);
    EXPECT_STREQ(h.date, "12-MAR-1991");
    // The 90 characters given are cut to 80, and the 45 of EXPCM to 39. std::string reads up to
    // the terminator, so the cut text must also be terminated.
    EXPECT_EQ(std::string(h.comment), std::string(80, 'c'));
    EXPECT_EQ(std::string(h.pulse_program), std::string(39, 'e'));
    EXPECT_FLOAT_EQ(h.pulse_length, 7.5f);
    EXPECT_FLOAT_EQ(h.delay, 2.5f);
    EXPECT_EQ(h.domain[0], 0);
    EXPECT_EQ(h.domain[1], 1);  // names are matched in any case
    EXPECT_EQ(output_points(), (points{{1, 2}, {3, 4}, {5, 6}, {7, 8}}));
    EXPECT_EQ(services().box_texts(), std::vector<std::string>{});
    EXPECT_FALSE(scratch_left());
}

TEST_F(JeolGxImport, PointCountAndObserveOffsetFollowTheRecords) {
    struct Case {
        const char* name;
        std::vector<std::string> records;
        // One pair takes 8 bytes, so the 1024 points of POINT 2048 need 8192 bytes a row, and 3 *
        // 8192 hold the three rows asked for. 10000 bytes hold 1250 pairs; without POINT 1024 of
        // them are expected, the largest power of two that fits. 8192 + 8 is one row and a single
        // pair of the next.
        size_t gxd_bytes;
        int32_t points1, points2;
        // In MHz; 0 marks a case without OBFRQ, where the header is expected to hold 1. The case
        // without a unit stays at 400 and 2 points because the OBFRQ 100 and POINT 8 after it are
        // not read.
        double frequency;
    } cases[] = {
        {"POINT 2048 gives 1024 points", {"POINT     2048"}, 3 * 8192, 1024, 3, 0},
        {"without POINT the file's size gives the points and one row", {}, 10000, 1024, 1, 0},
        {"POINT beyond the file keeps the 1250 pairs it holds", {"POINT     1000000"}, 10000, 1250, 1, 0},
        {"a row the file ends in is dropped", {"POINT     2048"}, 8192 + 8, 1024, 1, 0},
        {"OBFIN in Hz", {"POINT     4", "OBFRQ     400", "OBFIN     500 Hz"}, 48, 2, 3, 400.0005},
        {"OBFIN in MHz adds as it stands",
         {"POINT     4", "OBFRQ     400", "OBFIN     500 MHz"},
         48,
         2,
         3,
         900},
        {"OBFIN without a unit ends the records",
         {"POINT     4", "OBFRQ     400", "OBFIN     500", "OBFRQ     100", "POINT     8"},
         48,
         2,
         3,
         400},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case asks for 3 rows, so an expected row count of 1 shows the file's size
        // overruling the preamble.
        put("b.gxp", gxp_text("3", c.records));
        put("b.GXD", std::string(c.gxd_bytes, '\1'));
        ASSERT_EQ(import("b.GXD"), CODE_JEOL) << message;
        EXPECT_EQ(translated.header.points[0], c.points1);
        EXPECT_EQ(translated.header.points[1], c.points2);
        EXPECT_FLOAT_EQ(translated.header.frequency[0],
                        c.frequency > 0 ? static_cast<float>(c.frequency) : 1.0f);
    }
}

TEST_F(JeolGxImport, BinaryParameterFileIsReadRecordByRecord) {
    std::string gxp;
    // The fifth record holds "x" where the text form has its row count, yet one row is expected
    // below: the two pairs of c.GXD make one row of 2 points.
    for (int k = 0; k < 5; ++k) gxp += binary_record("PRE" + std::to_string(k), "x");
    // A first word of 6 marks the binary form: the first preamble record has a 1-byte value.
    ASSERT_EQ(gxp[0], 6);
    gxp += binary_record("POINT", "4");
    gxp += std::string(1, '\0') + binary_record("SCANS", "8");  // a pad byte before the length
    // Its length is 205, of which 80 characters are kept. PD follows directly, so its 1.5 is found
    // only if the reader moves on by the full length and not by what it kept.
    gxp += binary_record("COMNT", std::string(200, 'v'));       // longer than the value field
    gxp += binary_record("PD", "1.5");
    gxp += binary_record("", "");  // the end
    // Lies behind the end mark, so it must not replace the 8 scans read before.
    gxp += binary_record("SCANS", "99");
    put("c.gxp", gxp);
    put("c.GXD", gxd({{9, 7}, {5, 3}}));
    ASSERT_EQ(import("c.GXD"), CODE_JEOL) << message;
    const cdff_header& h = translated.header;
    EXPECT_EQ(h.points[0], 2);
    EXPECT_EQ(h.points[1], 1);
    EXPECT_EQ(h.averages, 8);
    EXPECT_FLOAT_EQ(h.delay, 1.5f);
    EXPECT_EQ(std::string(h.comment), std::string(80, 'v'));
    EXPECT_EQ(output_points(), (points{{9, 7}, {5, 3}}));
}

TEST_F(JeolGxImport, ResourceForkCopyIsReadFromFixedPlacesAndItsDataAfter128Bytes) {
    // The first word is the length of the file's own name (7 to 127), which follows in any case.
    const std::string own = "FORK1.GXP";
    std::string gxp(2000, ' ');
    gxp[0] = static_cast<char>(own.size());
    gxp[1] = 0;
    // Overwrites in place: as many bytes go as come in, so the image keeps its length and the
    // other fixed places do not shift.
    auto put_at = [&gxp](size_t at, const std::string& text) { gxp.replace(at, text.size(), text); };
    put_at(2, own);
    put_at(65, "TEXT");
    put_at(69, "JEOL");
    put_at(156, "     2");
    put_at(1368, "     4");
    put_at(1189, "399.78");
    put_at(884, "100.52");
    put_at(716, "6000.5");
    // Expected as 8 scans: the fraction is dropped, not rounded up to 9.
    put_at(1698, "   8.7");
    put_at(1772, "     1");
    put("fork1.gxp", gxp);
    // The 128 filler bytes would pass for 16 pairs if they were not skipped, and the real points
    // would no longer come first.
    put("fork1.GXD", std::string(128, '\xAA') + gxd({{1, 2}, {3, 4}, {5, 6}, {7, 8}}));
    ASSERT_EQ(import("fork1.GXD"), CODE_JEOL) << message;
    EXPECT_EQ(services().box_texts(),
              std::vector<std::string>{"File corrupted by Macintosh Resource Fork\nType    = TEXT\nCreator = "
                                       "JEOL\nWill attempt basic import."});
    const cdff_header& h = translated.header;
    EXPECT_EQ(h.points[0], 2);
    EXPECT_EQ(h.points[1], 2);
    EXPECT_FLOAT_EQ(h.frequency[0], 399.78f);
    EXPECT_FLOAT_EQ(h.frequency[1], 100.52f);
    EXPECT_FLOAT_EQ(h.sweep_width[0], 6000.5f);
    EXPECT_EQ(h.averages, 8);
    EXPECT_EQ(h.domain[0], 1);
    EXPECT_EQ(output_points(), (points{{1, 2}, {3, 4}, {5, 6}, {7, 8}}));

    // Without a positive row count the copy gives nothing to go on.
    put_at(156, "     0");
    // The .GXD stays as it was, so the row count alone decides this failure.
    put("fork1.gxp", gxp);
    EXPECT_EQ(import("fork1.GXD"), 0);
    EXPECT_FALSE(scratch_left());
}

TEST_F(JeolGxImport, GxdPairsHoldTheImaginaryPartFirstAndAShortFileKeepsItsCompleteRows) {
    put("e.gxp", gxp_text("3", {"POINT     4"}));
    // Three rows of two points are asked for; the file ends inside the second row.
    put("e.GXD", sample_words({7, 9, -1, 5, 2, 6}));
    ASSERT_EQ(import("e.GXD"), CODE_JEOL) << message;
    EXPECT_EQ(translated.header.points[1], 1);
    // The words pair up as (7, 9), (-1, 5), (2, 6), which are the points 9 + 7i, 5 - i and 6 + 2i.
    // With 2 points to a row the third opens a row that is never filled, so it is dropped, and the
    // box counts 3 of 3 * 2 = 6.
    EXPECT_EQ(output_points(), (points{{9, 7}, {5, -1}}));
    EXPECT_TRUE(
        any_box_says("The file holds 3 of the 6 points its header gives:\nthe data set keeps the 1 "
                     "complete rows of 2 points read."))
        << testing::PrintToString(services().box_texts());
}

TEST_F(JeolGxImport, MissingOrEmptyParameterFilesFail) {
    put("f.GXD", gxd({{1, 2}}));
    EXPECT_EQ(import("f.GXD", "JEOL"), 0);
    EXPECT_EQ(services().box_texts(),
              std::vector<std::string>{"Can't open header file: " + path("f.gxp") + "\n"});
    // A preamble cut short, or a fifth line without a word, fails without a message (the first
    // line counts whole, however short).
    for (const std::string& gxp :
         {std::string("one\ntwo\n"), std::string("1\n2\n3\n4\n\t= \nPOINT     2\n")}) {
        // Drops the box of the missing-header step, which would spoil the empty-list check. The
        // tab, equals sign and blank in the second text's fifth line count as separators, so no
        // row count is found and the POINT record after it does not help.
        services().reset();
        put("f.gxp", gxp);
        EXPECT_EQ(import("f.GXD", "JEOL"), 0);
        EXPECT_EQ(services().box_texts(), std::vector<std::string>{});
        EXPECT_FALSE(scratch_left());
    }
}

// X_CURR_POINTS 64 is passed over because of its case, and the lower-case line gives 2. An equals
// sign is skipped before a number but kept in text, hence the comment "= a long title". Blanks
// after CDCl3 are cut, and the last line, scans without a value, leaves the 32 in place.
TEST_F(JeolGxImport, GenericExportReadsItsHeaderKeysWithCase) {
    const std::string hdr =
        "title = a long title\r\n"
        "X_CURR_POINTS 64\r\n"
        "x_curr_points = 2\r\n"
        "y_curr_points 2\r\n"
        "scans 32\r\n"
        "x_freq 399.78\r\n"
        "ymachinefrequency 100.5\r\n"
        "x_sweep 10 kHz\r\n"
        "y_sweep 10 kHz\r\n"
        "x_90_width 6.5\r\n"
        "relaxation_delay 3\r\n"
        "sampletemperature 298.5\r\n"
        "content\tsingle_pulse.jxp\r\n"
        "author  someone\r\n"
        "samplesolvent   CDCl3   \r\n"
        "scans\r\n";
    put("g.hdr", hdr);
    // The real part comes first here, unlike in a .GXD file, and a point takes 16 bytes.
    put("g.BIN", big_endian_doubles({1, -1, 2, -2, 3, -3, 4.5, -4.5}));
    ASSERT_EQ(import("g.BIN"), CODE_JEOL_GENERIC) << message;
    const cdff_header& h = translated.header;
    EXPECT_STREQ(h.spectrometer, "JEOL Generic Export");
    EXPECT_EQ(h.points[0], 2);
    EXPECT_EQ(h.points[1], 2);
    EXPECT_EQ(h.averages, 32);
    EXPECT_FLOAT_EQ(h.frequency[0], 399.78f);
    EXPECT_FLOAT_EQ(h.frequency[1], 100.5f);
    EXPECT_FLOAT_EQ(h.sweep_width[0], 10000.0f);
    // The x sweep's 10 kHz becomes 10000, while the y sweep's 10 is expected as written.
    EXPECT_FLOAT_EQ(h.sweep_width[1], 10.0f);
    EXPECT_FLOAT_EQ(h.pulse_length, 6.5f);
    EXPECT_FLOAT_EQ(h.delay, 3.0f);
    EXPECT_FLOAT_EQ(h.temperature, 298.5f);
    EXPECT_STREQ(h.comment, "= a long title");
    EXPECT_STREQ(h.pulse_program, "single_pulse.jxp");
    EXPECT_STREQ(h.user, "someone");
    EXPECT_STREQ(h.solvent, "CDCl3");
    EXPECT_EQ(output_points(), (points{{1, -1}, {2, -2}, {3, -3}, {4.5f, -4.5f}}));

    // xfrequency is in kHz; STORAGE (any case) integer reads 32-bit big-endian integers.
    put("g.hdr", "xfrequency 10\nstorage Integer\nx_curr_points 2\n");
    // 70000 does not fit in 16 bits, so reading integers of the wrong width would show.
    put("g.BIN", sample_words({7, -7, 70000, 1}, true));
    ASSERT_EQ(import("g.BIN"), CODE_JEOL_GENERIC) << message;
    EXPECT_FLOAT_EQ(translated.header.sweep_width[0], 10000.0f);
    EXPECT_EQ(output_points(), (points{{7, -7}, {70000, 1}}));
}

TEST_F(JeolGxImport, GenericExportWithoutHeaderFails) {
    put("h.BIN", big_endian_doubles({1, 2}));
    EXPECT_EQ(import("h.BIN", "JEOL_GENERIC"), 0);
    EXPECT_EQ(services().box_texts(),
              std::vector<std::string>{"Can't open header file: " + path("h.hdr") + "\n"});
    services().reset();
    put("h.hdr", "");
    // An empty header file is refused as well, but without a box, unlike the missing one above.
    EXPECT_EQ(import("h.BIN", "JEOL_GENERIC"), 0);
    EXPECT_EQ(services().box_texts(), std::vector<std::string>{});
    EXPECT_FALSE(scratch_left());
}

TEST_F(JeolGxImport, ParameterListingIsWrittenWholeWhenHeadersAreDumped) {
    const fs::path before = fs::current_path();
    // JEOL.PAR is written to the working folder, so the test moves into its own and goes back
    // before the checks. Between the moves it uses EXPECT only, because a failing ASSERT would
    // return and leave the folder changed for later tests.
    fs::current_path(path(""));
    put("JEOL.PAR", std::string(4000, 'z'));  // an older, longer listing
    put("i.gxp", gxp_text("1", {"POINT     2", "SCANS     4"}));
    put("i.GXD", gxd({{1, 2}}));
    char in[IMPORT_PATH_SIZE], out[IMPORT_PATH_SIZE], msg[IMPORT_MESSAGE_SIZE] = "";
    std::snprintf(in, sizeof in, "%s", path("i.GXD").c_str());
    std::snprintf(out, sizeof out, "%s", path("out/$x").c_str());
    const std::string temp = path("tmp") + "/KAVOFILE.TMP";
    EXPECT_EQ(cdff_main(nullptr, in, out, temp.c_str(), 0, "", msg, 1, 1), CODE_JEOL) << msg;
    const std::string listing = kavo_test::read_file_bytes(path("JEOL.PAR"));
    fs::current_path(before);
    // A single z would mean that the new listing was laid over the old 4000 bytes without cutting
    // off the rest.
    EXPECT_EQ(listing.find('z'), std::string::npos);
    EXPECT_NE(listing.find("1 rows\r\n"), std::string::npos);
    // The .gxp has five blanks between name and value and a bare line feed; the listing has three
    // and CR LF, so records are written anew rather than copied.
    EXPECT_NE(listing.find("SCANS   4\r\n"), std::string::npos);
    EXPECT_NE(listing.find("     \r\n"), std::string::npos);  // the record that ended the file
}

TEST_F(JeolGxImport, CutFilesKeepWhatTheyHoldOrAreRefused) {
    put("c/e.gxp", gxp_text("4", {"POINT     64"}));
    std::vector<std::pair<int32_t, int32_t>> pairs(4 * 32, {3, 4});
    // Four rows of 32 points match POINT 64 and the 4 rows of the preamble, so the uncut file is
    // complete. The 0 is the header length: the sizes stand in the file beside the data.
    expect_honest_cuts("c/e.GXD", gxd(pairs), 0);
    put("c/g.hdr", "x_curr_points 32\r\ny_curr_points 4\r\nx_freq 399.78\r\nx_sweep 10 kHz\r\n");
    expect_honest_cuts("c/g.BIN", big_endian_doubles(std::vector<double>(2 * 32 * 4, 1.5)), 0);
}

// A header that claims 200M points beside an 8 KB file keeps the 512 points the file holds and
// says so; no output of the claimed size is made.
TEST_F(JeolGxImport, GenericExportHeaderClaimingFarMoreThanTheFileKeepsWhatItHolds) {
    put("big/g.hdr", "x_curr_points 200000000\r\nx_sweep 10 kHz\r\n");
    put("big/g.BIN", big_endian_doubles(std::vector<double>(1024, 2.5)));
    ASSERT_EQ(import("big/g.BIN"), CODE_JEOL_GENERIC) << message;
    EXPECT_EQ(translated.header.points[0], 512);
    EXPECT_TRUE(
        any_box_says("The file holds 512 of the 200000000 points its header gives:\nthe data set "
                     "keeps the 512 points read."))
        << testing::PrintToString(services().box_texts());
    // As pairs of floats 512 points take 4096 bytes, well under the limit, while the claimed 200
    // million would take 1.6 GB.
    EXPECT_LT(std::filesystem::file_size(out_path), 100000u);
    EXPECT_EQ(output_points(), points(512, {2.5f, 2.5f}));
}
