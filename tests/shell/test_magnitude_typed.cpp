// MC, M2 (with its long names) and realft typed at the command line: the table reaches them and
// their replies land on the command line.
#include <string>

#include "test_keys_fixture.h"

namespace {

using kavo_test::KeyRoadTest;

class MagnitudeCommands : public KeyRoadTest {
   protected:
    // A spectrum of n points, all (3, 4).
    static void make_spectrum(int n) {
        make_fid(n);
        for (int i = 0; i < n; ++i) cvmxSlices[0][i] = fcomplex(3, 4);
        headerA.domain[0] = 1;
        data_modified = 0;
    }
};

TEST_F(MagnitudeCommands, TypedLinesReachTheirCommands) {
    struct Case {
        const char* line;
        int n;
        int result;
        const char* reply;  // the end of the command line afterwards
        int points;         // points of dimension 1 afterwards
        fcomplex last;      // the last point afterwards
    } cases[] = {
        {">MC", 8, 1, "", 8, {5, 4}},
        {">M2", 8, 1, "", 8, {25, 4}},
        {">PowerSpectrum", 8, 1, "", 8, {25, 4}},
        {">pwrspec 1D", 8, 1, "", 8, {25, 4}},
        {">MC x", 8, 0, "  Illegal argument found - x", 8, {3, 4}},
        {">MC ?", 8, 2, "  USAGE: MC [1D / 2D / 3D / 4D]", 8, {3, 4}},
        {">M2 ?", 8, 2, "  USAGE: M2 [1D / 2D / 3D / 4D]", 8, {3, 4}},
        {">realft", 1000, 0, "   Data must be a power of 2 in size, do ZF first.", 1000, {3, 4}},
        {">realft x", 8, 0, "   Usage:  REALFT [forward / inverse]", 8, {3, 4}},
        {">REALFT forward", 8, 1, "", 4, {24, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        make_spectrum(c.n);
        EXPECT_EQ(interpret(c.line), c.result);
        const std::string reply = c.reply;
        ASSERT_GE(line().size(), reply.size());
        EXPECT_EQ(line().substr(line().size() - reply.size()), reply);
        ASSERT_EQ(headerA.points[0], c.points);
        EXPECT_EQ(show.cvNMRdata[c.points - 1], c.last);
    }
    EXPECT_TRUE(headless::boxes().empty());
}

}  // namespace
