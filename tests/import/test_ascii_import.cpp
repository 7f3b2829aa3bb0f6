// ASCII columns (keyword ASC) and ATI files imported through the driver: the ASCII exports read
// back, column files with and without a header, and ATI text and binary points.
#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <complex>
#include <cstring>
#include <string>
#include <vector>

#include "data/dataset.h"
#include "data/export_file.h"
#include "data/memory.h"
#include "data/slice.h"
#include "import/ascii_export.h"
#include "import/ascii_import.h"
#include "test_bruker_fixture.h"

using kavo_test::services;
using points = std::vector<std::complex<float>>;

namespace {

// Little-endian float pairs.
std::string float_pairs(const points& values) {
    // The shifts take the value apart from its low byte up, so the file's byte order doesn't
    // depend on the machine's. 1.0f has the bits 0x3f800000 and is written as 00 00 80 3f; each
    // point takes 8 bytes, real part first.
    std::string bytes;
    for (const auto& p : values)
        for (float v : {p.real(), p.imag()}) {
            const uint32_t w = std::bit_cast<uint32_t>(v);
            for (int b = 0; b < 4; ++b) bytes += static_cast<char>((w >> (8 * b)) & 0xff);
        }
    return bytes;
}

// An ATI header: the given command lines after a "/C" line and a first "/G" line, then the points
// line "/G n type", each ending in `eol`.
std::string ati_header(const std::vector<std::string>& lines, int n, int type,
                       const std::string& eol = "\r\n") {
    // With no extra lines, n = 4 and type = 1, the text has three lines: "/C sample one", "/G 0 0"
    // and "/G 4 1". The first /G must stay, since the importer takes the points from the second
    // one.
    std::string text = "/C sample one" + eol + "/G 0 0" + eol;
    for (const auto& l : lines) text += l + eol;
    return text + "/G " + std::to_string(n) + " " + std::to_string(type) + eol;
}

// Adds to the driver fixture a clean-up of the arrayed data and a one-call import of a text. Tests
// that allocate nothing pass through the same TearDown, so the clean-up has to work without an
// allocation too.
class AsciiImport : public kavo_test::BrukerImportTest {
   protected:
    void TearDown() override {
        free_arrayed_data();
        BrukerImportTest::TearDown();
    }
    // Imports `text` as the file `name` with `keyword`; the code.
    int16_t import_text(const std::string& text, const char* keyword, const std::string& name = "in.txt") {
        // The reset stands between writing and importing, so that the boxes a test compares
        // afterwards come from this import alone. Tests that call this in a loop compare the whole
        // list of boxes and depend on it.
        put(name, text);
        services().reset();
        return import(name, keyword);
    }
};

// The exports come back: E1 with its header texts and numbers, E3 as real points, E5 as
// ppm + intensity i.
TEST_F(AsciiImport, ExportFilesReadBack) {
    const points data{{1, -1}, {2.5f, 0}, {-3, 0.125f}, {0, 4}};
    // One row of four points: the shape the slice allocation below has to match.
    headerA.points[0] = 4;
    headerA.points[1] = 1;
    cvmxSlices = alloc_cvmx(1, 4);
    // The displayed data points into row 0 of the slices, so the copy below fills the allocated
    // row itself. The row must exist before the copy.
    show.cvNMRdata = cvmxSlices[0];
    std::copy(data.begin(), data.end(), show.cvNMRdata);
    std::snprintf(headerA.comment, TEXT_SIZE, "dried, 2 h");
    std::snprintf(headerA.date, TEXT_SIZE, "12-Dec-2026 10:00");
    std::snprintf(headerA.user, TEXT_SIZE, "Ann Lee");
    headerA.frequency[0] = 400.25f;
    headerA.sweep_width[0] = 4000;
    headerA.offset[0] = -12.5f;
    headerA.domain[0] = 0;
    headerA.acquisition_mode[0] = 1;
    headerA.averages = 16;

    // The export gets the full path in the test's folder, and the import names the same file
    // relative to that folder.
    const std::string e1 = path("e1.txt");
    set_export_filename(e1.c_str());
    EXPECT_TRUE(export_ascii_full(nullptr).ok());
    ASSERT_EQ(import("e1.txt", "ASC"), CODE_ASC) << message;
    EXPECT_EQ(output_points(), data);
    EXPECT_STREQ(translated.header.comment, "dried, 2 h");
    EXPECT_STREQ(translated.header.date, "12-Dec-2026 10:00");
    EXPECT_STREQ(translated.header.user, "Ann Lee");
    EXPECT_EQ(translated.header.averages, 16);
    EXPECT_EQ(translated.header.domain[0], 0);
    EXPECT_FLOAT_EQ(translated.header.frequency[0], 400.25f);
    EXPECT_FLOAT_EQ(translated.header.sweep_width[0], 4000);
    EXPECT_FLOAT_EQ(translated.header.offset[0], -12.5f);
    EXPECT_EQ(translated.header.points[0], 4);
    EXPECT_EQ(translated.header.points[1], 1);
    EXPECT_EQ(translated.header.acquisition_mode[0], 1);

    // Uses the data and header set up above, which the first import leaves in place because its
    // results go to `translated` and the output file. The reals export drops the imaginary parts,
    // so {1, -1} comes back as {1, 0}.
    const std::string e3 = path("e3.txt");
    set_export_filename(e3.c_str());
    EXPECT_TRUE(export_ascii_reals(nullptr).ok());
    ASSERT_EQ(import("e3.txt", "ASC"), CODE_ASC) << message;
    EXPECT_EQ(output_points(), (points{{1, 0}, {2.5f, 0}, {-3, 0}, {0, 0}}));

    const std::string e5 = path("e5.txt");
    set_export_filename(e5.c_str());
    EXPECT_TRUE(export_ascii_ppm(nullptr).ok());
    ASSERT_EQ(import("e5.txt", "ASC"), CODE_ASC) << message;
    // In this format the two columns come back as one complex number: the real part is the ppm
    // position and the imaginary part the intensity, which is the real part of the exported point.
    const points ppm = output_points();
    ASSERT_EQ(ppm.size(), 4u);
    // Half the sweep width, 2000 Hz, over the frequency gives about 4.9969 ppm; the offset of
    // -12.5 Hz adds -12.5 / 400.25, about -0.0312. The first point therefore lies near 4.9656 ppm,
    // the high end of the axis.
    EXPECT_NEAR(ppm[0].real(), 2000 / (400.25 + 12.5e-6) - 12.5 / 400.25, 1e-3);
    EXPECT_EQ(ppm[2].imag(), -3);
}

TEST_F(AsciiImport, ColumnFiles) {
    // Without a header keyword the first line already counts as values. A number ends where it
    // can't be read further, so "1<tab>2" gives 1 with an imaginary part of 0, while "0.5,1,2"
    // splits at its commas and gives {1, 2}. "x y" passes as a zero point only because the other
    // line of that file holds numbers.
    const struct {
        const char* name;
        std::string text;
        points expected;  // empty: the import fails
    } cases[] = {
        {"three columns without a header drop the first", "0.5,1,2\n0.6,3,4\n", {{1, 2}, {3, 4}}},
        {"one column", "DATA\n1\n-2.5\n", {{1, 0}, {-2.5f, 0}}},
        {"a tab is no separator", "1\t2\n3\t4\n", {{1, 0}, {3, 0}}},
        {"an empty line is a zero point", "1 2\n\n3 4\n", {{1, 2}, {0, 0}, {3, 4}}},
        {"a line of separators is passed over", "1 2\n , ,\n3 4\n", {{1, 2}, {3, 4}}},
        {"words that are no numbers read as 0", "x y\n1 2\n", {{0, 0}, {1, 2}}},
        {"the second /G ends the header", "/G a\nSF 300\n/G b\n5 6\n", {{5, 6}}},
        {"values beyond the float range are held at it",
         "1e999,-1e999\nnan,2\n",
         {{FLT_MAX, -FLT_MAX}, {0, 2}}},
        {"a file that ends after DATA", "SF 400\nDATA\n", {}},
        {"an empty file", "", {}},
        {"a file of separators only", " ,,\n,\n", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int16_t code = import_text(c.text, "ASC");
        // Checked ahead of the branch, so both accepted and refused files must leave no scratch
        // file.
        EXPECT_FALSE(scratch_left());
        // A refusal must return 0 and open exactly one box, since the whole list is compared. The
        // same text covers a header with nothing after it, an empty file and lines of separators
        // only.
        if (c.expected.empty()) {
            EXPECT_EQ(code, 0);
            EXPECT_EQ(services().box_texts(),
                      std::vector<std::string>{
                          "The file holds no line of values after its header.\n\nError in ASC_Data Module"});
            continue;
        }
        ASSERT_EQ(code, CODE_ASC) << message;
        EXPECT_EQ(output_points(), c.expected);
        // The header's count must agree with the points kept, so "1 2", an empty line and "3 4"
        // give 3, and a line of separators adds nothing.
        EXPECT_EQ(translated.header.points[0], static_cast<int32_t>(c.expected.size()));
    }
}

// A file most of whose lines hold no numbers (a binary file, a text of words) is no file of
// columns: refused, rather than read as points of 0.
TEST_F(AsciiImport, FileWithoutNumbersIsRefused) {
    std::string binary;
    // 131 is odd, so each run of 256 steps gives each byte value once, and the 4096 bytes hold
    // each value 16 times. Line ends and zero bytes are thus among them; the first bytes are 7,
    // 138 and 13.
    for (int i = 0; i < 4096; ++i) binary += static_cast<char>((i * 131 + 7) % 256);
    // Neither line of the first text has a number. The binary bytes travel as a std::string, which
    // keeps its length across the zero bytes.
    for (const std::string& text : {std::string("x y\nsome words\n"), binary}) {
        EXPECT_EQ(import_text(text, "ASC"), 0);
        EXPECT_EQ(services().box_texts(),
                  (std::vector<std::string>{
                      "Most lines of this file hold no numbers: it is no file of ASCII columns.\n\nError in "
                      "ASC_Data Module"}));
        EXPECT_FALSE(scratch_left());
    }
}

TEST_F(AsciiImport, HeaderKeywordsFillTheRecord) {
    // Keywords are taken in any case, with a blank, "=" or ":" before the value. The second name
    // of the sweep width comes later with another value, and the DATA line closes the header.
    ASSERT_EQ(import_text("sf 90.5\nSW=2000\noffset -3\nScans 8\ndomain frequency\nComment: a, b\n"
                          "user: me\ndate: now\nSweep_Width 2500\nOFFSET\nDATA\n1 1\n",
                          "ASC"),
              CODE_ASC)
        << message;
    EXPECT_FLOAT_EQ(translated.header.frequency[0], 90.5f);
    // SW=2000 was read first; the later Sweep_Width line replaces it.
    EXPECT_FLOAT_EQ(translated.header.sweep_width[0], 2500);
    EXPECT_FLOAT_EQ(translated.header.offset[0], -3);  // a keyword without its value changes nothing
    EXPECT_EQ(translated.header.averages, 8);
    EXPECT_EQ(translated.header.domain[0], 1);
    // The single domain line sets both dimensions.
    EXPECT_EQ(translated.header.domain[1], 1);
    // A text value runs to the end of its line: the comma stays in it, though it separates values
    // in the columns.
    EXPECT_STREQ(translated.header.comment, "a, b");
    EXPECT_STREQ(translated.header.user, "me");
    EXPECT_STREQ(translated.header.date, "now");
}

// ---- ATI -----------------------------------------------------------------------------------------

TEST_F(AsciiImport, TheAtiTestWantsTenLinesAndASlashC) {
    // Exactly ten lines, the smallest number the test accepts. The refused cases below each change
    // this text in one respect, so each shows one condition at work.
    const std::string ten = "/C one\n2\n3\n4\n5\n6\n7\n8\n9\n10\n";
    const struct {
        const char* name;
        std::string text;
        bool ati;
    } cases[] = {
        {"ten lines with /C", ten, true},
        {"/c in any case, on a later line", "1\n2\n3\n/c x\n5\n6\n7\n8\n9\n10\n", true},
        {"an empty line counts", "/C\n\n3\n4\n5\n6\n7\n8\n9\n10\n", true},
        {"nine lines", "/C one\n2\n3\n4\n5\n6\n7\n8\n9\n", false},
        {"a line of separators", "/C one\n2\n , \n4\n5\n6\n7\n8\n9\n10\n", false},
        {"no /C", "/G one\n2\n3\n4\n5\n6\n7\n8\n9\n10\n", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        put("t.dat", c.text);
        // Opened in binary mode so that the line ends reach the test unchanged. The caller opens
        // the file and also closes it after the test.
        std::FILE* f = std::fopen(path("t.dat").c_str(), "rb");
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(ATI_file_test(nullptr, f), c.ati);
        std::fclose(f);
    }
    // Detected without a keyword.
    EXPECT_EQ(
        import_text(
            ati_header({"/V 1 1", "/V 3 4", "/A 3 5000", "/S 1 400130000", "/C", "/C", "/C", "/C"}, 2, 1) +
                "1 2\n3 4\n",
            ""),
        CODE_ATI)
        << message;
    // Without the four bare /C lines the file would have nine lines and go undetected; with them
    // it has thirteen. They also show that a /C without a value is no error.
    EXPECT_EQ(output_points(), (points{{1, 2}, {3, 4}}));
    // "/V 1 1" turns averaging on, and only then does "/V 3 4" set the count.
    EXPECT_EQ(translated.header.averages, 4);
    EXPECT_FLOAT_EQ(translated.header.sweep_width[0], 5000);
    // The /S line gives 400130000 Hz, and the record holds MHz.
    EXPECT_FLOAT_EQ(translated.header.frequency[0], 400.13f);
    EXPECT_EQ(translated.header.domain[0], 0);
    EXPECT_EQ(translated.header.acquisition_mode[0], 1);
}

// Binary points begin right after the points line's end, whatever their first bytes are.
TEST_F(AsciiImport, AtiBinaryPointsStartAfterThePointsLine) {
    // The third pair is stored as 0d 00 80 3f 0a 0a 0a 0a: bytes of CR and LF inside the points,
    // which must be read as parts of values and not as line ends. Both floats are finite, so
    // comparing with == works.
    const points first{
        {0, 0}, {0, 1.5f}, {std::bit_cast<float>(0x3f80000du), std::bit_cast<float>(0x0a0a0a0au)}};
    for (const std::string eol : {"\r\n", "\n", "\r"}) {
        SCOPED_TRACE(eol == "\n" ? "LF" : eol == "\r" ? "CR" : "CR LF");
        points pairs = first;
        // Three pairs from above and 597 here make the 600 points expected below.
        for (int i = 0; i < 597; ++i) pairs.push_back({float(i), float(-i)});
        ASSERT_EQ(import_text(ati_header({}, 1000, 2, eol) + float_pairs(pairs), "ATI"), CODE_ATI) << message;
        // The 600 points the file holds of the 1000 its points line gives are kept.
        EXPECT_EQ(output_points(), pairs);
        EXPECT_EQ(translated.header.points[0], 600);
        // The header has no /S line, so this is the frequency the importer sets by itself.
        EXPECT_FLOAT_EQ(translated.header.frequency[0], 59.99f);
    }
}

TEST_F(AsciiImport, AtiTextPointsAndRefusals) {
    // This file has only eight lines, too few to be detected; the keyword ATI imports it all the
    // same. The points line promises four points, but reading stops at "5", so "7 8" is not read
    // either.
    ASSERT_EQ(import_text(ati_header({"/V 3 9"}, 4, 1) + "1,2\n3 4\n5\n7 8\n", "ATI"), CODE_ATI) << message;
    EXPECT_EQ(output_points(), (points{{1, 2}, {3, 4}}));  // a one-word line ends the points
    EXPECT_NE(translated.header.averages, 9);              // "/V 3" counts only while averaging is on

    // Each refusal gives its own reason, and nothing after it.
    const std::string no_type = "The /G line of the file names no data type it may have (1 text, 2 binary).";
    const std::string no_points = "The /G line of the file gives no number of points.";
    const std::string no_value = "A header command line of the file has no value.";
    // "/G 4" is refused for its missing value and not for its type, while a type of 3 is present
    // but not allowed. A count of -5 is refused like 0, even with a pair of floats behind it.
    const struct {
        const char* name;
        std::string text, reason;
    } refused[] = {
        {"another data type", ati_header({}, 4, 3) + "1 2\n", no_type},
        {"no points line", "/C a\n/G 0 0\n/A 3 100\n",
         "The file ends before its second /G line, which gives the points."},
        {"a command without its value", ati_header({"/A 3"}, 4, 1) + "1 2\n", no_value},
        {"a points line without the data type", "/C a\n/G 0 0\n/G 4\n1 2\n", no_value},
        {"no points", ati_header({}, 0, 1) + "1 2\n", no_points},
        {"negative points", ati_header({}, -5, 2) + float_pairs({{1, 2}}), no_points},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(import_text(c.text, "ATI"), 0);
        // Comparing the whole list proves that one refusal opens one box, with no second message
        // following from the first.
        EXPECT_EQ(services().box_texts(),
                  std::vector<std::string>{c.reason + "\n\nError in ATI_Data Module"});
        EXPECT_FALSE(scratch_left());
    }
}

}  // namespace
