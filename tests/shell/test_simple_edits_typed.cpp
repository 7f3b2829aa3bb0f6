// The zeroing, tag and sign edits typed at the command line: the table reaches each command and
// forms its result by the command's rule, on a 2D set of 4 slices of 4 points.
#include <string>

#include "data/zoom_store.h"
#include "test_inline_fixture.h"

namespace {

using kavo_test::InlineTest;

TEST_F(InlineTest, SimpleEditWordsReachTheirCommands) {
    struct Case {
        const char* line;
        int result;
        const char* reply;  // the end of the command line afterwards
        int modified;
        int slices;       // slices afterwards
        fcomplex first;   // point 0 of slice 0 afterwards, from (0, 0)... (s * 100 + k, -(s * 100 + k))
        fcomplex second;  // point 1 of slice 0 afterwards
    } cases[] = {
        {">ZE 1 Last First Last", 1, "", 0, 4, {0, 0}, {0, 0}},
        {">zero 2 2 1 1", 1, "", 0, 4, {0, 0}, {0, 0}},
        {">ZE 0 1 1 1",
         0,
         "   FirstPoint argument of 0 is illegal for 1D data size of 4",
         0,
         4,
         {0, 0},
         {1, -1}},
        {">ZeroDiagonal 0", 1, "", 1, 4, {0, 0}, {1, -1}},
        {">invert real", 1, "", 0, 4, {0, 0}, {-1, -1}},
        {">invert", 0, " - Usage: invert [odd]/[even]/[real]/[imag]", 0, 4, {0, 0}, {1, -1}},
        {">invert bogus", 0, " - invert: \"bogus\" is not odd, even, real or imag.", 0, 4, {0, 0}, {1, -1}},
        {">invert real more", 0, "   invert real: one word too many, \"more\"", 0, 4, {0, 0}, {1, -1}},
        {">inadequate", 0, " - Usage: inadequate [diagonal]", 0, 4, {0, 0}, {1, -1}},
        {">TR", 1, "", 0, 4, {0, 0}, {1, -1}},
        {">X3", 1, "", 0, 1, {1, -1}, {2, -2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        make_arrayed(LEVEL_COMPLEX, 4, 4);
        headerA.sweep_width[0] = 400.0f;
        headerA.frequency[0] = 100.0f;
        set_zoom_store_x0(3, 1.0f);  // 100 Hz: point 1
        set_zoom_store_x1(3, 0.0f);  // 0 Hz: point 2
        data_modified = 0;
        clear_box_log();
        EXPECT_EQ(interpret(c.line), c.result);
        const std::string reply = c.reply;
        ASSERT_GE(line().size(), reply.size());
        EXPECT_EQ(line().substr(line().size() - reply.size()), reply);
        EXPECT_EQ(data_modified, c.modified);
        ASSERT_EQ(headerA.points[1], c.slices);
        EXPECT_EQ(cvmxSlices[0][0], c.first);
        EXPECT_EQ(cvmxSlices[0][1], c.second);
        EXPECT_TRUE(boxes().empty());
    }
    reset_zoom_store();
}

}  // namespace
