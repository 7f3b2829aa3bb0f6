// Edits of the current slice: the test lines, DIVIDE and MULTIPLY, the signed square root and the
// zeroing commands, with their questions.
#include <cmath>
#include <functional>

#include "test_inline_fixture.h"

namespace {

using kavo_test::InlineTest;

// Types slice-editing commands through interpret and compares the points in memory with the
// expected ones, along with data_modified, the boxes shown and any redraw left pending. SetUp
// loads a small slice and calls settle() so that messages from loading are not mistaken for a
// command's redraw. Tests that need other data replace it with make_fid or make_arrayed. Setting
// link_running makes the commands skip their questions.
class InlineEditTest : public InlineTest {
   protected:
    void SetUp() override {
        InlineTest::SetUp();
        make_fid(8);  // point i is (8 - i, 0.5)
        data_modified = 0;
        ASSERT_TRUE(settle());
    }
};

TEST_F(InlineEditTest, DivideAndMultiplyScaleTheSliceOrChangeNothing) {
    struct {
        const char* line;
        int result;
        // DIVIDE by d is listed as 1/d, so "divide -4" expects -0.25. A refused command has result
        // 0 and factor 1, which lets one loop check both outcomes.
        float factor;  // on every part; 1 when the data must stay as they were
    } cases[] = {
        {">DIVIDE", 0, 1},       {">DIVIDE 2", 1, 0.5f},   {">divide -4", 1, -0.25f},
        {">DIVIDE 0", 0, 1},                               // would fill the slice with infinities
        {">DIVIDE zero", 0, 1},                            // reads as 0
        {">DIVIDE nan", 0, 1},   {">DIVIDE 1e-38", 0, 1},  // 8e38 is beyond the float range
        {">MULTIPLY", 0, 1},     {">MULTIPLY 3", 1, 3},    {">MULTIPLY 0", 1, 0},
        {">MULTIPLY inf", 0, 1}, {">MULTIPLY 1e38", 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        // Fresh points for each case, as MULTIPLY 0 would leave only zeros for the next one. With
        // MULTIPLY 1e38 the first point would reach 8e38, while point 5 would still fit at 3e38;
        // the refusal must leave both untouched.
        make_fid(8);
        const std::vector<fcomplex> before = points();
        EXPECT_EQ(interpret(c.line), c.result);
        const std::vector<fcomplex> after = points();
        for (size_t i = 0; i < before.size(); ++i) {
            EXPECT_FLOAT_EQ(after[i].real(), before[i].real() * c.factor) << i;
            EXPECT_FLOAT_EQ(after[i].imag(), before[i].imag() * c.factor) << i;
        }
        // Even a successful scaling leaves the data unmarked.
        EXPECT_EQ(data_modified, 0);
        EXPECT_FALSE(has_pending(hWndMain));  // no redraw
    }
}

TEST_F(InlineEditTest, QuestionsDecideAndALinkSkipsThem) {
    using Points = std::vector<fcomplex>;
    // Mixed signs tell the edits apart: RO turns -9 into -3 and 0.25 into 0.5, while ZN treats the
    // two parts separately and makes (2, -9) into (2, 0).
    const Points fid = {{2, -9}, {-4, 0.25f}};
    struct {
        const char* line;
        const char* question;
        Points changed;
        // Expected data_modified after the edit is done; 2L, RO and ZN change points yet leave it
        // 0.
        int modified;
    } cases[] = {
        {">2L", "value 4096.0?", {{4096, 4096}, {4096, 4096}}, 0},
        {">RO", "Square Root of absolute value", {{std::sqrt(2.0f), -3}, {-2, 0.5f}}, 0},
        {">ZI", "Zero imaginary points", {{2, 0}, {-4, 0}}, 1},
        {">ZR", "Zero real points", {{0, -9}, {0, 0.25f}}, 1},
        {">ZN", "Zero all negative values", {{2, 0}, {0, 0.25f}}, 0},
        {">21", "value 1.0?", {{1, 1}, {1, 1}}, 1},
    };
    auto load = [&] {
        make_fid(2);
        std::copy(fid.begin(), fid.end(), show.cvNMRdata);
        data_modified = 0;
    };
    for (const auto& c : cases) {
        for (const char* way : {"no", "yes", "link"}) {
            SCOPED_TRACE(std::string(c.line) + " " + way);
            load();
            clear_box_log();
            link_running = std::string(way) == "link";
            // An answer is prepared only when a box is expected; in a link the box log must stay
            // empty.
            if (!link_running)
                headless::answer_box_containing(c.question, std::string(way) == "no" ? ID_NO : ID_YES);
            const bool done = std::string(way) != "no";
            EXPECT_EQ(interpret(c.line), done ? 1 : 0);
            // No redraw while a link runs.
            EXPECT_EQ(has_pending(hWndMain), done && !link_running);
            // Cleared only after the redraw check above, which still reads it.
            link_running = 0;
            EXPECT_EQ(boxes().size(), std::string(way) == "link" ? 0u : 1u);
            EXPECT_EQ(points(), done ? c.changed : fid);
            EXPECT_EQ(data_modified, done ? c.modified : 0);
            // Uses up the redraw a "yes" run posted; otherwise the "link" run after it would seem
            // to have asked for one.
            ASSERT_TRUE(settle());
        }
    }
}

TEST_F(InlineEditTest, TestLinesAtArrayedLevels) {
    // Stays set for the whole test, so 21 runs without its question at each level.
    link_running = 1;
    make_arrayed(LEVEL_COMPLEX, 3, 4);
    EXPECT_EQ(interpret(">21"), 1);
    for (int s = 0; s < 3; ++s)
        for (int k = 0; k < 4; ++k) EXPECT_EQ(cvmxSlices[s][k], fcomplex(1, 2)) << s << " " << k;

    make_arrayed(LEVEL_PAIRWISE, 2, 4);
    EXPECT_EQ(interpret(">21"), 1);
    for (int s = 0; s < 2; ++s)
        for (int k = 0; k < 4; ++k) {
            // Odd points are negated: point 1 is (-1, -2) in A and (-3, -4) in B.
            const float sign = k % 2 ? -1.0f : 1.0f;
            EXPECT_EQ(cvmxPairs[s]->A[k], fcomplex(sign * 1, sign * 2)) << s << " " << k;
            EXPECT_EQ(cvmxPairs[s]->B[k], fcomplex(sign * 3, sign * 4)) << s << " " << k;
        }

    make_arrayed(LEVEL_3D, 2, 4, 2);
    data_modified = 0;
    clear_box_log();
    EXPECT_EQ(interpret(">21"), 0);
    EXPECT_EQ(boxes(), Strings{"21 command not supported in Arrayed mode level 3"});
    // Row 1 of plane 1 is filled as slice 1 * 2 + 1 = 3, so its point 3 is still 303 after the
    // refusal.
    EXPECT_EQ(cvmx3D[1][1][3], fcomplex(303, -303));
    EXPECT_EQ(data_modified, 0);
}

// Without data every edit has nothing to change.
TEST_F(InlineEditTest, NoDataIsNoCrash) {
    // Drops the slice SetUp made.
    free_arrayed_data();
    link_running = 1;
    for (const char* line : {">DIVIDE 2", ">MULTIPLY 2", ">2L", ">RO", ">ZI", ">ZR", ">ZN", ">21"}) {
        SCOPED_TRACE(line);
        // Having nothing to change counts as done, so the result is 1 and not a refusal.
        EXPECT_EQ(interpret(line), 1);
    }
}

}  // namespace
