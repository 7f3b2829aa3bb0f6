/*
 * Runs the phase commands and the functions beneath them on small data sets and compares the
 * points with a double-precision reference. A test typically builds its data with make, which
 * keeps a copy as original, sends a command line through run, reads the points back with snapshot
 * and checks them against turned. The header totals are checked beside the points, since some
 * commands change the data without counting the phase. Slice index, macro flag, default phases and
 * held keys are shared state, so they must be set after or around make and before the command they
 * affect.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <string>
#include <vector>

#include "data/shell_hooks.h"
#include "processing/phase.h"
#include "test_phase_fixture.h"

using namespace kavo_test;

namespace {

// Single-precision results of a phase correction against a double-precision reference.
constexpr double PHASE_TOLERANCE = 2e-6;
// The preview truncates each angle to whole millidegrees: up to 1.7e-5 rad on points of size 2.5.
constexpr double TABLE_TOLERANCE = 1e-4;

class PhaseTest : public PhaseFixture {
   protected:
    // Totals are kept per dimension; these tests look at the first one.
    phase_triple totals() const { return {headerA.phase_A[0], headerA.phase_B[0], headerA.phase_C[0]}; }
};

// A tolerance of 0 demands exact equality, which the tests use where totals must be truly zero and
// not just small.
void expect_phase(const phase_triple& got, double a, double b, double c, double tolerance = 1e-4) {
    EXPECT_NEAR(got.A, a, tolerance);
    EXPECT_NEAR(got.B, b, tolerance);
    EXPECT_NEAR(got.C, c, tolerance);
}

}  // namespace

TEST_F(PhaseTest, PhaseCorrectTurnsEveryPointByTheOneFormula) {
    struct Case {
        const char* line;
        double a, b, c;
    } cases[] = {
        {"PC 90", 90, 0, 0},
        {"PC 0 360", 0, 360, 0},
        {"PC 30 20", 30, 20, 0},
        {"PC -45 100 60", -45, 100, 60},
        {"PhaseCorrect 720", 720, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        make(LEVEL_NONE, 256);
        EXPECT_EQ(run(pc_command, c.line), 1);
        EXPECT_LT(max_difference(snapshot()[0], turned(original()[0], {c.a, c.b, c.c}, 0)), PHASE_TOLERANCE);
        // The totals keep the angle as typed. A phase of 720 degrees brings the points back to
        // where they were, yet the header must read 720 and not 0.
        expect_phase(totals(), c.a, c.b, c.c);
        expect_phase(get_last_total_phase(), c.a, c.b, c.c);
        EXPECT_EQ(data_modified, 1);
        EXPECT_EQ(services().redraws, 1);
        EXPECT_EQ(services().wait_cursor_depth, 0);
        EXPECT_EQ(logged(), "") << "typed values are in the logged line already";
    }
}

TEST_F(PhaseTest, NinetyDegreesTurnsOneIntoMinusJAndAFullFirstOrderTurnsTheMiddleOver) {
    make(LEVEL_NONE, 64, 1, 1, 1, [](long, auto&) { return fcomplex(1.0f, 0.0f); });
    run(pc_command, "PC 90");
    const auto now = snapshot();
    for (const auto& p : now[0]) {
        // The cosine of 90 degrees is not exactly 0 in floating point, so the real part needs a
        // tolerance, while the imaginary part rounds to exactly -1.
        ASSERT_NEAR(p.real(), 0.0f, 1e-6);
        ASSERT_EQ(p.imag(), -1.0f);
    }
    make(LEVEL_NONE, 64, 1, 1, 1, [](long, auto&) { return fcomplex(1.0f, 0.0f); });
    run(pc_command, "PC 0 360");
    EXPECT_EQ(show.cvNMRdata[0], fcomplex(1.0f, 0.0f));
    // First order grows linearly from point 0, so point 32 of 64 gets 360 * 32 / 64 = 180 degrees
    // and changes sign, while point 0 is not turned at all.
    EXPECT_NEAR(show.cvNMRdata[32].real(), -1.0f, 1e-6);
    EXPECT_NEAR(show.cvNMRdata[32].imag(), 0.0f, 1e-6);
}

TEST_F(PhaseTest, TotalPhaseRepliesAndZeroPhaseTakesItAllOff) {
    make(LEVEL_COMPLEX, 128, 4);
    run(pc_command, "PC 30 20");
    EXPECT_EQ(run(tp_command, "TP ?"), 2);
    EXPECT_EQ(services().command_line,
              " - Total Phase -- Zero Order =   30.00    First Order =   20.00    Second Order =    0.00");
    EXPECT_EQ(run(zp_command, "ZP"), 1);
    const auto now = snapshot();
    // The data went through two rotations, each with its own rounding, so they return only
    // approximately, whereas the totals are reset to exactly 0.
    for (size_t r = 0; r < now.size(); ++r) EXPECT_LT(max_difference(now[r], original()[r]), 1e-5) << r;
    expect_phase(totals(), 0, 0, 0, 0.0);
}

// TP without a word opens the shell's processing dialog at the total-phase fields; without the
// dialog it says so and fails. Other words fail; the data never change.
TEST_F(PhaseTest, TotalPhaseWithoutWordOpensTheDialogAndOtherWordsFail) {
    make(LEVEL_NONE, 16);
    EXPECT_EQ(run(tp_command, "TP"), 1) << "the recording shell shows the dialog";
    EXPECT_EQ(kavo_test::services().phase_dialogs, 1);
    // Installing empty hooks takes the dialog away, so the same command now has to fail. The
    // direct call does not pass through run, so the command tokens are set here by hand.
    install_shell_hooks(shell_hooks{});
    set_command_tokens(nullptr);
    EXPECT_EQ(tp_command(nullptr, "TP").reason(), "TP: the phase dialog could not be opened.");
    EXPECT_EQ(run(tp_command, "TP now"), 0);
    EXPECT_EQ(snapshot(), original());
}

TEST_F(PhaseTest, PhaseStoredLogsTheLastTotalsThenAppliesThemToTheNewData) {
    make(LEVEL_NONE, 128);
    run(pc_command, "PC 30 20");
    make(LEVEL_NONE, 128);  // a fresh data set: header totals 0
    // The earlier PC may have logged something, so the expected text is whatever stood there plus
    // the one new line.
    const std::string before = logged();
    EXPECT_EQ(run(ps_command, "PS"), 1);
    EXPECT_EQ(logged(), before + "PS 30.000000 20.000000 0.000000\r\n");
    // The header totals of the new data started at 0, so the 30 and 20 degrees can only come from
    // the last total, which outlives the data set it was made on.
    EXPECT_LT(max_difference(snapshot()[0], turned(original()[0], {30, 20, 0}, 0)), PHASE_TOLERANCE);
    expect_phase(totals(), 30, 20, 0);
}

TEST_F(PhaseTest, PhaseCorrectWithoutNumbersAppliesAndLogsTheDefaults) {
    make(LEVEL_NONE, 128);
    set_default_PA(12.5f);
    set_default_PB(-40.0f);
    set_default_PC(3.0f);
    run(pc_command, "PC");
    EXPECT_LT(max_difference(snapshot()[0], turned(original()[0], {12.5, -40, 3}, 0)), PHASE_TOLERANCE);
    // The typed line holds no numbers, so the values used are logged; replaying that line gives
    // the same phase even after the defaults have changed.
    EXPECT_EQ(logged(), "PC 12.500000 -40.000000 3.000000\r\n");
}

TEST_F(PhaseTest, EveryLevelUpToThreeIsPhasedWholeAndAddsToTheTotalsOnce) {
    for (int level = LEVEL_NONE; level <= LEVEL_3D; ++level) {
        SCOPED_TRACE(level);
        make(level, 64, 3, 2);
        // A slice other than the first is current, which shows that the vectors get the same phase
        // wherever the display stands.
        slice_index = 1;
        run(pc_command, "PC 10 5");
        const auto now = snapshot();
        for (size_t r = 0; r < now.size(); ++r)
            EXPECT_LT(max_difference(now[r], turned(original()[r], {10, 5, 0}, 0)), PHASE_TOLERANCE) << r;
        // Although several vectors are turned, the totals grow by one command's worth: 10 and 5,
        // not a multiple of them.
        expect_phase(totals(), 10, 5, 0);
    }
}

TEST_F(PhaseTest, LevelFourIsRefusedAndNothingChanges) {
    make(LEVEL_4D, 16, 2, 2, 2);
    EXPECT_EQ(run(pc_command, "PC 10"), 0);
    EXPECT_EQ(services().box_texts(),
              std::vector<std::string>{"Phase Correct is not supported with Arrayed mode level 4"});
    EXPECT_EQ(snapshot(), original());
    expect_phase(totals(), 0, 0, 0, 0.0);
    EXPECT_EQ(data_modified, 0);
    // The refusal must also leave the wait cursor balanced, or the shell would go on showing it.
    EXPECT_EQ(services().wait_cursor_depth, 0);
}

TEST_F(PhaseTest, ShiftHeldPhasesOnlyTheCurrentVector) {
    for (int level : {LEVEL_COMPLEX, LEVEL_4D}) {
        SCOPED_TRACE(level);
        make(level, 32, 4, 2, 2);
        slice_index = 2;
        // The current pointer has to follow the new slice index before the command runs, since the
        // check below finds the phased vector by that pointer.
        point_to_current();
        kavo_test::set_keys_down(true, false);
        run(pc_command, "PC 10");
        // The key state is shared, so it is released at once; left down, it would make later
        // commands phase a single vector.
        kavo_test::set_keys_down(false, false);
        std::vector<const fcomplex*> rows;
        for_each_row(LEVEL_4D, [&](fcomplex* row, const row_position&) { rows.push_back(row); });
        const auto now = snapshot();
        // Row addresses and snapshot rows are matched by position, so both have to be gathered in
        // the same order.
        for (size_t r = 0; r < now.size(); ++r) {
            if (rows[r] == show.cvNMRdata)
                EXPECT_LT(max_difference(now[r], turned(original()[r], {10, 0, 0}, 0)), PHASE_TOLERANCE);
            else
                EXPECT_EQ(now[r], original()[r]) << r;
        }
        EXPECT_FLOAT_EQ(headerA.phase_A[0], 10.0f);
        EXPECT_TRUE(services().boxes.empty()) << "Shift phases the current vector at any level";
    }
}

TEST_F(PhaseTest, AMacroPhasingSliceBySliceCountsOnlyTheFirstSlice) {
    // A macro may repeat PC 10 for each slice. Counting each time would give 40 degrees after four
    // slices, so under a macro only slice 0 adds to the total. Outside a macro the slice does not
    // matter.
    struct Case {
        int macro;
        int slice;
        double total;
    } cases[] = {{1, 0, 10}, {1, 3, 0}, {0, 3, 10}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.macro * 10 + c.slice);
        make(LEVEL_NONE, 32);
        macro_running = c.macro;
        slice_index = c.slice;
        run(pc_command, "PC 10");
        macro_running = 0;
        EXPECT_NE(snapshot(), original());
        EXPECT_FLOAT_EQ(headerA.phase_A[0], float(c.total));
    }
}

TEST_F(PhaseTest, CommandTableGivesTheSameBitsAsPhasingEachVector) {
    make(LEVEL_COMPLEX, 1000, 3);
    std::vector<fcomplex> single = original()[1];
    // The same vector is phased alone, about the same pivot 17, and compared without a tolerance,
    // so both routes must compute each point identically. Calling phase_correct directly leaves
    // the header totals at 0.
    apply_phase({33.3, -71.0, 12.0}, 17, single.data(), long(single.size()));
    EXPECT_TRUE(phase_correct({33.3, -71.0, 12.0}, 17, 0).ok());
    EXPECT_EQ(snapshot()[1], single);
    expect_phase(totals(), 0, 0, 0, 0.0);
}

TEST_F(PhaseTest, PhaseUndoneByItsNegativeAndDoublesAgreeWithFloats) {
    make(LEVEL_NONE, 512);
    std::vector<fcomplex> v = original()[0];
    std::vector<dcomplex> d(v.begin(), v.end());
    apply_phase({50, 200, -30}, 100, v.data(), long(v.size()));
    apply_phase_double({50, 200, -30}, 100, d.data(), long(d.size()));
    for (size_t i = 0; i < v.size(); ++i) ASSERT_LT(std::abs(dcomplex(v[i]) - d[i]), 1e-5) << i;
    // The negative triple undoes the phase only about the same pivot, 100; with another one a
    // first-order remainder would stay.
    apply_phase({-50, -200, 30}, 100, v.data(), long(v.size()));
    EXPECT_LT(max_difference(v, original()[0]), 1e-5);
}

TEST_F(PhaseTest, PhaseIncrementGrowsWithTheSliceIndex) {
    // Plain PI turns slice s by s times the increment, so slice 63 gets 630 degrees. With -COSY
    // the count starts at the middle of the 64 slices: slice 32 gets 0, slice 0 gets -320 and
    // slice 40 gets 80. Without a number -cosy fails and turns nothing.
    struct Case {
        const char* line;
        int result;
        std::vector<std::pair<int, double>> slice_phase;  // slice, zero-order phase in degrees
    } cases[] = {
        {"PI 10", 1, {{0, 0}, {3, 30}, {63, 630}}},
        {"PhaseIncrement -COSY 10", 1, {{32, 0}, {0, -320}, {40, 80}}},
        {"PI -cosy", 0, {{0, 0}, {3, 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        make(LEVEL_COMPLEX, 64, 64);
        EXPECT_EQ(run(pi_command, c.line), c.result);
        const auto now = snapshot();
        for (auto [slice, degrees] : c.slice_phase)
            EXPECT_LT(max_difference(now[slice], turned(original()[slice], {degrees, 0, 0}, 0)), 1e-5)
                << slice;
        expect_phase(totals(), 0, 0, 0, 0.0);
    }
}

TEST_F(PhaseTest, PhaseIncrementAtLevelZeroUsesTheCurrentSliceAndRefusesLevelFour) {
    make(LEVEL_NONE, 64);
    slice_index = 4;
    set_default_PA(2.5f);
    run(pi_command, "PI");
    // The default increment of 2.5 degrees times slice 4 gives the 10 degrees expected here.
    EXPECT_LT(max_difference(snapshot()[0], turned(original()[0], {10, 0, 0}, 0)), 1e-5);
    make(LEVEL_4D, 8, 2, 2, 2);
    run(pi_command, "PI 10");
    EXPECT_EQ(services().box_texts(),
              std::vector<std::string>{"Phase Increment is not supported with Arrayed mode level 4"});
    EXPECT_EQ(snapshot(), original());
}

TEST_F(PhaseTest, NegatingImaginaryPartsServesLevelsZeroOneAndThree) {
    for (int level = LEVEL_NONE; level <= LEVEL_4D; ++level) {
        SCOPED_TRACE(level);
        make(level, 16, 2, 2, 2);
        EXPECT_EQ(run(ii_command, "II"), 1);
        // Levels 2 and 4 are left as they are, yet the command still returns 1, so its result does
        // not tell whether points changed.
        const bool served = level == LEVEL_NONE || level == LEVEL_COMPLEX || level == LEVEL_3D;
        const auto now = snapshot();
        for (size_t r = 0; r < now.size(); ++r) {
            std::vector<fcomplex> want = original()[r];
            if (served)
                for (auto& p : want) p = std::conj(p);
            EXPECT_EQ(now[r], want) << r;
        }
        EXPECT_EQ(data_modified, 0);
    }
}

// A phase about a pivot and its rewrite about point 0 turn every point alike.
TEST_F(PhaseTest, PhaseAboutThePivotEqualsItsRewriteAboutPointZero) {
    make(LEVEL_NONE, 400);
    draw_width = 800;
    set_pivot_from_mouse(200);  // a quarter of the way
    ASSERT_EQ(get_pivot_point(), 100);
    const phase_triple about_pivot{25, 80, 10};
    std::vector<fcomplex> a = original()[0], b = original()[0];
    apply_phase(about_pivot, 100, a.data(), 400);
    apply_phase(phase_about_first_point(about_pivot), 0, b.data(), 400);
    EXPECT_LT(max_difference(a, b), 1e-5);
    // Only the zero order absorbs the pivot: 25 - 0.25 * 80 = 5. First and second order pass
    // through unchanged.
    expect_phase(phase_about_first_point(about_pivot), 25 - 0.25 * 80, 80, 10, 1e-9);
}

TEST_F(PhaseTest, RewriteInTheZoomLayoutUsesThePivotsFractionOfTheRegion) {
    make(LEVEL_NONE, 1000);
    show.display_layout = 3;
    show.zoom_x0 = 200;
    show.zoom_x1 = 600;
    set_pivot_from_mouse(400);  // the middle of the region: point 400
    ASSERT_EQ(get_pivot_point(), 400);
    // The fraction is 0.5 of the zoomed region, not 400 / 1000 of the whole vector, so the zero
    // order becomes -10 and not -6.
    expect_phase(phase_about_first_point({10, 40, 0}), 10 - 0.5 * 40, 40, 0, 1e-9);
    show.zoom_x1 = 200;  // an empty region gives no fraction rather than a division by zero
    const phase_triple p = phase_about_first_point({10, 40, 0});
    EXPECT_TRUE(std::isfinite(p.A) && std::isfinite(p.B));
}

TEST_F(PhaseTest, MouseScalingIsStoredPositiveAndNeverZero) {
    struct Case {
        // The sign is dropped, and 0 is raised to 1.
        int given, stored;
    } cases[] = {{500, 500}, {-300, 300}, {0, 1}};
    for (const auto& c : cases) {
        set_mouse_scaling_PH(c.given);
        EXPECT_EQ(get_mouse_scaling_PH(), c.stored);
    }
}

TEST_F(PhaseTest, IntegerTablePhaseFollowsTheFormulaAndCountsTheIncrement) {
    make(LEVEL_NONE, 1024);
    std::vector<fcomplex> v = original()[0];
    // The increment accumulates over calls and may already hold a value, so the test measures the
    // difference across this one call.
    const phase_triple before = get_PH_increment();
    // Angles are given in thousandths of a degree, so -120500 stands for -120.5 degrees.
    apply_phase_mdeg(45000, -120500, 30000, v.data(), long(v.size()));
    EXPECT_LT(max_difference(v, turned(original()[0], {45, -120.5, 30}, 0)), TABLE_TOLERANCE);
    const phase_triple after = get_PH_increment();
    expect_phase({after.A - before.A, after.B - before.B, after.C - before.C}, 45, -120.5, 30);
}
