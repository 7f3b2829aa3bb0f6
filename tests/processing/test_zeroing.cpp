// Zeroing: ZE on the current vector (asking first outside macros), ZE on a block of points and
// slices with its argument checks, and ZeroDiagonal's band on every level it serves.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "processing/zeroing.h"
#include "test_edit_fixture.h"

using kavo_test::data_rows;
using kavo_test::EditTest;
using kavo_test::row_values;
using kavo_test::services;

namespace {

// The rows with points first..last of rows first_row..last_row zeroed (every row of a pair
// counts: rows 2j and 2j + 1 at level 2).
data_rows zeroed(data_rows rows, long first, long last, long first_row, long last_row) {
    // Both bounds are inclusive and rows is a copy, so the caller's rows stay as they were. A
    // block with first 1 and last 0 runs no inner step and gives the rows back unchanged, which is
    // how the case tables say that nothing is zeroed.
    for (long r = first_row; r <= last_row; ++r)
        for (long i = first; i <= last; ++i) rows[size_t(r)][size_t(i)] = fcomplex(0, 0);
    return rows;
}

class Zeroing : public EditTest {
   protected:
    // Hides the base's two-argument form, hence the qualified call. The result is 0 for a refusal,
    // 1 for a block accepted and 2 for the usage text.
    int typed(const char* line) { return EditTest::typed(zero_points, line); }
};

}  // namespace

// Arguments count from 1 and the expected block from 0: "ZE 2 3 2 2" clears points 1 to 2 of row
// 1. "ZE 9 1 1 5" breaks a point bound and a slice bound, and the reply names the point, so points
// are checked first. "ZE 4 2 1 4" is within range but runs backwards: it succeeds and clears
// nothing.
TEST_F(Zeroing, BlockFormChecksEachBoundInOrderAndZeroesOnlyTheBlock) {
    struct Case {
        const char* line;
        int result;
        long first, last, first_row, last_row;  // the block zeroed (first > last: none)
        const char* reply;
    } cases[] = {
        {"ZE 1 Last First Last", 1, 0, 5, 0, 3, ""},
        {"ZE first LAST FIRST last", 1, 0, 5, 0, 3, ""},
        {"ZE 2 3 2 2", 1, 1, 2, 1, 1, ""},
        {"ZE 2,3 3 4", 1, 1, 2, 2, 3, ""},
        {"ZE 4 2 1 4", 1, 1, 0, 0, 0, ""},
        {"ZE 0 1 1 1", 0, 1, 0, 0, 0, "   FirstPoint argument of 0 is illegal for 1D data size of 6"},
        {"ZE 1 7 1 1", 0, 1, 0, 0, 0, "   LastPoint argument of 7 is illegal for 1D data size of 6"},
        {"ZE 1 6 x 1", 0, 1, 0, 0, 0, "   ZE: \"x\" is not a whole number"},
        {"ZE 9 1 1 5", 0, 1, 0, 0, 0, "   FirstPoint argument of 9 is illegal for 1D data size of 6"},
        {"ZE 1 1 1 5", 0, 1, 0, 0, 0, "   LastSlice argument of 5 is illegal for 2D data size of 4"},
        {"ZE 1", 0, 1, 0, 0, 0, "  - Missing LastPoint argument for ZERO operation"},
        {"ZE 1 2 3", 0, 1, 0, 0, 0, "  - Missing LastSlice argument for ZERO operation"},
        {"ZE ?", 2, 1, 0, 0, 0, "  Usage: ZE <FirstPoint> <LastPoint> <FirstSlice> <LastSlice>"},
        {"zero /?", 2, 1, 0, 0, 0, "  Usage: ZE <FirstPoint> <LastPoint> <FirstSlice> <LastSlice>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        // A fresh set for each case keeps a block cleared by one line from showing up in the
        // comparison for the next.
        make(LEVEL_COMPLEX, 6, 4);
        EXPECT_EQ(typed(c.line), c.result);
        EXPECT_EQ(rows(), zeroed(original(), c.first, c.last, c.first_row, c.last_row));
        EXPECT_EQ(reply(), c.reply);
        EXPECT_EQ(data_modified, 0) << "the block form leaves the mark alone";
        EXPECT_EQ(services().redraws, 0);
        EXPECT_TRUE(services().boxes.empty());
    }
}

TEST_F(Zeroing, BlockFormServesPairsAndRefusesOtherLevels) {
    make(LEVEL_PAIRWISE, 4, 3);
    EXPECT_EQ(typed("ZE 2 3 2 3"), 1);
    // At level 2 a slice is a pair of rows. Slices 2 to 3 are j = 1 to 2, so rows 2j to 2j + 1 run
    // from 2 to 5.
    EXPECT_EQ(rows(), zeroed(original(), 1, 2, 2, 5));

    for (int level : {LEVEL_NONE, LEVEL_3D, LEVEL_4D}) {
        SCOPED_TRACE(level);
        make(level, 4, 2, 2, 2);
        EXPECT_EQ(typed("ZE 1 4 1 2"), 0) << "a refusal is not a success";
        EXPECT_EQ(rows(), original());
        EXPECT_EQ(services().box_texts(),
                  std::vector<std::string>{"ZERO with arguments not supported in Arrayed mode level " +
                                           std::to_string(level)});
    }
}

TEST_F(Zeroing, WholeVectorAsksOutsideMacrosAndZeroesOnlyTheCurrentSlice) {
    struct Case {
        const char* name;
        bool macro;
        int answer;  // 0: none scripted
        int result;
        size_t boxes;
    } cases[] = {
        {"answered Yes", false, ID_YES, 1, 1},
        {"answered No", false, ID_NO, 0, 1},
        {"in a macro", true, 0, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        make(LEVEL_COMPLEX, 5, 3);
        slice_index = 1;
        // Makes the second slice the current vector, so a command that cleared the first slice or
        // the whole set would fail the row comparison below.
        point_to_current();
        macro_running = c.macro ? 1 : 0;
        services().reset();
        services().fail_on_unscripted = c.macro;
        if (c.answer) services().answers.push_back(c.answer);
        EXPECT_EQ(run(zero_points, "ZE"), c.result);
        // Has to stop the test on a mismatch, because boxes[0] is read next.
        ASSERT_EQ(services().boxes.size(), c.boxes);
        if (c.boxes) {
            EXPECT_EQ(services().boxes[0].caption, "Zero File");
            EXPECT_EQ(services().boxes[0].text, "Zero all points in the current data set?");
        }
        EXPECT_EQ(rows(), c.result ? zeroed(original(), 0, 4, 1, 1) : original());
        // The result doubles as the expected mark and redraw count: 1 after zeroing, 0 after No.
        // The block form differs, as it sets neither.
        EXPECT_EQ(data_modified, c.result);
        EXPECT_EQ(services().redraws, c.result);
        // The last case runs as a macro, so without this the flag would still be 1 when the test
        // ends.
        macro_running = 0;
    }
}

// ---- ZeroDiagonal ---------------------------------------------------------------------------------

TEST_F(Zeroing, DiagonalBandOfSquareDataHoldsEachEndWithinTheSlice) {
    struct Case {
        int plus, minus;
    } cases[] = {{2, 2}, {2, 0}, {0, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.plus << " " << c.minus);
        make(LEVEL_COMPLEX, 256, 256);
        EXPECT_EQ(zero_diagonal(c.plus, c.minus).result(), 1);
        data_rows want = original();
        // Slice i loses points i - minus to i + plus. With 2 and 2, slice 0 loses 0 to 2 and slice
        // 255 loses 253 to 255; the clamps also keep zeroed() from indexing outside a row.
        for (long i = 0; i < 256; ++i)
            want = zeroed(std::move(want), std::max(0L, i - c.minus), std::min(255L, i + c.plus), i, i);
        EXPECT_EQ(rows(), want);
        EXPECT_EQ(data_modified, 1);
    }
}

TEST_F(Zeroing, DiagonalFollowsTheSliceToPointRatioOnEveryLevelItServes) {
    // 8 points, 4 slices: slice i meets the diagonal at point 2i.
    make(LEVEL_COMPLEX, 8, 4);
    EXPECT_TRUE(zero_diagonal(1, 1).ok());
    data_rows want = original();
    // Only the lower end needs a clamp: the last slice, i = 3, ends at 2 x 3 + 1 = 7, the last of
    // the 8 points.
    for (long i = 0; i < 4; ++i) want = zeroed(std::move(want), std::max(0L, 2 * i - 1), 2 * i + 1, i, i);
    EXPECT_EQ(rows(), want);

    // Level 3: the same band in every plane.
    make(LEVEL_3D, 8, 4, 2);
    EXPECT_TRUE(zero_diagonal(1, 1).ok());
    want = original();
    // Rows of plane p start at 4p, so the band begins again at point 0 in row 4.
    for (long p = 0; p < 2; ++p)
        for (long i = 0; i < 4; ++i)
            want = zeroed(std::move(want), std::max(0L, 2 * i - 1), 2 * i + 1, 4 * p + i, 4 * p + i);
    EXPECT_EQ(rows(), want);

    // Level 0: the current vector as the slice it is in the file.
    make(LEVEL_NONE, 8);
    // One vector is in memory, but the header gives the file 4 slices. Slice index 3 then meets
    // the diagonal at point 2 x 3 = 6, and a band of 0 and 0 clears that point alone.
    headerA.points[1] = 4;
    slice_index = 3;
    EXPECT_TRUE(zero_diagonal(0, 0).ok());
    EXPECT_EQ(rows(), zeroed(original(), 6, 6, 0, 0));
}

TEST_F(Zeroing, DiagonalRefusesPairsAndFourDimensions) {
    for (int level : {LEVEL_PAIRWISE, LEVEL_4D}) {
        SCOPED_TRACE(level);
        make(level, 4, 4, 1, 1);
        // The box list is compared whole below, so it has to start empty for each level.
        services().reset();
        EXPECT_EQ(zero_diagonal(1, 1).result(), 0);
        EXPECT_EQ(rows(), original());
        EXPECT_EQ(services().box_texts(),
                  std::vector<std::string>{"Zero Diagonal is not supported with Arrayed mode level " +
                                           std::to_string(level)});
        EXPECT_EQ(data_modified, 0);
    }
    // With the data released the call still has to return, and it reports 0 as a refusal does.
    release();
    EXPECT_EQ(zero_diagonal(1, 1).result(), 0) << "no data";
}
