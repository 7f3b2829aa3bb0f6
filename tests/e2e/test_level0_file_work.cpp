// Commands that work on File A as it is on disk at the non-arrayed level (TD transposes the file
// into File C): in a batch run nobody can be asked whether the changes made to the slice in view
// may be dropped, so they are refused with the reason instead of being lost without a word.
#include <filesystem>
#include <string>
#include <vector>

#include "batch_fixture.h"

namespace {

namespace fs = std::filesystem;
using kavo_test::BatchRunsOnSets;

TEST_F(BatchRunsOnSets, FileWorkAtLevelZeroRefusesToDropTheChangesInMemory) {
    const std::string rows_before = kavo_test::read_file_bytes(rows_);
    const std::string out = path("c.dat");
    const struct {
        const char* name;
        std::vector<std::string> work;
        int code;
        std::string said;  // part of the run's last line of its own
    } cases[] = {
        {"TD after EM",
         {"EM 1,", "TD 2,"},
         1,
         "TD works on File A as it is on disk, and the data in memory has changes that are not saved: save "
         "them first, or enter an arrayed mode (ARRAY 1) to work in memory."},
        {"TD on the set as it is on disk", {"TD 2,"}, 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(out);
        std::vector<std::string> lines{"SET FULLFILEC " + out, "GA " + rows_ + ","};
        lines.insert(lines.end(), c.work.begin(), c.work.end());
        const kavo_test::run_result r = run_lines(lines);
        EXPECT_EQ(r.code, c.code) << ::testing::PrintToString(r.lines);
        if (c.code) {
            ASSERT_FALSE(r.lines.empty());
            EXPECT_NE(r.lines.front().find(c.said), std::string::npos) << r.lines.front();
            EXPECT_FALSE(fs::exists(out)) << "nothing transposed";
        } else {
            EXPECT_TRUE(fs::exists(out));
        }
        EXPECT_EQ(kavo_test::read_file_bytes(rows_), rows_before);
    }
}

}  // namespace
