/*
 * Runs the window commands on small data sets and compares the points with weights worked out here
 * in double precision. A typical test fills a set with make(), stores the parameters, calls the
 * command through run() and passes snapshot() to expect_weighted(), which sets it against
 * original(). The commands also act on shared state such as headerA, slice_index, data_modified
 * and the stored LB, so the tests check the broadening totals, log, redraws and wait cursor too.
 * Further tests demand equal bits from the different ways of weighing rows, or unchanged data
 * after a refusal.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "platform/vector_units.h"
#include "processing/window.h"
#include "test_window_data.h"

using namespace kavo_test;

namespace {

constexpr double PI = 3.14159265358979;
// Relative agreement expected between a window and an independently computed weight.
constexpr double WEIGHT_TOLERANCE = 2e-6;

using weight_fn = std::function<double(long i, const row_position& at)>;

// Every row of the data set equals its original times weight(i, position), to the tolerance.
void expect_weighted(const DataSetTest& t, const weight_fn& weight,
                     const std::vector<std::vector<fcomplex>>& now) {
    // The walk supplies only the place of each row. Rows are matched by their number alone, so it
    // must visit them in the order in which original() and snapshot() list them.
    std::vector<std::vector<fcomplex>> expected;
    std::vector<row_position> where;
    for_each_row(LEVEL_4D, [&](fcomplex*, const row_position& at) { where.push_back(at); });
    // These checks come before the loop because it uses r as an index into all three lists.
    ASSERT_EQ(now.size(), t.original().size());
    ASSERT_EQ(where.size(), now.size());
    for (size_t r = 0; r < now.size(); ++r) {
        const auto& row = t.original()[r];
        double worst = 0;
        for (size_t i = 0; i < row.size(); ++i) {
            // The weight is rounded to float before it is applied, so the expected value carries a
            // rounding comparable to that of single-precision data.
            const fcomplex want = row[i] * float(weight(long(i), where[r]));
            // The error is measured against the original point, not the weighted one, so points
            // damped almost to nothing are not held to a relative accuracy they cannot have. The
            // small constant avoids a division by zero for a point that is 0.
            worst = std::max(worst, double(std::abs(now[r][i] - want)) / (std::abs(row[i]) + 1e-30));
        }
        EXPECT_LT(worst, WEIGHT_TOLERANCE) << "row " << r << " (slice " << where[r].slice << ", plane "
                                           << where[r].plane << ", cube " << where[r].cube << ")";
    }
}

// The decay after k points of dt seconds each: with LB 1 and 1 ms, point 100 gets exp(-0.314),
// about 0.73.
double exp_weight(double lb, double dt, double k) {
    return std::exp(-PI * lb * dt * k);
}
// The same exponent, squared and divided by a constant, gives the Gaussian: with LB 1 and 1 ms,
// point 1000 gets exp(-9.87 / 2.7724), about 0.028. The minus applies to the first factor only, so
// the exponent is never positive.
double gauss_weight(double lb, double dt, double k) {
    const double e = PI * lb * dt * k;
    return std::exp(-e * e / 2.7724);
}

class WindowTest : public DataSetTest {
   protected:
    // The parameters are stored outside the fixture and would carry over from one test to the
    // next, so each test begins with all of them at zero.
    void SetUp() override {
        DataSetTest::SetUp();
        set_LB(0.0f);
        set_GF(0.0f);
        set_sine_shift(0.0f);
        set_T1(0);
        set_T2(0);
    }
};

}  // namespace

// The exponential and Gaussian windows of dimension 1, through their commands, against weights
// computed here from the sweep width and acquisition mode.
TEST_F(WindowTest, WindowsAlongDimensionOneWeighEveryPointByItsDistance) {
    // The dwell time is 1 ms in complex mode and half of that in real mode. The two IG rows fit a
    // centre at half the slice index, rounded down: slice 10 gives point 5 and slice 1 gives point
    // 0. For SG the centre is 512, half of the 1024 points.
    struct Case {
        const char* name;
        command_handler handler;
        const char* line;
        int acquisition_mode;
        int slice;
        weight_fn weight;
    } cases[] = {
        {"EM complex", em_command, "EM", 1, 0, [](long k, auto&) { return exp_weight(1, 1e-3, k); }},
        {"EM real mode reads at twice the rate", em_command, "EM", 0, 0,
         [](long k, auto&) { return exp_weight(1, 5e-4, k); }},
        {"EM typed value", em_command, "EM 2.5", 1, 0,
         [](long k, auto&) { return exp_weight(2.5, 1e-3, k); }},
        {"GM", gm_command, "GM", 1, 0, [](long k, auto&) { return gauss_weight(1, 1e-3, k); }},
        {"GM typed value", gm_command, "GaussMult 3", 1, 0,
         [](long k, auto&) { return gauss_weight(3, 1e-3, k); }},
        {"IG on slice 10 centres at point 5", ig_command, "IG", 1, 10,
         [](long k, auto&) { return gauss_weight(1, 1e-3, std::abs(k - 5)); }},
        {"IG on slice 1 weights from the first point", ig_command, "IG", 1, 1,
         [](long k, auto&) { return gauss_weight(1, 1e-3, k); }},
        {"SG centres in the middle", sg_command, "SG", 1, 0,
         [](long k, auto&) { return gauss_weight(1, 1e-3, std::abs(k - 512)); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        make(LEVEL_COMPLEX, 1024, 12);
        services().reset();
        headerA.acquisition_mode[0] = int16_t(c.acquisition_mode);
        // The slice index only places the IG centre. All twelve slices are weighed with that same
        // centre, which is why the weights ignore the row position.
        slice_index = c.slice;
        set_LB(1.0f);
        EXPECT_EQ(run(c.handler, c.line), 1);
        expect_weighted(*this, c.weight, snapshot());
        EXPECT_EQ(get_LB(), 1.0f) << "a typed value never changes the stored LB";
        EXPECT_EQ(data_modified, 1);
        EXPECT_EQ(services().redraws, 1);
        EXPECT_EQ(services().wait_cursor_depth, 0);
        EXPECT_TRUE(services().boxes.empty());
    }
}

// The points all start as (1, 1), so what is read back is the weight itself. The loop stops at 511
// because the mirror of point 0 would be point 1024, one past the end.
TEST_F(WindowTest, SineGaussIsOneAtTheMiddleAndSymmetric) {
    make(LEVEL_NONE, 1024, 1, 1, 1, [](long, auto&) { return fcomplex(1.0f, 1.0f); });
    set_LB(20.0f);
    run(sg_command, "SG");
    const fcomplex* v = show.cvNMRdata;
    EXPECT_EQ(v[512], fcomplex(1.0f, 1.0f));
    for (int k = 1; k < 512; ++k) ASSERT_EQ(v[512 - k], v[512 + k]) << k;
    EXPECT_LT(v[0].real(), v[256].real());
}

// The line broadening is logged and added to the header as the command and the slice say.
TEST_F(WindowTest, ExpMultLogsOnlyTheStoredValueAndCountsBroadeningOnTheFirstSlice) {
    // The stored LB is logged under the word that was typed, while a typed value is not logged.
    // Either is added to the total only on slice 0, so that going through the slices one by one
    // does not count it repeatedly. "EM abc" neither logs nor counts.
    struct Case {
        const char* line;
        int slice;
        const char* logged;
        float total_lb;
    } cases[] = {
        {"EM", 0, "EM 1.000000\r\n", 1.0f},
        {"ExpMult", 0, "ExpMult 1.000000\r\n", 1.0f},
        {"EM 2.5", 0, "", 2.5f},
        {"EM", 3, "EM 1.000000\r\n", 0.0f},
        {"EM abc", 0, "", 0.0f},
        {"GM", 0, "GM 1.000000\r\n", 1.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        make(LEVEL_COMPLEX, 64, 4);
        // The log keeps growing from case to case, so each case compares it with what was there
        // before.
        const std::string before = logged();
        headerA.total_lb[0] = 0.0f;
        slice_index = c.slice;
        set_LB(1.0f);
        run(c.line[0] == 'G' ? gm_command : em_command, c.line);
        EXPECT_EQ(logged(), before + c.logged);
        EXPECT_FLOAT_EQ(headerA.total_lb[0], c.total_lb);
    }
}

TEST_F(WindowTest, UsageRepliesChangeNothing) {
    struct Case {
        command_handler handler;
        const char* line;
        const char* reply;
    } cases[] = {
        {em_command, "EM ?", "  - USAGE:  EM   [2D / 3D / 4D]   [LB Value]"},
        {em_command, "EM /?", "  - USAGE:  EM   [2D / 3D / 4D]   [LB Value]"},
        {gm_command, "GM ?", "  - USAGE:  GM   [2D / 3D / 4D]   [LB Value]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        make(LEVEL_NONE, 32);
        services().reset();
        set_LB(5.0f);
        // A request for usage has a result of its own, 2, apart from 1 for done and 0 for refused.
        // LB is 5 here, so a window applied by mistake would change the rows.
        EXPECT_EQ(run(c.handler, c.line), 2);
        EXPECT_EQ(services().command_line, c.reply);
        EXPECT_EQ(snapshot(), original());
        EXPECT_EQ(data_modified, 0);
        EXPECT_EQ(services().redraws, 0);
    }
}

// Every arrayed level walks all its vectors along dimension 1.
TEST_F(WindowTest, DimensionOneWindowReachesEveryVectorAtEveryLevel) {
    // Relies on the levels being consecutive integers from LEVEL_NONE to LEVEL_4D.
    for (int level = LEVEL_NONE; level <= LEVEL_4D; ++level) {
        SCOPED_TRACE(level);
        make(level, 16, 3, 2, 2);
        set_LB(10.0f);
        run(em_command, "EM");
        expect_weighted(
            *this, [](long k, auto&) { return exp_weight(10, 1e-3, k); }, snapshot());
        EXPECT_EQ(data_modified, 1);
    }
}

// Along dimensions 2 to 4 each row is weighted by its index in that dimension, with that
// dimension's own dwell time (the sweep widths differ per dimension to tell them apart).
TEST_F(WindowTest, WindowsAlongHigherDimensionsUseThatDimensionsIndexAndDwellTime) {
    // In "EM 3D 3" the first argument names the dimension and the second is the line broadening.
    // All points of a row share one factor, since they have the same index in the higher
    // dimensions.
    struct Case {
        int level;
        const char* line;
        int dimension;
        bool gaussian;
    } cases[] = {
        {LEVEL_COMPLEX, "EM 2D 3", 2, false}, {LEVEL_PAIRWISE, "EM 2D 3", 2, false},
        {LEVEL_3D, "EM 2D 3", 2, false},      {LEVEL_3D, "EM 3D 3", 3, false},
        {LEVEL_4D, "EM 2D 3", 2, false},      {LEVEL_4D, "GM 3D 3", 3, true},
        {LEVEL_4D, "EM 4D 3", 4, false},      {LEVEL_4D, "GM 4d 3", 4, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line + std::string(" at level ") + std::to_string(c.level));
        make(c.level, 8, 5, 4, 3);
        // The widths become 500, 1000, 2000 and 4000. For dimension 3 the dwell time is then 1 /
        // 2000 s, so with LB 3 plane 2 gets exp(-pi * 3 * 0.0005 * 2), about 0.991.
        for (int d = 0; d < 4; ++d) headerA.sweep_width[d] = 500.0f * float(1 << d);
        const double dt = 1.0 / (500.0 * (1 << (c.dimension - 1)));
        EXPECT_EQ(run(c.gaussian ? gm_command : em_command, c.line), 1);
        expect_weighted(
            *this,
            [&](long, const row_position& at) {
                const long k = c.dimension == 2 ? at.slice : c.dimension == 3 ? at.plane : at.cube;
                return c.gaussian ? gauss_weight(3, dt, k) : exp_weight(3, dt, k);
            },
            snapshot());
        // Only the total of the weighed dimension may grow. The others must stay at zero.
        for (int d = 1; d <= 4; ++d) EXPECT_FLOAT_EQ(headerA.total_lb[d - 1], d == c.dimension ? 3.0f : 0.0f);
        EXPECT_TRUE(services().boxes.empty());
        services().reset();
    }
}

TEST_F(WindowTest, HigherDimensionWindowWithoutValueUsesStoredLineBroadening) {
    make(LEVEL_3D, 8, 2, 4);
    set_LB(2.5f);
    run(em_command, "EM 3D");
    expect_weighted(
        *this, [](long, const row_position& at) { return exp_weight(2.5, 1e-3, at.plane); }, snapshot());
    // Along dimension 1 the stored value would have been logged; along a higher dimension it is
    // used without an entry.
    EXPECT_EQ(logged(), "");
}

// The slice index affects just the bookkeeping: at level 1 the data are weighed on slice 2 as
// well, but the total stays at 0.
TEST_F(WindowTest, SecondDimensionAtLevelOneCountsBroadeningOnlyOnTheFirstSlice) {
    make(LEVEL_COMPLEX, 8, 4);
    slice_index = 2;
    run(em_command, "EM 2D 4");
    EXPECT_EQ(headerA.total_lb[1], 0.0f);
    EXPECT_NE(snapshot(), original());
    // At level 2 the same index does not hold the count back, and the total becomes 4.
    make(LEVEL_PAIRWISE, 8, 4);
    slice_index = 2;
    run(em_command, "EM 2D 4");
    EXPECT_EQ(headerA.total_lb[1], 4.0f);
}

// Levels a window does not serve are refused with the window's own text and change nothing.
TEST_F(WindowTest, UnservedLevelsAreRefusedAndLeaveTheDataAlone) {
    struct Case {
        int level;
        command_handler handler;
        const char* line;
        int result;
        const char* message;
    } cases[] = {
        {LEVEL_NONE, em_command, "EM 2D", 0, "EM in 2nd dimension not supported in Arrayed mode level 0"},
        {LEVEL_PAIRWISE, gm_command, "GM 3D 1", 0,
         "GM in 3rd dimension not supported in Arrayed mode level 2"},
        {LEVEL_3D, em_command, "EM 4D 1", 0, "EM in 4th dimension not supported in Arrayed mode level 3"},
        {LEVEL_4D, lg_command, "LG", 0, "Lorentz / Gaussian not supported in Arrayed mode level 4"},
        {LEVEL_4D, cosine_command, "COSINE", 0, "Cosine is not supported with Arrayed mode level 4"},
        {LEVEL_4D, ms_command, "MS", 0, "Sine Bell not supported in Arrayed mode leve 4"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        make(c.level, 16, 2, 2, 2);
        // With all parameters set to usable values, a window that ran in spite of the level would
        // show in the rows or in the totals.
        set_LB(2.0f);
        set_GF(0.5f);
        set_sine_shift(45.0f);
        services().reset();
        EXPECT_EQ(run(c.handler, c.line), c.result);
        EXPECT_EQ(services().box_texts(), std::vector<std::string>{c.message});
        EXPECT_EQ(snapshot(), original());
        for (float lb : headerA.total_lb) EXPECT_EQ(lb, 0.0f);
        EXPECT_EQ(services().wait_cursor_depth, 0);
    }
}

TEST_F(WindowTest, WeightTableGivesTheSameBitsAsTheSingleVectorWindow) {
    for (int gaussian = 0; gaussian <= 1; ++gaussian) {
        // The centres lie at the start, inside the 1000 points, before the first point and beyond
        // the last one, so the limiting of the centre has to agree in both ways of weighing too.
        for (int centre : {0, 100, -3, 5000}) {
            SCOPED_TRACE(gaussian * 100000 + centre);
            // One vector, and rows weighed several at a time in pieces (two groups of eight and
            // one row left over, a last piece shorter than the others).
            for (const int level : {LEVEL_NONE, LEVEL_COMPLEX}) {
                make(level, 1000, 17);
                // The reference weighs a copy of each row on its own with em_window(). The
                // comparison below is exact, so a table of weights may not round differently from
                // the single-vector code.
                std::vector<std::vector<fcomplex>> single = original();
                for (auto& row : single)
                    em_window(row.data(), long(row.size()), centre, 7.5f, 1e-3, gaussian);
                EXPECT_TRUE(do_em_1D(centre, 7.5f, gaussian).ok());
                EXPECT_EQ(snapshot(), single);
            }
        }
    }
}

// Weighed a group of rows at a time, every row holds the bits the window gives it alone, whatever
// the count of rows (groups full, one short, one row alone) and of points (a piece, less, more, one
// point), at every level the windows reach.
TEST_F(WindowTest, RowsWeighedTogetherHoldWhatEachRowWeighedAloneHolds) {
    struct Shape {
        int level;
        long n2, n3, n4;
    };
    for (const long n : {1L, 31L, 32L, 33L, 97L}) {
        std::vector<Shape> shapes;
        // Up to 17 rows covers two full groups of eight with one row left over, and each smaller
        // remainder on the way.
        for (long rows = 1; rows <= 17; ++rows) shapes.push_back({LEVEL_COMPLEX, rows, 1, 1});
        // A pair brings two vectors, A and B, so the nine pairs at the end make 18.
        for (long pairs = 1; pairs <= 9; ++pairs) shapes.push_back({LEVEL_PAIRWISE, pairs, 1, 1});
        // Three planes of three slices are nine rows, one more than a group, so a group has to
        // reach across planes or end at them without losing a row. The level 4 shape does the same
        // with 18 rows over three cubes.
        shapes.push_back({LEVEL_3D, 3, 3, 1});
        shapes.push_back({LEVEL_4D, 2, 3, 3});
        for (const Shape& s : shapes) {
            SCOPED_TRACE("level " + std::to_string(s.level) + ", " + std::to_string(n) + " points, " +
                         std::to_string(s.n2) + "x" + std::to_string(s.n3) + "x" + std::to_string(s.n4));
            make(s.level, n, s.n2, s.n3, s.n4);
            std::vector<std::vector<fcomplex>> single = original();
            // The centre at point 3 lies inside the longer vectors but past the end of the one
            // with a single point, so that length also tests the limiting of the centre.
            for (auto& row : single) em_window(row.data(), long(row.size()), 3, 7.5f, 1e-3, 1);
            EXPECT_TRUE(do_em_1D(3, 7.5f, 1).ok());
            EXPECT_EQ(snapshot(), single);
        }
    }
}

// The rows weighed with the processor's widest lanes hold the same bits as with four-float lanes
// alone, for an odd count of points (the last point on its own) and an even one.
TEST_F(WindowTest, WindowsGiveTheSameBitsWithEveryLaneWidth) {
    const std::function<outcome()> windows[] = {
        [] { return do_sine_bell(30.0f); },
        [] { return do_em_1D(0, 7.5f, 0); },
        [] { return do_em_1D(10, 7.5f, 1); },
    };
    for (const long n : {1023L, 1024L})
        for (size_t w = 0; w < std::size(windows); ++w) {
            SCOPED_TRACE("window " + std::to_string(w) + ", " + std::to_string(n) + " points");
            // Indexed by the lane choice: entry 1 holds the result with eight lanes allowed, entry
            // 0 the one with four.
            std::vector<std::vector<fcomplex>> weighed[2];
            for (const bool eight : {true, false}) {
                allow_eight_float_lanes(eight);
                make(LEVEL_COMPLEX, n, 3);
                EXPECT_TRUE(windows[w]().ok());
                weighed[eight] = snapshot();
                // Without this check two windows that did nothing would agree and the test would
                // pass.
                EXPECT_NE(weighed[eight], original());
            }
            allow_eight_float_lanes(true);
            EXPECT_EQ(weighed[true], weighed[false]);
        }
}

TEST_F(WindowTest, CentreBeyondTheVectorCountsFromTheLastPoint) {
    std::vector<fcomplex> v(10, fcomplex(1.0f, 0.0f));
    // Centre 50 is taken as point 9, the last of the ten. That point keeps weight 1, and point 0
    // lies 9 steps away, giving exp(-0.9 * pi), about 0.06.
    em_window(v.data(), 10, 50, 100.0f, 1e-3, 0);
    EXPECT_EQ(v[9], fcomplex(1.0f, 0.0f));
    EXPECT_NEAR(v[0].real(), exp_weight(100, 1e-3, 9), 1e-6);
}

TEST_F(WindowTest, HeaderClaimingMoreRowsThanTheTableHoldsStopsAtTheTableEnd) {
    make(LEVEL_COMPLEX, 16, 3);
    // The header now promises far more rows than the three allocated. The walk has to stop at the
    // end of the table instead of trusting this count.
    headerA.points[1] = 1000;
    set_LB(1.0f);
    run(em_command, "EM");
    EXPECT_EQ(snapshot().size(), 3u);
    make(LEVEL_3D, 16, 2, 2);
    headerA.points[2] = 50;
    run(em_command, "EM 3D 1");
    // The total is added although the header names 50 planes and only 2 exist, which shows that
    // the command ran to its end.
    EXPECT_EQ(headerA.total_lb[2], 1.0f);
}

TEST_F(WindowTest, WindowsWithoutDataChangeNothing) {
    release();
    // The header still claims 64 points, so the windows must look at whether there is data and not
    // at the count alone.
    headerA.points[0] = 64;
    set_LB(1.0f);
    for (auto handler :
         {em_command, gm_command, ig_command, sg_command, lg_command, tm_command, tf_command, jt_command}) {
        run(handler, "X");
        EXPECT_EQ(headerA.total_lb[0], 0.0f);
        EXPECT_EQ(data_modified, 0);
    }
    // COSINE is checked apart from the others because here its result matters: it reports failure
    // when there is no data.
    EXPECT_EQ(run(cosine_command, "COSINE"), 0);
}

TEST_F(WindowTest, SineBellStartsAtTheShiftAndEndsAtPi) {
    // The angle runs from the shift to pi in 1024 equal steps, so the last point stays one step
    // short of pi. A shift of 30 degrees starts at sin(pi / 6) = 0.5 and has 5 pi / 6 left to
    // cover. Shifts below 0 or above 90 leave the points alone.
    struct Case {
        float shift;
        bool changes;
        weight_fn weight;
    } cases[] = {
        {90.0f, true, [](long i, auto&) { return std::sin(PI / 2 + i * (PI / 2) / 1024); }},
        {0.0f, true, [](long i, auto&) { return std::sin(i * PI / 1024); }},
        {30.0f, true, [](long i, auto&) { return std::sin(PI / 6 + i * (5 * PI / 6) / 1024); }},
        {-1.0f, false, nullptr},
        {90.5f, false, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shift);
        make(LEVEL_3D, 1024, 2, 2);
        set_sine_shift(c.shift);
        const std::string before = logged();
        EXPECT_EQ(run(ms_command, "MS"), 1);
        if (c.changes)
            expect_weighted(*this, c.weight, snapshot());
        else
            EXPECT_EQ(snapshot(), original());
        char line[64];
        // The log entry is expected for the shifts out of range too, with the six decimals that %f
        // prints.
        std::snprintf(line, sizeof line, "MS %f\r\n", c.shift);
        EXPECT_EQ(logged(), before + line);
        EXPECT_EQ(data_modified, 1) << "MS marks the data modified whatever the shift";
        EXPECT_EQ(services().wait_cursor_depth, 0);
    }
}

// At the middle half of the remaining 90 degrees has passed, so the angle is 90 + 45 = 135 degrees
// and the weight about 0.707.
TEST_F(WindowTest, SineBellAtNinetyDegreesHalvesToSinThreeQuarterPiAtTheMiddle) {
    make(LEVEL_NONE, 1024, 1, 1, 1, [](long, auto&) { return fcomplex(1.0f, 0.0f); });
    set_sine_shift(90.0f);
    run(ms_command, "MS");
    EXPECT_FLOAT_EQ(show.cvNMRdata[0].real(), 1.0f);
    EXPECT_NEAR(show.cvNMRdata[512].real(), std::sin(3 * PI / 4), 1e-6);
}

TEST_F(WindowTest, TrapezoidRampsTheFirstAndLastPointsOfTheCurrentSlice) {
    // A ramp of length T gives weight i / T to the point i steps from its end: T1 = 4 yields 0,
    // 0.25, 0.5 and 0.75, and point 4 is the first left whole. T2 does the same backwards from the
    // last point. Negative lengths do nothing and leave the data unmodified.
    struct Case {
        int t1, t2;
        std::vector<float> head;  // weights of points 0..4
        std::vector<float> tail;  // weights of the last five points, last first
        int modified;
    } cases[] = {
        {4, 0, {0, 0.25f, 0.5f, 0.75f, 1}, {1, 1, 1, 1, 1}, 1},
        {0, 3, {1, 1, 1, 1, 1}, {0, 1.0f / 3, 2.0f / 3, 1, 1}, 1},
        {2, 2, {0, 0.5f, 1, 1, 1}, {0, 0.5f, 1, 1, 1}, 1},
        {-5, -1, {1, 1, 1, 1, 1}, {1, 1, 1, 1, 1}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.t1) + "," + std::to_string(c.t2));
        make(LEVEL_COMPLEX, 20, 3, 1, 1, [](long, auto&) { return fcomplex(2.0f, -4.0f); });
        slice_index = 1;
        // TM works on the current vector, and changing slice_index alone does not move it.
        point_to_current();
        set_T1(c.t1);
        set_T2(c.t2);
        EXPECT_EQ(run(tm_command, "TM"), 1);
        const auto now = snapshot();
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(now[1][i], fcomplex(2.0f, -4.0f) * c.head[i]) << "point " << i;
            EXPECT_EQ(now[1][19 - i], fcomplex(2.0f, -4.0f) * c.tail[i]) << "point " << 19 - i;
        }
        // The neighbours on both sides must be untouched, since TM weighs the current slice only.
        EXPECT_EQ(now[0], original()[0]);
        EXPECT_EQ(now[2], original()[2]);
        EXPECT_EQ(data_modified, c.modified);
    }
}

TEST_F(WindowTest, TrapezoidLongerThanTheVectorIsClampedToItsLastPoint) {
    make(LEVEL_NONE, 8, 1, 1, 1, [](long, auto&) { return fcomplex(1.0f, 0.0f); });
    // With 8 points the length 1000 is cut to 7, so points 0 to 6 get i / 7. Point 7 lies past the
    // ramp and has to keep its exact value, hence the strict comparison for it.
    set_T1(1000);
    run(tm_command, "TM");
    for (int i = 0; i < 7; ++i) EXPECT_FLOAT_EQ(show.cvNMRdata[i].real(), float(i) * (1.0f / 7.0f));
    EXPECT_EQ(show.cvNMRdata[7].real(), 1.0f);
}

TEST_F(WindowTest, CosineRampsTheFirstPointsWithASquaredSine) {
    // The ramp follows the square of a sine over a quarter turn: with "COSINE 16" point 8 is at 45
    // degrees and gets 0.5. No number, or one beyond the 64 points, means the whole vector. Length
    // 0 is accepted and weighs nothing, yet still marks the data as modified.
    struct Case {
        const char* line;
        int result;
        long ramp;  // -1: nothing changes
        int modified;
    } cases[] = {
        {"COSINE", 1, 64, 1},  {"COSINE 16", 1, 16, 1}, {"COSINE 5000", 1, 64, 1},
        {"COSINE 0", 1, 0, 1}, {"COSINE -5", 0, -1, 0}, {"COSINE x", 0, -1, 0},
    };
    for (int level : {LEVEL_NONE, LEVEL_PAIRWISE, LEVEL_3D}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.line + std::string(" level ") + std::to_string(level));
            make(level, 64, 2, 2);
            services().reset();
            EXPECT_EQ(run(cosine_command, c.line), c.result);
            if (c.ramp < 0) {
                EXPECT_EQ(snapshot(), original());
            } else {
                const double n = double(c.ramp);
                expect_weighted(
                    *this,
                    [&](long i, auto&) { return i < c.ramp ? std::pow(std::sin(i * PI / 2 / n), 2) : 1.0; },
                    snapshot());
            }
            EXPECT_EQ(data_modified, c.modified);
            // The result serves as the expected count as well: one redraw after success, none
            // after a refusal.
            EXPECT_EQ(services().redraws, c.result);
            EXPECT_EQ(services().wait_cursor_depth, 0);
            // The wait cursor is shown even when the argument is refused, so it has to be taken
            // back on that path too.
            EXPECT_EQ(services().wait_cursor_begins, 1);
        }
    }
}

TEST_F(WindowTest, LorentzToGaussClampsAndStoresTheFactorAndNarrowsTheTotalBroadening) {
    // The factor is limited to the range 0.1 to 1 and stored that way: 5 becomes 1 and 0.01
    // becomes 0.1. The sign of LB does not matter, as -2 acts like 2.
    struct Case {
        float gf;
        float lb;
        float stored_gf;
    } cases[] = {{5.0f, 2.0f, 1.0f}, {0.01f, 2.0f, 0.1f}, {0.5f, -2.0f, 0.5f}, {0.5f, 3.0f, 0.5f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.gf * 100 + c.lb);
        make(LEVEL_PAIRWISE, 256, 2);
        headerA.total_lb[0] = 10.0f;
        set_GF(c.gf);
        set_LB(c.lb);
        EXPECT_EQ(run(lg_command, "LG"), 1);
        EXPECT_EQ(get_GF(), c.stored_gf);
        // The weight rises from 1 to a maximum at point GF * 256 and falls after it. With GF 0.5
        // and LB 2 that is point 128, where the exponent is 64 * a and the weight about 1.5.
        const double a = PI * 1e-3 * std::fabs(c.lb);
        expect_weighted(
            *this, [&](long j, auto&) { return std::exp(a * j - a * j * j / (2.0 * c.stored_gf * 256)); },
            snapshot());
        // The window takes broadening away, so the size of LB is subtracted: a total of 10 becomes
        // 8 for both 2 and -2.
        EXPECT_FLOAT_EQ(headerA.total_lb[0], 10.0f - std::fabs(c.lb));
    }
}

TEST_F(WindowTest, TrafAndJtWithoutLineBroadeningLeaveDataAndHeaderAlone) {
    for (auto handler : {tf_command, jt_command}) {
        make(LEVEL_NONE, 128);
        set_LB(0.0f);
        EXPECT_EQ(run(handler, "TF"), 1);
        EXPECT_EQ(snapshot(), original());
        EXPECT_EQ(headerA.total_lb[0], 0.0f);
        EXPECT_EQ(data_modified, 0);
    }
}

TEST_F(WindowTest, TrafWeighsEachPointAgainstItsMirrorFromTheEnd) {
    make(LEVEL_COMPLEX, 512, 3);
    slice_index = 1;
    point_to_current();
    set_LB(4.0f);
    run(tf_command, "TF");
    const double a = 1e-3 * PI * 4.0;
    const auto now = snapshot();
    for (long i = 0; i < 512; ++i) {
        // The decay from the start is divided by the sum of its square and that of the mirrored
        // decay. At point 256 both are equal and the weight is 1 / (2 * e1), about 12.5, while at
        // point 0 it is close to 1. Since weights exceed 1, the tolerance is relative to the
        // result.
        const double e1 = std::exp(-a * i), e2 = std::exp(-a * (512 - i));
        ASSERT_NEAR(std::abs(now[1][i]), std::abs(original()[1][i]) * e1 / (e1 * e1 + e2 * e2),
                    1e-5 * std::abs(now[1][i]))
            << i;
    }
    EXPECT_EQ(now[0], original()[0]) << "only the current slice";
    EXPECT_EQ(headerA.total_lb[0], 0.0f) << "slice 1 does not count the broadening";
    EXPECT_EQ(data_modified, 1);
}

TEST_F(WindowTest, TrafNeverTurnsDataIntoNotANumber) {
    make(LEVEL_NONE, 65536);
    // A negative LB turns the decays into growth. Over 65536 points of 1 ms the exponents reach
    // the thousands, far beyond what a double can hold, and infinity divided by infinity would
    // give a value that is not a number.
    set_LB(-40.0f);
    run(tf_command, "TF");
    const auto now = snapshot();
    for (const auto& p : now[0]) ASSERT_FALSE(std::isnan(p.real()) || std::isnan(p.imag()));
    // Here the total takes LB with its sign, unlike LG, which subtracts its size.
    EXPECT_EQ(headerA.total_lb[0], -40.0f);
}

TEST_F(WindowTest, JtStartsAtItsClosedFormValueAndCountsTheBroadening) {
    make(LEVEL_NONE, 1000, 1, 1, 1, [](long, auto&) { return fcomplex(1.0f, 0.0f); });
    set_LB(2.0f);
    run(jt_command, "JT");
    // With 1000 points of 1 ms and LB 2, x is about 0.0796, r about 1.389 and u about 0.920. The
    // weight of the first point is then 1.249 / 1.063, about 1.175, which the data of ones shows
    // directly.
    const double x = 1.0 / (2 * PI * 2.0);  // acquisition time 1 s
    const double r = 1.0 / (0.682 + 0.475 * x), u = 1.0 / (1.102 - 0.196 * x);
    EXPECT_NEAR(show.cvNMRdata[0].real(), (1 + std::exp(-r)) / (1 + std::exp(-3 * u)), 1e-6);
    EXPECT_EQ(headerA.total_lb[0], 2.0f);
    EXPECT_EQ(data_modified, 1);
}
