// Azara parameter files and their blocked data files, built in the test's folder and imported
// through the driver.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "import/azara.h"
#include "test_bytes_fixture.h"

namespace {

using kavo_test::services;
using kavo_test::stored;
using points = std::vector<std::complex<float>>;

// The first line is what the driver recognises the file by when no keyword is given.
std::string params(const std::vector<std::string>& lines) {
    std::string text = "! This File = set.par\n";
    for (const auto& l : lines) text += l + "\n";
    return text;
}

// The value the data files below hold at (row, column) of the data set.
float value_at(int64_t row, int64_t column) {
    // Columns stay below 1000 in these tests, so a value names its own place: 3070 is row 3,
    // column 70. A value in the wrong place therefore shows where it came from.
    return static_cast<float>(row * 1000 + column);
}

// A blocked data file of p2 x p1 values in blocks of b2 x b1; padding holds -1.
std::string blocked(int p1, int p2, int b1, int b2) {
    // Blocks follow each other along a row of blocks, then down, and each block is complete. 100 x
    // 10 values in blocks of 64 x 4 need 2 x 3 = 6 blocks, so 1536 values are stored for 1000 real
    // ones.
    std::vector<float> values;
    for (int br = 0; br * b2 < p2; ++br)
        for (int bc = 0; bc * b1 < p1; ++bc)
            for (int r = 0; r < b2; ++r)
                for (int c = 0; c < b1; ++c) {
                    // With blocks of 64 x 4, br = 1, bc = 1, r = 2 and c = 5 give row 6 and column
                    // 69, hence the value 6069.
                    const int row = br * b2 + r, column = bc * b1 + c;
                    // The -1 goes to columns past p1. Rows past p2 go on counting: with 10 rows
                    // the padding rows hold 10000 and more, which also matches no expected value,
                    // so padding kept by mistake would be noticed.
                    values.push_back(column < p1 ? value_at(row, column) : -1.0f);
                }
    return stored(values, true);
}

class AzaraImport : public kavo_test::BinaryImportTest {
   protected:
    int16_t import_set(const std::vector<std::string>& lines, const std::string& data,
                       const char* keyword = "") {
        // Both files lie in the same folder, and the data file's name is in capitals. The
        // parameter files write x.dat, one of them with a foreign folder in front, so the importer
        // must look beside the parameter file and allow for case.
        put("a/set.par", params(lines));
        put("a/X.DAT", data);
        return import("a/set.par", keyword);
    }
};

TEST_F(AzaraImport, BlocksAreReorderedIntoRowsAndPaddingDropped) {
    // Neither size is a multiple of its block, 100 against 64 and 10 against 4, so the last block
    // in each direction is partly padding.
    const std::vector<std::string> lines = {"ndim 2",   "file /home/user/spectra/x.dat",
                                            "dim 1",    "npts 100",
                                            "block 64", "sw 4000",
                                            "sf 500",   "nuc 1H",
                                            "dim 2",    "npts 10",
                                            "block 4",  "sw 2000",
                                            "sf 50"};
    ASSERT_EQ(import_set(lines, blocked(100, 10, 64, 4)), CODE_AZARA) << message;
    const cdff_header& h = translated.header;
    EXPECT_EQ(h.points[0], 100);
    EXPECT_EQ(h.points[1], 10);
    EXPECT_FLOAT_EQ(h.sweep_width[1], 2000.0f);
    EXPECT_STREQ(h.nucleus[0], "1H");
    EXPECT_STREQ(h.comment, "KAVO import of Azara Real blocked data of file = x.dat");
    EXPECT_STREQ(h.user, "Azara");
    // Real data: the values come back row by row, each with an imaginary part of 0.
    points expected;
    for (int r = 0; r < 10; ++r)
        for (int c = 0; c < 100; ++c) expected.emplace_back(value_at(r, c), 0.0f);
    EXPECT_EQ(output_points(), expected);
}

TEST_F(AzaraImport, ReferencePointGivesTheOffset) {
    const std::vector<std::string> one_d = {"ndim 1", "file x.dat", "dim 1",    "npts 5", "block 5",
                                            "sw 4",   "sf 100",     "refppm 0", "refpt 1"};
    ASSERT_EQ(import_set(one_d, blocked(5, 1, 5, 1)), CODE_AZARA) << message;
    EXPECT_FLOAT_EQ(translated.header.offset[0], -2.5f);
    EXPECT_TRUE(services().boxes.empty()) << last_box();
    // One point: no reference can be set, and the set is translated all the same.
    const std::vector<std::string> one_point = {"ndim 1", "file x.dat", "dim 1", "npts 1", "block 1"};
    ASSERT_EQ(import_set(one_point, blocked(1, 1, 1, 1)), CODE_AZARA) << message;
    EXPECT_TRUE(box_said("Could not set reference in dimension 1.")) << last_box();
}

TEST_F(AzaraImport, RefusalsSayWhy) {
    // The data file is the same in each case: one block of four values. "npts 8" with "block 4"
    // needs two blocks and so runs past its end. The texts are fragments; for a bad line the
    // fragment is the line itself.
    struct Case {
        const char* name;
        std::vector<std::string> lines;
        const char* text;
    } cases[] = {
        {"three dimensions",
         {"ndim 3", "file x.dat", "dim 1", "npts 4", "block 4"},
         "Found ndim = 3\nFilter not yet written to handle more than 2 dimensions - aborting"},
        {"no ndim",
         {"file x.dat", "dim 1", "npts 4", "block 4"},
         "Found ndim = 0\nDo not know what to do - aborting"},
        {"no data file",
         {"ndim 1", "dim 1", "npts 4"},
         "Did not find the data file name in the parameter file - aborting!"},
        {"dimension 5", {"ndim 1", "file x.dat", "dim 5"}, "dim 5"},
        {"npts before any dim", {"ndim 1", "file x.dat", "npts 4"}, "npts 4"},
        {"negative sweep width", {"ndim 1", "file x.dat", "dim 1", "sw -1"}, "sw -1"},
        {"no block size", {"ndim 1", "file x.dat", "dim 1", "npts 4"}, "no block size for dimension 1"},
        {"data file missing",
         {"ndim 1", "file y.dat", "dim 1", "npts 4", "block 4"},
         "Could not open the data file y.dat"},
        {"data file short",
         {"ndim 1", "file x.dat", "dim 1", "npts 8", "block 4"},
         "ends before its last block"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, a box from an earlier case could satisfy the check of a later one.
        services().reset();
        EXPECT_EQ(import_set(c.lines, blocked(4, 1, 4, 1)), 0);
        EXPECT_TRUE(box_said(c.text)) << last_box();
        EXPECT_FALSE(scratch_left());
    }
}

// Nothing of an earlier set is kept: a set without block sizes of its own is refused rather
// than read with the last set's.
TEST_F(AzaraImport, EveryParseStartsClean) {
    // The first import has to succeed, so that a block size of 4 has been read. The data file of
    // the second is complete for that size, and a size carried over would let it pass.
    ASSERT_EQ(import_set({"ndim 1", "file x.dat", "dim 1", "npts 4", "block 4"}, blocked(4, 1, 4, 1)),
              CODE_AZARA);
    EXPECT_EQ(import_set({"ndim 1", "file x.dat", "dim 1", "npts 4"}, blocked(4, 1, 4, 1), "AZARA"), 0);
    EXPECT_TRUE(box_said("no block size")) << last_box();
}

TEST_F(AzaraImport, FirstLineNeedsItsFourTokens) {
    // "!this" is one token here, so the line lacks "!" as a word of its own, and without a keyword
    // no importer takes the file.
    put("a/set.par", "!this file = x\nndim 1\n");
    EXPECT_EQ(import("a/set.par"), 0);
    EXPECT_NE(message.find("Unknown data source"), std::string::npos) << message;
    // Tabs, runs of blanks and capitals are accepted, and no file name is needed after the "=".
    put("a/set.par", "!\tTHIS   File =\nndim 1\n");
    std::FILE* f = std::fopen(path("a/set.par").c_str(), "rb");
    ASSERT_TRUE(f);
    EXPECT_EQ(AZARA_Test(f), 1);
    std::fclose(f);
}

// A parameter file that claims 200M points beside a data file of one block is refused before
// anything is made for the points.
TEST_F(AzaraImport, SizesFarBeyondTheDataFileAreRefusedAtOnce) {
    // 200000000 points in blocks of 64 would take 3125000 blocks; the data file holds one.
    services().reset();
    EXPECT_EQ(import_set({"ndim 1", "file x.dat", "dim 1", "npts 200000000", "block 64", "sw 5000", "sf 500"},
                         blocked(64, 1, 64, 1)),
              0);
    EXPECT_TRUE(box_said("The data file ends before its last block.")) << last_box();
    // An empty output folder shows that the refusal came before an output file was left there.
    EXPECT_TRUE(std::filesystem::is_empty(path("out")));
    EXPECT_FALSE(scratch_left());
}

TEST_F(AzaraImport, CutDataFilesAreRefused) {
    // The sizes are multiples of their blocks: 4 x 2 blocks of 64 values make 512, with no
    // padding. A cut at the end therefore takes away real values. The parameter file is written
    // once and stays whole.
    put("a/set.par", params({"ndim 2", "file x.dat", "dim 1", "npts 64", "block 16", "sw 4000", "sf 500",
                             "dim 2", "npts 8", "block 4"}));
    expect_honest_cuts("a/X.DAT", blocked(64, 8, 16, 4), 0, "", "a/set.par");
}

}  // namespace
