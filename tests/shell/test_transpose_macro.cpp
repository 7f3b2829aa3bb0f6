// TD at arrayed level 0 from a macro that names its output: File A becomes the transposed file.
#include <string>

#include "data/file.h"
#include "data/filec.h"
#include "data/open_file.h"
#include "processing/transpose.h"
#include "shell/macros.h"
#include "support/native_file_builder.h"
#include "test_keys_fixture.h"

namespace {

using kavo_test::KeyRoadTest;
using kavo_test::native_file_builder;
using kavo_test::write_file_bytes;

class TransposeMacro : public KeyRoadTest {};

// The input is 3 slices of 4 points, so the output must be 4 slices of 3: the two entries of
// headerA.points change places.
TEST_F(TransposeMacro, SetFullFileCThenTDMakesTheTransposeFileA) {
    // 4 points in 3 slices; point k of slice s is numbered(s, k).
    const std::string a = path("a.dat");
    native_file_builder(2, 4).word(2, 2).group(2, 0, 3).numbered_slices(3).write(a);
    ASSERT_TRUE(FileRead(hWndMain, a.c_str()));
    remember_file_A_name(a.c_str());
    ASSERT_EQ(get_arrayed_level(), LEVEL_NONE);

    const std::string out = path("out.dat");
    const std::string macro = path("td.mac");
    // SET FULLFILEC comes before TD so that TD finds its output name already given.
    write_file_bytes(macro, "KAVOMACRO\nSET FULLFILEC " + out + "\nTD\n");
    ASSERT_EQ(run_macro(hWndMain, macro.c_str()), 1);
    ASSERT_TRUE(settle());

    EXPECT_EQ(std::string(fileA_name), out);
    EXPECT_EQ(std::string(fileA_title), "out.dat");
    EXPECT_EQ(data_modified, 1);
    EXPECT_EQ(fileC_open, 0);
    EXPECT_EQ(headerA.points[0], 3);
    EXPECT_EQ(headerA.points[1], 4);
    cdff_header record;
    // The result is read back from disk, so the test covers what was written and not only the
    // header in memory.
    std::FILE* stream = open_slices(out.c_str(), record);
    ASSERT_NE(stream, nullptr);
    for (int j = 0; j < 4; ++j) {
        fcomplex row[3];
        ASSERT_EQ(read_slice(stream, row, record), 1);
        // Slice j of the output holds point j of each input slice: for j = 1 and s = 2 the value
        // is numbered(2, 1).
        for (int s = 0; s < 3; ++s) EXPECT_EQ(row[s], native_file_builder::numbered(s, j)) << j << "," << s;
    }
    std::fclose(stream);
}

}  // namespace
