/*
 * Checks the operations that change how many points a row holds: zero fill, shrink, brickwall and
 * expand, with the point copy at the end. The data set tests build a set with make, then adjust
 * header fields and settings, copy the rows, run the operation and compare rows, header and
 * recorded services with what they expect. That order matters, since make clears headerA and the
 * operation may move or free the rows. The common check is expect_moved, because zero fill,
 * shrink, expand and the cut of a spectrum all come down to moving points into a row of another
 * length.
 */
#include <gtest/gtest.h>

#include "processing/zero_fill.h"
#include "test_ft_dataset.h"

using kavo_test::FtDataSetTest;
using kavo_test::row_values;
using kavo_test::services;

namespace {

const fcomplex ZERO(0.0f, 0.0f);

// Every row of `after` is row `before` moved by `shift` points into a row of m points, zeros
// around it (shift may be negative: the first -shift points were cut).
void expect_moved(const std::vector<row_values>& before, const std::vector<row_values>& after, long m,
                  long shift) {
    // A failed ASSERT leaves only this helper, not the test that called it. It is needed here
    // because the loop below indexes both lists with the same r.
    ASSERT_EQ(after.size(), before.size());
    for (size_t r = 0; r < before.size(); ++r) {
        SCOPED_TRACE("row " + std::to_string(r));
        ASSERT_EQ(long(after[r].size()), m);
        row_values want(size_t(m), ZERO);
        // Points that would land outside the new row are dropped. With shift -256 and m 512, point
        // 256 goes to 0 and point 767 to 511, and the rest are cut; with shift 12 and m 1024,
        // point 0 goes to 12 and the first 12 stay zero.
        for (long i = 0; i < long(before[r].size()); ++i)
            if (i + shift >= 0 && i + shift < m) want[size_t(i + shift)] = before[r][size_t(i)];
        // The comparison is exact because these operations copy points and do no arithmetic on
        // them.
        EXPECT_EQ(after[r], want);
    }
}

// Only the shrink test runs over this list. Zero fill, the cut of a spectrum and expand refuse
// level 4, so their tests name the levels they serve.
const int ALL_LEVELS[] = {LEVEL_NONE, LEVEL_COMPLEX, LEVEL_PAIRWISE, LEVEL_3D, LEVEL_4D};

}  // namespace

// The empty subclass gives the tests their own suite name on the shared fixture; Shrink, Brickwall
// and Expand below do the same.
class ZeroFill : public FtDataSetTest {};

TEST_F(ZeroFill, LengthAndAxisByDomain) {
    struct zf_case {
        const char* name;
        long n;
        int domain;
        float sw, offset;
        long m;
        float new_sw, new_offset;
    };
    // A decay (domain 0) keeps its sweep width and offset. A spectrum (domain 1) keeps its spacing
    // between points, so the width grows with the count, and the offset drops by half of the added
    // width: 512 to 1024 points takes 400 to 800, and the offset from 100 to 100 - 200 = -100.
    const zf_case cases[] = {
        {"decay of a power of two doubles", 1024, 0, 1000, 0, 2048, 1000, 0},
        {"decay goes up to the next power of two", 1000, 0, 1000, 30, 1024, 1000, 30},
        {"one point stays", 1, 0, 1000, 0, 1, 1000, 0},
        {"spectrum keeps the frequency of point 0", 1024, 1, 1000, 0, 2048, 2000, -500},
        {"spectrum with an offset", 512, 1, 400, 100, 1024, 800, -100},
        {"spectrum up to the next power of two", 1000, 1, 1000, 0, 1024, 1024, -12},
    };
    for (const auto& c : cases) {
        for (int level : {LEVEL_NONE, LEVEL_COMPLEX, LEVEL_PAIRWISE, LEVEL_3D}) {
            SCOPED_TRACE(std::string(c.name) + " level " + std::to_string(level));
            make(level, c.n, 3, 2);
            // These follow make, which clears headerA and would wipe them out.
            headerA.domain[0] = int16_t(c.domain);
            headerA.sweep_width[0] = c.sw;
            headerA.offset[0] = c.offset;
            const auto before = rows();
            services().reset();
            data_modified = 0;
            // The one-point case also answers 1, marks the data modified and redraws once, though
            // its length does not change.
            EXPECT_EQ(command(zf_command), 1);
            EXPECT_EQ(headerA.points[0], c.m);
            EXPECT_FLOAT_EQ(headerA.sweep_width[0], c.new_sw);
            EXPECT_FLOAT_EQ(headerA.offset[0], c.new_offset);
            expect_moved(before, rows(), c.m, 0);
            EXPECT_EQ(data_modified, 1);
            EXPECT_EQ(services().redraws, 1);
            EXPECT_TRUE(services().boxes.empty());
        }
    }
}

TEST_F(ZeroFill, RefusalsLeaveTheDataAlone) {
    struct refusal {
        const char* name;
        int level;
        bool display_2D, window_view;
        std::vector<std::string> boxes;
    };
    // The 2D display refuses without a box, so its list is empty; the other two must show exactly
    // the text given.
    const refusal cases[] = {
        {"level 4", LEVEL_4D, false, false, {"Zero Fill not supported in Arrayed mode level 4"}},
        {"2D display shown", LEVEL_COMPLEX, true, false, {}},
        {"worksheet view", LEVEL_NONE, false, true, {"Zero Filling is not allowed while in WV routine"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        make(c.level, 100, 2, 2, 2);
        // Both flags are written in each case, so the one set for an earlier case does not leak
        // into the next.
        display_2D_on = c.display_2D;
        window_view_on = c.window_view;
        const auto before = rows();
        services().reset();
        EXPECT_EQ(command(zf_command), 0);
        EXPECT_EQ(services().box_texts(), c.boxes);
        EXPECT_EQ(headerA.points[0], 100);
        EXPECT_EQ(rows(), before);
        EXPECT_EQ(data_modified, 0);
    }
}

// The new table is had before the old one goes, and the rows grown before the heap runs short keep
// their points first, so a short heap changes nothing.
TEST_F(ZeroFill, ShortHeapKeepsTheDataSetAndSaysSo) {
    struct shortage {
        int level;
        const char* text;
    };
    const shortage cases[] = {
        {LEVEL_NONE, "cvtmp - Insufficient Memory to perform Zero Fill operation."},
        {LEVEL_COMPLEX, "Insufficient Memory to perform Zero Fill operation."},
        {LEVEL_PAIRWISE, "Insufficient Memory to perform Zero Fill operation."},
        {LEVEL_3D, "Insufficient Memory to perform Zero Fill operation."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        make(c.level, 100, 4, 2);
        const auto before = rows();
        const row_values current_points = current();
        services().reset();
        // At LEVEL_NONE the row goes into a new table, while at the other levels the rows are
        // grown in place in their table, so the same countdown stops the work at different stages.
        set_alloc_failure_countdown(2);  // the first row of the new table, or the second row grown
        EXPECT_EQ(do_zero_fill().result(), 0);
        set_alloc_failure_countdown(0);
        EXPECT_EQ(services().box_texts(), std::vector<std::string>{c.text});
        EXPECT_GE(services().beeps, 1);
        EXPECT_EQ(headerA.points[0], 100);
        // A row grown before the heap ran short may have moved: the current vector is on its row.
        EXPECT_EQ(show.cvNMRdata, row_at(current_tables(), c.level, 0, plane_index, slice_index, 0));
        EXPECT_EQ(current(), current_points);
        EXPECT_EQ(rows(), before);
    }
}

// The rows grow one after another: a heap that runs short after some of them have grown (moved,
// perhaps) leaves every point and the count as they were, the current vector on its row, and a
// zero fill after it gives the points and the zeros as one that never failed.
TEST_F(ZeroFill, ShortHeapPartWayLeavesEveryRowAndTheCurrentVector) {
    struct level_case {
        int level;
        // The number of separate vectors, which is the number of allocations when every row grows:
        // a pair holds two, so 4 slices give 8, and 3 slices in 2 planes give 6.
        long slices, planes, rows;
    };
    const level_case cases[] = {
        {LEVEL_COMPLEX, 5, 1, 5},
        {LEVEL_PAIRWISE, 4, 1, 8},
        {LEVEL_3D, 3, 2, 6},
    };
    for (const auto& c : cases)
        for (long failing : {1L, 2L, c.rows / 2, c.rows}) {
            SCOPED_TRACE("level " + std::to_string(c.level) + ", allocation " + std::to_string(failing));
            make(c.level, 100, c.slices, c.planes);
            // The position is put on the last slice and plane, so a current vector that fell back
            // to the first row would show different points.
            slice_index = int(c.slices - 1);
            plane_index = int(c.planes - 1);
            point_at_current_vector();
            const fcomplex* const current = show.cvNMRdata;
            // The points are copied now because the row may move during the zero fill, after which
            // the old pointer must not be read.
            const row_values current_points(current, current + 100);
            const auto before = rows();
            services().reset();
            set_alloc_failure_countdown(failing);
            EXPECT_EQ(do_zero_fill().result(), 0);
            set_alloc_failure_countdown(0);
            EXPECT_EQ(services().box_texts(),
                      std::vector<std::string>{"Insufficient Memory to perform Zero Fill operation."});
            EXPECT_EQ(headerA.points[0], 100);
            EXPECT_EQ(rows(), before);
            // An ASSERT, since the next line reads 100 points through this pointer.
            ASSERT_NE(show.cvNMRdata, nullptr);
            EXPECT_EQ(row_values(show.cvNMRdata, show.cvNMRdata + 100), current_points);
            // The countdown is back at 0, so this one goes through: 100 points become 128, with 28
            // zeros behind them.
            ASSERT_EQ(do_zero_fill().result(), 1);
            expect_moved(before, rows(), 128, 0);
        }
}

// Zero fills one after another, the rows that the one before moved lying in memory in another order
// than the tables', and the heap running short part way through the second: every row keeps its
// points first and zeros after them, at every level it serves and for counts of rows around a
// power of two.
TEST_F(ZeroFill, RowsGrownAgainKeepTheirPointsWhereverTheyLie) {
    struct level_case {
        int level;
        long slices, planes, cubes;
    };
    // The row counts are 1, 17, 2, 18 and 15, a pair counting as two rows.
    const level_case cases[] = {
        {LEVEL_COMPLEX, 1, 1, 1},  {LEVEL_COMPLEX, 17, 1, 1}, {LEVEL_PAIRWISE, 1, 1, 1},
        {LEVEL_PAIRWISE, 9, 1, 1}, {LEVEL_3D, 3, 5, 1},
    };
    for (const auto& c : cases)
        for (long failing : {0L, 1L, 3L}) {
            SCOPED_TRACE("level " + std::to_string(c.level) + ", " + std::to_string(c.slices) +
                         " slices, allocation " + std::to_string(failing));
            make(c.level, 20, c.slices, c.planes, c.cubes);
            const auto before = rows();
            ASSERT_EQ(do_zero_fill().result(), 1);
            expect_moved(before, rows(), 32, 0);
            // A countdown of 0 means no failure, so that round checks plain repeated growth: 20,
            // 32, 64, then 128 points.
            set_alloc_failure_countdown(failing);
            // The outcome is read, not assumed: a set with a single row may be done before a third
            // allocation is asked for, and then the zero fill succeeds.
            const bool grown = do_zero_fill().result() == 1;
            // Also disarms a countdown that was not reached, which would otherwise strike in the
            // zero fill that follows.
            set_alloc_failure_countdown(0);
            expect_moved(before, rows(), grown ? 64 : 32, 0);
            ASSERT_EQ(do_zero_fill().result(), 1);
            expect_moved(before, rows(), grown ? 128 : 64, 0);
        }
}

TEST_F(ZeroFill, CurrentVectorFollowsThePositionOrTheFirstRow) {
    make(LEVEL_3D, 100, 4, 3);
    slice_index = 2;
    plane_index = 1;
    ASSERT_EQ(do_zero_fill().result(), 1);
    // The table is indexed by plane first, then slice. Zero fill stays on the current position,
    // whereas the shrink after it goes to the first row.
    EXPECT_EQ(show.cvNMRdata, cvmx3D[1][2]);
    ASSERT_EQ(do_shrink(0), 1);
    EXPECT_EQ(show.cvNMRdata, cvmx3D[0][0]);
    make(LEVEL_PAIRWISE, 64, 4);
    // Set after make, which puts the position back to 0. At the pairwise level the current vector
    // is the A half of the pair.
    slice_index = 3;
    ASSERT_EQ(expand_data(8, "expand").result(), 1);
    EXPECT_EQ(show.cvNMRdata, cvmxPairs[3]->A);
}

// Shrink cuts points off the end of each row and leaves the start where it was.
class Shrink : public FtDataSetTest {};

TEST_F(Shrink, KeepsTheFirstPointsAtEveryLevel) {
    struct shrink_case {
        int shrink;
        long n;
        long kept;  // == n: unchanged
    };
    // A setting of zero or less halves the row; a positive one is the number of points dropped, so
    // 24 of 1024 leaves 1000. When nothing would be left, as with 1024 of 1024 or half of one
    // point, the row stays whole.
    const shrink_case cases[] = {
        {0, 1024, 512},     {-5, 1024, 512},    {24, 1024, 1000}, {1023, 1024, 1},
        {1024, 1024, 1024}, {5000, 1024, 1024}, {0, 1, 1},
    };
    for (const auto& c : cases) {
        for (int level : ALL_LEVELS) {
            SCOPED_TRACE("shrink " + std::to_string(c.shrink) + " of " + std::to_string(c.n) + " level " +
                         std::to_string(level));
            make(level, c.n, 2, 2, 2);
            // A value other than the 1000 from make; it must survive, as a shrink does not touch
            // the sweep width.
            headerA.sweep_width[0] = 1234.0f;
            set_shrink_points(c.shrink);
            const auto before = rows();
            services().reset();
            data_modified = 0;
            // A shrink that keeps every point (or none) is not done: SH fails, the data as they were.
            const int shrunk = c.kept != c.n ? 1 : 0;
            EXPECT_EQ(command(sh_command), shrunk);
            EXPECT_EQ(headerA.points[0], c.kept);
            EXPECT_FLOAT_EQ(headerA.sweep_width[0], 1234.0f);
            expect_moved(before, rows(), c.kept, 0);
            EXPECT_EQ(data_modified, shrunk);
            EXPECT_TRUE(services().boxes.empty());
            EXPECT_EQ(services().wait_cursor_depth, 0);
        }
    }
}

TEST_F(Shrink, HalveFlagIgnoresTheSettingAndWorksheetViewRefuses) {
    make(LEVEL_COMPLEX, 100, 3);
    // With the flag at 0 this setting would leave 90 points; the flag halves to 50 instead.
    set_shrink_points(10);
    EXPECT_EQ(do_shrink(1), 1);
    EXPECT_EQ(headerA.points[0], 50);
    window_view_on = 1;
    services().reset();
    EXPECT_EQ(command(sh_command), 0);
    EXPECT_EQ(services().box_texts(), std::vector<std::string>{"SHrink is not allowed while in WV routine"});
    EXPECT_EQ(headerA.points[0], 50);
}

// The domain decides what is done: a spectrum loses the same number of points at each end, a decay
// is halved by averaging.
class Brickwall : public FtDataSetTest {};

TEST_F(Brickwall, SpectrumKeepsTheMiddleAndScalesTheSweepWidth) {
    struct cut_case {
        const char* words;
        int shrink;
        long kept_from;  // first point kept
        long m;          // points kept; 0: refused
    };
    // A positive word is the count cut at each end; otherwise a positive shrink setting is used,
    // and failing that a quarter of the points. So 100 leaves 1024 - 200 = 824, and 511 leaves 2.
    // From 512 on nothing would remain, and twice 2147483647 does not fit in a 32-bit int, so
    // those are refused.
    const cut_case cases[] = {
        {"", 0, 256, 512},  {"100", 0, 100, 824}, {"", 24, 24, 976},
        {"0", 0, 256, 512}, {"-3", 10, 10, 1004}, {"511", 0, 511, 2},
        {"512", 0, 0, 0},   {"600", 0, 0, 0},     {"2147483647", 0, 0, 0},
    };
    for (const auto& c : cases) {
        for (int level : {LEVEL_NONE, LEVEL_COMPLEX, LEVEL_PAIRWISE, LEVEL_3D}) {
            SCOPED_TRACE(std::string("/2 '") + c.words + "' shrink " + std::to_string(c.shrink) + " level " +
                         std::to_string(level));
            make(level, 1024, 2, 2);
            headerA.domain[0] = 1;
            headerA.offset[0] = 42.0f;
            set_shrink_points(c.shrink);
            const auto before = rows();
            services().reset();
            const int result = command(brickwall_command, c.words);
            // Equal cuts at both ends leave the centre of the spectrum where it was, so the offset
            // holds whether the cut is done or refused.
            EXPECT_EQ(headerA.offset[0], 42.0f);
            EXPECT_EQ(services().wait_cursor_depth, 0);
            if (c.m == 0) {
                EXPECT_EQ(result, 0);
                EXPECT_EQ(headerA.points[0], 1024);
                EXPECT_EQ(headerA.sweep_width[0], 1000.0f);
                EXPECT_EQ(rows(), before);
                EXPECT_EQ(services().redraws, 0);
                continue;
            }
            EXPECT_EQ(result, 1);
            EXPECT_EQ(headerA.points[0], c.m);
            EXPECT_FLOAT_EQ(headerA.sweep_width[0], 1000.0f * float(c.m) / 1024.0f);
            expect_moved(before, rows(), c.m, -c.kept_from);
            EXPECT_EQ(services().redraws, 1);
        }
    }
}

// A spectrum of fewer than four points has no quarter to cut: the bare word fails with its reason
// and the set as it was (it ended done with nothing cut, so a LOOP of halvings never stopped).
TEST_F(Brickwall, ASpectrumWithNoQuarterToCutIsRefused) {
    for (long n : {1L, 2L, 3L}) {
        SCOPED_TRACE(std::to_string(n) + " points");
        make(LEVEL_NONE, n, 1, 1);
        headerA.domain[0] = 1;
        // With no count from the setting or the argument, the cut is n / 4 in whole numbers, which
        // is 0 for 3 points.
        set_shrink_points(0);
        const auto before = rows();
        const outcome cut = freq_domain_reduction(0, "brickwall");
        EXPECT_FALSE(cut.ok());
        EXPECT_EQ(cut.reason(), "brickwall: a data set of " + std::to_string(n) +
                                    " points has no quarter to cut at each end.");
        EXPECT_EQ(headerA.points[0], n);
        EXPECT_EQ(rows(), before);
    }
}

TEST_F(Brickwall, DecayBecomesMeansOfNeighbourPairs) {
    // The odd length checks the leftover: 7 points give 3 means from points 0 to 5, and point 6 is
    // dropped. The sweep width is still exactly halved.
    for (long n : {1024L, 7L}) {
        for (int level : {LEVEL_NONE, LEVEL_COMPLEX, LEVEL_3D}) {
            SCOPED_TRACE(std::to_string(n) + " points, level " + std::to_string(level));
            make(level, n, 3, 2);
            const auto before = rows();
            data_modified = 0;
            // The word has no effect on a decay: 1024 points give 512, not 824.
            EXPECT_EQ(command(brickwall_command, "100"), 1);
            const long m = n / 2;
            EXPECT_EQ(headerA.points[0], m);
            EXPECT_FLOAT_EQ(headerA.sweep_width[0], 500.0f);
            const auto after = rows();
            ASSERT_EQ(after.size(), before.size());
            for (size_t r = 0; r < after.size(); ++r)
                for (long i = 0; i < m; ++i)
                    EXPECT_EQ(after[r][size_t(i)],
                              (before[r][size_t(2 * i)] + before[r][size_t(2 * i + 1)]) / 2.0f);
            EXPECT_EQ(data_modified, 0);
        }
    }
}

// A level the reduction does not serve fails with the box that names it, the data as they were (the
// time-domain reduction showed its box and ended done).
TEST_F(Brickwall, UnservedLevelsSayWhich) {
    struct level_case {
        int level;
        int domain;
        int result;
        const char* text;
    };
    // The domain picks which reduction refuses. Level 2 appears only as a decay because the cut of
    // a spectrum serves it.
    const level_case cases[] = {
        {LEVEL_PAIRWISE, 0, 0, "Time domain data reduction not supported in Arrayed mode level 2"},
        {LEVEL_4D, 0, 0, "Time domain data reduction not supported in Arrayed mode level 4"},
        {LEVEL_4D, 1, 0, "Frequency domain data reduction not supported in Arrayed mode level 4"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        make(c.level, 64, 2, 2, 2);
        headerA.domain[0] = int16_t(c.domain);
        const auto before = rows();
        services().reset();
        EXPECT_EQ(command(brickwall_command), c.result);
        EXPECT_EQ(services().box_texts(), std::vector<std::string>{c.text});
        EXPECT_EQ(rows(), before);
    }
}

TEST_F(Brickwall, ShortHeapKeepsTheDataSet) {
    for (int level : {LEVEL_COMPLEX, LEVEL_3D}) {
        SCOPED_TRACE(level);
        make(level, 256, 4, 2);
        headerA.domain[0] = 1;
        const auto before = rows();
        // The first allocation succeeds and the second fails, so the reduction is stopped after it
        // has begun to take memory.
        set_alloc_failure_countdown(2);
        EXPECT_EQ(freq_domain_reduction(0, "TJ").result(), 0);
        set_alloc_failure_countdown(0);
        EXPECT_EQ(headerA.points[0], 256);
        EXPECT_EQ(rows(), before);
    }
}

class Expand : public FtDataSetTest {};

TEST_F(Expand, ZerosAtBothEndsAndSweepWidthInProportion) {
    struct expand_case {
        const char* words;
        long n;
        long m;       // 0: refused
        long before;  // zeros in front
    };
    // A positive word is the number of zeros at each end, so 8 turns 1000 into 1016. Otherwise the
    // row goes up to the next power of two with the zeros shared out, an odd one going behind:
    // 1001 to 1024 adds 23, 11 in front and 12 after. Twice 1073741824 is 2^31, one more than a
    // 32-bit int holds, so the set is left as it was.
    const expand_case cases[] = {
        {"", 1000, 1024, 12}, {"8", 1000, 1016, 8}, {"", 1001, 1024, 11},       {"", 512, 1024, 256},
        {"0", 6, 8, 1},       {"-4", 8, 16, 4},     {"1073741824", 1000, 0, 0}, {"2000000000", 1000, 0, 0},
    };
    for (const auto& c : cases) {
        for (int level : {LEVEL_NONE, LEVEL_COMPLEX, LEVEL_PAIRWISE, LEVEL_3D}) {
            SCOPED_TRACE(std::string("*2 '") + c.words + "' on " + std::to_string(c.n) + " level " +
                         std::to_string(level));
            make(level, c.n, 2, 2);
            const auto before = rows();
            services().reset();
            const int result = command(expand_command, c.words);
            if (c.m == 0) {
                EXPECT_EQ(result, 0);
                EXPECT_EQ(headerA.points[0], c.n);
                EXPECT_EQ(rows(), before);
                continue;
            }
            EXPECT_EQ(result, 1);
            EXPECT_EQ(headerA.points[0], c.m);
            // The spacing between points is kept, so 1016 points from 1000 give a width of 1016.
            EXPECT_FLOAT_EQ(headerA.sweep_width[0], 1000.0f * float(c.m) / float(c.n));
            expect_moved(before, rows(), c.m, c.before);
        }
    }
}

TEST_F(Expand, LevelFourIsRefused) {
    make(LEVEL_4D, 16, 2, 2, 2);
    const auto before = rows();
    EXPECT_EQ(command(expand_command, "4"), 0);
    EXPECT_EQ(
        services().box_texts(),
        std::vector<std::string>{"Frequency domain data reduction not supported in Arrayed mode level 4"});
    EXPECT_EQ(rows(), before);
}

TEST(CopyPoints, RefusesAShorterSource) {
    const fcomplex source[4] = {{1, 1}, {2, 2}, {3, 3}, {4, 4}};
    fcomplex target[4] = {};
    // The source holds fewer points than asked for, so the copy answers 0 and writes nothing, not
    // even the three it has.
    EXPECT_EQ(copy_points(source, 3, target, 4), 0);
    EXPECT_EQ(target[0], fcomplex(0, 0));
    // A longer source is fine: only the three points asked for are copied, and target[3] keeps its
    // zero.
    EXPECT_EQ(copy_points(source, 4, target, 3), 1);
    EXPECT_EQ(target[2], fcomplex(3, 3));
    EXPECT_EQ(target[3], fcomplex(0, 0));
}
