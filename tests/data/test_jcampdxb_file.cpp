// Type-3 files through the native file reader: the process type decides the arrayed level, and
// the command log travels with the file.
#include <string>

#include "data/cmdlog.h"
#include "data/command_line.h"
#include "data/file.h"
#include "data/jcampdxb.h"
#include "file_fixture.h"
#include "test_jcampdxb_fixture.h"

using kavo_test::native_file_builder;
using kavo_test::read_file_bytes;

namespace {

class Type3File : public kavo_test::FileTest {
   protected:
    void SetUp() override {
        FileTest::SetUp();
        type3_test::start_clean();
    }
    void TearDown() override {
        type3_test::finish();
        FileTest::TearDown();
    }

    // A type-3 file of `slices` numbered slices of `points` points; dimension 2 holds `p2`.
    void write_type3(const std::string& name, const char* process_type, int points, int p2, int slices) {
        cdff_header h = type3_test::golden_record();
        h.points[0] = points;
        h.points[1] = p2;
        h.set_process_type(process_type);
        std::FILE* f = std::fopen(path(name).c_str(), "wb");
        ASSERT_NE(f, nullptr);
        ASSERT_EQ(write_JCAMPDXB_header(nullptr, f, h, 1, 1), 1);
        for (int s = 0; s < slices; ++s)
            for (int k = 0; k < points; ++k) {
                fcomplex v = native_file_builder::numbered(s, k);
                std::fwrite(&v, sizeof v, 1, f);
            }
        std::fclose(f);
    }
};

}  // namespace

TEST_F(Type3File, ProcessTypeDecidesTheLevel) {
    write_type3("tppi.dx", "2D_TPPI", 16, 2, 4);
    ASSERT_EQ(FileRead(nullptr, path("tppi.dx").c_str()), 1);
    EXPECT_EQ(get_arrayed_level(), LEVEL_PAIRWISE);
    ASSERT_NE(cvmxPairs, nullptr);
    for (int s = 0; s < 4; ++s) {
        const fcomplex* v = s % 2 ? cvmxPairs[s / 2]->B : cvmxPairs[s / 2]->A;
        EXPECT_EQ(row(v, 16), numbered_row(s, 16)) << "slice " << s;
    }
    EXPECT_EQ(row(show.cvNMRdata, 16), numbered_row(0, 16));
    EXPECT_EQ(headerA.hdr_type, 3);

    write_type3("flat.dx", "1D", 16, 2, 4);
    ASSERT_EQ(FileRead(nullptr, path("flat.dx").c_str()), 1);
    EXPECT_EQ(get_arrayed_level(), LEVEL_NONE);
    ASSERT_NE(cvmxSlices, nullptr);
    EXPECT_EQ(cvmxSlices[1], nullptr) << "slice 0 only";
    EXPECT_EQ(row(show.cvNMRdata, 16), numbered_row(0, 16));
}

// Saving a type-3 file with logging on and opening it again: the log is the saved one followed
// by the reopening line.
TEST_F(Type3File, CommandLogTravelsWithTheFile) {
    set_command_logging(1);
    ASSERT_EQ(log_file_opened("/data/start.dx"), 1);
    set_command_line(">FT");
    log_command_line();
    std::fflush(get_command_log_file());
    const std::string saved = read_file_bytes(path("Cmd_log.tmp"));
    make_complex_arrayed(8, 2);
    headerA.set_process_type("2D_MAGNITUDE");
    set_header_type(3);
    ASSERT_EQ(write_MD_file(nullptr, path("logged.dx").c_str()), 1);
    set_command_line(">EM");
    log_command_line();

    ASSERT_EQ(FileRead(nullptr, path("logged.dx").c_str()), 1);
    EXPECT_EQ(get_arrayed_level(), LEVEL_COMPLEX);
    EXPECT_EQ(row(cvmxSlices[1], 8), numbered_row(1, 8));
    std::fflush(get_command_log_file());
    EXPECT_EQ(read_file_bytes(path("Cmd_log.tmp")),
              saved + "File log opened at " + type3_test::PINNED_DATE + "\r\n");
}
