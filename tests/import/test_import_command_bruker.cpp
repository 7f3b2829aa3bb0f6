#include <gtest/gtest.h>

#include <bit>
#include <filesystem>
#include <string>

#include "test_import_command_fixture.h"

namespace fs = std::filesystem;
using kavo_test::points;
using kavo_test::read_file_bytes;
using kavo_test::services;
using kavo_test::translated_rows;
using kavo_test::type3_points;
using kavo_test::write_file_bytes;

namespace {

class BrukerCorrection : public kavo_test::ImportCommandTest {
   protected:
    void SetUp() override {
        ImportCommandTest::SetUp();
        write_file_bytes(path("import/spot.dat"), "anything");
    }
    int import_as(const char* keyword) {
        answer_dialog(path("import/spot.dat"));
        return im(std::string("-type ") + keyword);
    }
    std::string in_tmp(const char* name) const { return path("tmp/") + name; }
};

points exchanged(const points& p) {
    points out;
    for (const auto& v : p) out.push_back({v.imag(), v.real()});
    return out;
}
float reversed(float v) {
    return std::bit_cast<float>(__builtin_bswap32(std::bit_cast<uint32_t>(v)));
}
points byte_reversed(const points& p) {
    points out;
    for (const auto& v : p) out.push_back({reversed(v.real()), reversed(v.imag())});
    return out;
}

}  // namespace

TEST_F(BrukerCorrection, ConfiguredCorrectionsRewriteFileA) {
    struct Case {
        const char* keyword;
        void (*option)(int);
        points expected;
    } cases[] = {
        {"XWINNMR", set_BRUKER_XWIN_RI, exchanged(translated_rows)},
        {"TOPSPIN", set_BRUKER_XWIN_RI, exchanged(translated_rows)},
        {"BRUKERASPECT", set_BRUKER_ASPECT_RI, exchanged(translated_rows)},
        {"BRUKERETHERNET", set_BRUKER_ASPECT_RI, exchanged(translated_rows)},
        {"BRUKERUNIX1", set_BRUKER_UNIX_BS, byte_reversed(translated_rows)},
        {"BRUKERX32_2D", set_BRUKER_UNIX_BS, byte_reversed(translated_rows)},
        {"XWINNMR", set_BRUKER_ASPECT_RI, translated_rows},  // another format's option
        {"BRUKNET", set_BRUKER_ASPECT_RI, translated_rows},
        {"BRUKERUNIX1", set_BRUKER_XWIN_RI, translated_rows},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keyword);
        reset_state();
        fs::remove_all(path("tmp"));
        fs::create_directory(path("tmp"));
        write_file_bytes(path("import/ot.dat+"), "x");  // the data file of the BrukNet header spot.dat
        c.option(1);
        services().reset();
        ASSERT_EQ(import_as(c.keyword), 1);
        EXPECT_EQ(file_A_points(), c.expected);
        const bool corrected = c.expected != translated_rows;
        EXPECT_EQ(fs::exists(in_tmp("B4RI.TMP")), corrected);
        EXPECT_EQ(fs::exists(in_tmp("BRUKERRI.TMP")), corrected);
        if (corrected) {
            EXPECT_EQ(type3_points(read_file_bytes(in_tmp("B4RI.TMP"))), translated_rows);
            EXPECT_EQ(read_file_bytes(in_tmp("BRUKERRI.TMP")), read_file_bytes(path("data/$spot.dat")));
        }
        EXPECT_EQ(std::string(fileA_name), path("data/$spot.dat"));
        EXPECT_TRUE(services().boxes.empty() || services().boxes[0].caption == "Replace?");
    }
}

// The imported file is replaced only by a complete corrected copy: when the copy cannot be put
// in place, the file stays as it was imported and File A with it, and the import fails with the
// reason, so a batch run does not go on with uncorrected data.
TEST_F(BrukerCorrection, CorrectionThatCannotBeMadeFailsTheImport) {
    fs::create_directory(path("data/$spot.dat.kavo-part"));
    set_BRUKER_XWIN_RI(1);
    EXPECT_EQ(import_as("XWINNMR"), 0);
    EXPECT_EQ(last.reason(), "The Bruker correction of " + path("data/$spot.dat") +
                                 " was not made: the corrected copy could not be put in its place");
    EXPECT_EQ(type3_points(read_file_bytes(path("data/$spot.dat"))), translated_rows);
    EXPECT_EQ(file_A_points(), translated_rows);
    EXPECT_TRUE(fs::exists(in_tmp("BRUKERRI.TMP")));
}

// A corrected copy from an earlier import does not stop the next one, even where existing files
// may not be overwritten.
TEST_F(BrukerCorrection, EarlierCopiesDoNotStopTheNextCorrection) {
    set_BRUKER_XWIN_RI(1);
    set_no_overwrite(1);
    write_file_bytes(in_tmp("BRUKERRI.TMP"), "old copy");
    write_file_bytes(in_tmp("B4RI.TMP"), "old copy");
    ASSERT_EQ(import_as("XWINNMR"), 1);
    EXPECT_EQ(file_A_points(), exchanged(translated_rows));
    EXPECT_TRUE(services().boxes.empty());
}
