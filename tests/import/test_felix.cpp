// AII and IRIS Felix files built in the test's folder and imported through the driver.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "import/felix.h"
#include "test_bytes_fixture.h"
#include "test_import_command_fixture.h"

namespace {

using kavo_test::byte_image;
using kavo_test::services;
using kavo_test::stored;
using points = std::vector<std::complex<float>>;

// An AII header whose samples start right after it, and rows of (count, values).
struct aii_file {
    int32_t points = 2, word24 = 3;
    int16_t integers = 1;
    std::vector<std::vector<int32_t>> rows = {{3, -4, 5, 6}, {7, 8, 9, 10}, {11, 12, 13, 14}};
    std::string tail;  // bytes after the rows

    std::string bytes() const {
        byte_image h(AII_HEADER_BYTES);
        h.put(0, int32_t{0x04030201}).put(4, int32_t{AII_HEADER_BYTES / 4 - 2}).put(12, integers);
        h.put(24, word24).put(384, points).put(448, 6000.0f).put(452, 600.13f).put(456, 120.0f);
        std::string file = h.bytes();
        for (const auto& row : rows)
            file += stored<int32_t>({static_cast<int32_t>(row.size())}) + stored(row);
        return file + tail;
    }
};

std::string iris_file(int32_t n, const std::vector<float>& values) {
    return std::string("\x00\x02\x00\x04", 4) + stored<int32_t>({n}, true) + stored(values, true);
}

class FelixImport : public kavo_test::BinaryImportTest {};

TEST_F(FelixImport, AiiRowsOfIntegersKeepTheCompleteRows) {
    aii_file f;
    f.tail = stored<int32_t>({4, 1, 2});  // a fourth row the file ends in
    services().reset();
    put("x/set.flx", f.bytes());
    ASSERT_EQ(import("x/set.flx"), CODE_FLXAII) << message;
    const cdff_header& h = translated.header;
    EXPECT_EQ(h.points[0], 2);
    EXPECT_EQ(h.points[1], 3);
    EXPECT_FLOAT_EQ(h.sweep_width[1], 6000.0f);
    EXPECT_FLOAT_EQ(h.frequency[0], 600.13f);
    EXPECT_FLOAT_EQ(h.offset[1], 120.0f);
    EXPECT_STREQ(h.comment, "Aii Felix Data Import");
    EXPECT_STREQ(h.user, "Aii");
    EXPECT_EQ(output_points(), (points{{3, -4}, {5, 6}, {7, 8}, {9, 10}, {11, 12}, {13, 14}}));
    EXPECT_TRUE(
        box_said("The file holds 6 of the 8 points its header gives:\nthe data set keeps the 3 complete "
                 "rows of 2 points read."))
        << last_box();
}

// Every row has the first row's length: longer ones are cut, shorter ones completed with zeros.
TEST_F(FelixImport, AiiRowsOfOtherLengthsTakeTheFirstRowsLength) {
    aii_file f;
    f.integers = 0;
    f.rows = {{1, 2, 3, 4}, {5, 6, 7, 8, 9, 10}, {11, 12}};
    std::vector<std::vector<int32_t>> as_floats;
    for (const auto& row : f.rows) {
        std::vector<int32_t> words;
        for (int32_t v : row) words.push_back(std::bit_cast<int32_t>(static_cast<float>(v)));
        as_floats.push_back(words);
    }
    f.rows = as_floats;
    put("x/set.flx", f.bytes());
    ASSERT_EQ(import("x/set.flx", "FLXAII"), CODE_FLXAII) << message;
    EXPECT_EQ(translated.header.points[1], 3);
    EXPECT_EQ(output_points(), (points{{1, 2}, {3, 4}, {5, 6}, {7, 8}, {11, 12}, {0, 0}}));
}

TEST_F(FelixImport, AiiTestTellsItsFilesFromNativeAndShortOnes) {
    struct Case {
        const char* name;
        int32_t word24, points;
    } cases[] = {
        {"native file: a writer's date in word 24", 20061214, 2},
        {"first row would reach the end of the file", 3, 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        aii_file f;
        f.word24 = c.word24, f.points = c.points;
        f.rows.resize(1);
        put("x/set.flx", f.bytes());
        EXPECT_NE(import("x/set.flx"), CODE_FLXAII);
        services().reset();
        EXPECT_EQ(import("x/set.flx", "FLXAII"), 0);
        EXPECT_TRUE(box_said("is not an AII Felix file")) << last_box();
    }
}

TEST_F(FelixImport, IrisSamplesFollowItsEightByteHeader) {
    put("i/x.dat", iris_file(3, {1, 2, 3, 4, 5, 6}));
    ASSERT_EQ(import("i/x.dat"), CODE_IRIS_FELIX) << message;
    EXPECT_EQ(output_points(), (points{{1, 2}, {3, 4}, {5, 6}}));
    EXPECT_EQ(translated.header.acquisition_mode[0], 2);
    // A file that ends early keeps its complete points and says so.
    services().reset();
    put("i/x.dat", iris_file(3, {1, 2, 3, 4, 5}));
    ASSERT_EQ(import("i/x.dat", "IRIS_FELIX"), CODE_IRIS_FELIX) << message;
    EXPECT_EQ(translated.header.points[0], 2);
    EXPECT_EQ(output_points(), (points{{1, 2}, {3, 4}}));
    EXPECT_TRUE(
        box_said("The file holds 2 of the 3 points its header gives:\nthe data set keeps the 2 points read."))
        << last_box();
}

TEST_F(FelixImport, IrisMarkIsBigEndian) {
    std::string bytes = iris_file(1, {1, 2});
    bytes.replace(0, 4, std::string("\x04\x00\x02\x00", 4));
    put("i/x.dat", bytes);
    EXPECT_EQ(import("i/x.dat"), 0);
    EXPECT_EQ(import("i/x.dat", "IRIS_FELIX"), 0);
    EXPECT_TRUE(box_said("is not an IRIS Felix file")) << last_box();
}

TEST_F(FelixImport, DamagedFilesFailCleanlyOrImportWhatTheyHold) {
    // Named by the keyword: a cut AII file still begins with the native key word.
    survives_damage("d/x.flx", aii_file{}.bytes(), AII_HEADER_BYTES, "FLXAII");
    survives_damage("d/x.flx", iris_file(3, {1, 2, 3, 4, 5, 6}), 8, "IRIS_FELIX");
}

TEST_F(FelixImport, CutFilesKeepWhatTheyHoldOrAreRefused) {
    std::vector<float> samples(128, 2.5f);
    aii_file aii;
    aii.points = 256;
    aii.rows.assign(8, std::vector<int32_t>(512, 5));
    expect_honest_cuts("d/x.flx", aii.bytes(), AII_HEADER_BYTES, "FLXAII");
    expect_honest_cuts("d/x.flx", iris_file(64, samples), 8, "IRIS_FELIX");
}

// IM -type FLXAII: the format the user names is read, though an AII file begins with the native
// key word; its three rows and its title come back.
class FelixCommand : public kavo_test::ImportCommandTest {};

TEST_F(FelixCommand, NamedFormatWinsOverTheNativeKeyWord) {
    set_test_format({});  // the AII translator itself
    kavo_test::write_file_bytes(path("import/set.flx"), aii_file{}.bytes());
    answer_dialog(path("import/set.flx"));
    ASSERT_EQ(im("-type FLXAII"), 1) << testing::PrintToString(services().box_texts());
    EXPECT_EQ(std::string(fileA_name), path("data/$set.flx"));
    EXPECT_EQ(headerA.points[0], 2);
    EXPECT_EQ(headerA.points[1], 3);
    EXPECT_STREQ(headerA.comment, "Aii Felix Data Import");
    EXPECT_EQ(file_A_points(), (points{{3, -4}, {5, 6}, {7, 8}, {9, 10}, {11, 12}, {13, 14}}));
}

}  // namespace
