// The reordering edits typed at the command line: the table reaches each command and forms its
// result by the command's rule (shuffle's usage reply still counts as done and marks the data).
#include <string>

#include "data/byte_order.h"
#include "test_keys_fixture.h"

namespace {

using kavo_test::KeyRoadTest;

TEST_F(KeyRoadTest, ReorderingWordsReachTheirCommands) {
    struct Case {
        const char* line;
        int result;
        const char* reply;  // the end of the command line afterwards
        int modified;
        int points;      // points of dimension 1 afterwards
        fcomplex first;  // point 0 afterwards, from (8, 0.5), (7, 0.5), ...
    } cases[] = {
        {">LS 3", 1, "", 1, 8, {5, 0.5f}},
        {">RS", 1, "", 1, 8, {0, 0}},
        {">LS 8", 0, "  illegal argument for the number of left shifts to do.", 0, 8, {8, 0.5f}},
        {">RI", 1, "", 1, 8, {0.5f, 8}},
        {">SR", 1, "", 1, 8, {1, 0.5f}},
        {">SpectrumReverse 2D", 0, "", 1, 8, {8, 0.5f}},  // a 1D set has no second dimension
        {">SR ?", 0, "  USAGE: SR [1D / 2D / 3D / 4D", 0, 8, {8, 0.5f}},
        {">shuffle", 1, "", 1, 16, {8, 0}},
        {">shuffle x", 0, "   shuffle: one word too many, \"x\"", 0, 8, {8, 0.5f}},
        {">unshuffle", 1, "", 1, 4, {8, 7}},
        {">SwitchAB", 0, "  - SwitchAB works only in PairWise Complex Arrayed Mode", 0, 8, {8, 0.5f}},
        {">BS", 1, "", 1, 8, {swap_float(0x41000000u), swap_float(0x3F000000u)}},
        {">BV", 1, "", 1, 8, {8 * 65536.0f, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        make_fid(8);
        data_modified = 0;
        EXPECT_EQ(interpret(c.line), c.result);
        const std::string reply = c.reply;
        ASSERT_GE(line().size(), reply.size());
        EXPECT_EQ(line().substr(line().size() - reply.size()), reply);
        EXPECT_EQ(data_modified, c.modified);
        ASSERT_EQ(headerA.points[0], c.points);
        EXPECT_EQ(show.cvNMRdata[0], c.first);
    }
}

}  // namespace
