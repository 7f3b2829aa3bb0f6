#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <string>
#include <vector>

#include "processing/phase.h"
#include "test_phase_fixture.h"

using namespace kavo_test;

namespace {

class PhaseMouseTest : public PhaseFixture {
   protected:
    // Enters PH on a fresh 1D data set of n points.
    void enter(long n) {
        make(LEVEL_NONE, n);
        headerA.frequency[0] = 400.0f;
        headerA.sweep_width[0] = 4000.0f;
        ASSERT_EQ(run(ph_command, "PH"), 1);
        ASSERT_TRUE(is_PH_active());
    }
    // Presses a button at (x, y), moves to (x + dx, y + dy) (with Ctrl: fine), paints once.
    void drag(int button, int x, int y, int dx, int dy, int fine = 0) {
        PH_button_down(button, x, y);
        PH_mouse_move(nullptr, x + dx, y + dy, fine);
        update_PH_preview();
    }
};

}  // namespace

TEST_F(PhaseMouseTest, EnteringMakesAPreviewOfAtMost4096EvenlyPickedPoints) {
    struct Case {
        long n;
        int preview;
        long step;  // preview point j is source point j * step
    } cases[] = {{16384, 4096, 4}, {1000, 1000, 1}, {4096, 4096, 1}, {8192, 4096, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.n);
        enter(c.n);
        ASSERT_EQ(get_phase_work_points(), c.preview);
        const fcomplex* work = get_phase_work();
        for (int j = 0; j < c.preview; ++j) ASSERT_EQ(work[j], original()[0][j * c.step]) << j;
        EXPECT_EQ(services().status[1], "PH Phasing");
        EXPECT_TRUE(exit_PH(nullptr).ok());
    }
}

TEST_F(PhaseMouseTest, ZoomLayoutPreviewsTheRegionKeptInsideTheVector) {
    struct Case {
        int x0, x1;
        long first;
        int points;
    } cases[] = {{100, 300, 100, 200}, {900, 5000, 900, 124}, {-50, 20, 0, 20}, {500, 400, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.x0) + ".." + std::to_string(c.x1));
        make(LEVEL_NONE, 1024);
        show.display_layout = 3;
        show.zoom_x0 = c.x0;
        show.zoom_x1 = c.x1;
        EXPECT_EQ(enter_PH(nullptr), c.points);
        EXPECT_EQ(is_PH_active(), c.points > 0);
        for (int j = 0; j < c.points; ++j) ASSERT_EQ(get_phase_work()[j], original()[0][c.first + j]);
        if (is_PH_active()) {
            EXPECT_TRUE(exit_PH(nullptr).ok());
        }
    }
}

TEST_F(PhaseMouseTest, DraggingTurnsTheSelectedTermByTheScaledMotion) {
    struct Case {
        const char* name;
        int button, control, direction, dx, dy;
        double a, b;
    } cases[] = {
        {"left 10 px right", 0, 0, 0, 10, 0, 5, 0},
        {"left with Ctrl", 0, 1, 0, 10, 0, 1, 0},
        {"right turns B", 1, 0, 0, -4, 0, 0, -2},
        {"vertical: down increases", 0, 0, 1, 30, 6, 3, 0},
        {"both directions add", 0, 0, 2, 4, -2, 1, 0},
        {"unknown direction is horizontal", 0, 0, 7, 2, 50, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        enter(16384);
        set_mouse_direction(c.direction);
        drag(c.button, 100, 50, c.dx, c.dy, c.control);
        const phase_triple found = get_PH_increment();
        EXPECT_NEAR(found.A, c.a, 1e-6);
        EXPECT_NEAR(found.B, c.b, 1e-6);
        EXPECT_EQ(found.C, 0.0);
        PH_button_up();
        EXPECT_TRUE(exit_PH(nullptr).ok());
    }
}

TEST_F(PhaseMouseTest, WithoutAButtonOrAfterQTheMouseTurnsNothing) {
    enter(2048);
    PH_mouse_move(nullptr, 300, 10, 0);
    update_PH_preview();
    PH_button_down(0, 0, 0);
    EXPECT_EQ(PH_key(nullptr, 'q'), KEY_TAKEN);
    PH_mouse_move(nullptr, 40, 0, 0);
    update_PH_preview();
    const phase_triple found = get_PH_increment();
    EXPECT_EQ(found.A, 0.0);
    EXPECT_EQ(found.B, 0.0);
    EXPECT_EQ(std::vector<fcomplex>(get_phase_work(), get_phase_work() + 2048), original()[0]);
}

TEST_F(PhaseMouseTest, DigitKeysChooseTheTermFromThePresentMousePosition) {
    enter(1024);
    set_mouse_position(200, 80);
    EXPECT_EQ(PH_key(nullptr, '2'), KEY_TAKEN);
    PH_mouse_move(nullptr, 206, 80, 0);
    update_PH_preview();
    EXPECT_NEAR(get_PH_increment().C, 3.0, 1e-6);
    EXPECT_EQ(PH_key(nullptr, '1'), KEY_TAKEN);
    PH_mouse_move(nullptr, 204, 80, 0);  // measured from the mouse position when the key came
    update_PH_preview();
    EXPECT_NEAR(get_PH_increment().B, 2.0, 1e-6);
}

TEST_F(PhaseMouseTest, PreviewAndIncrementStayEqualOverSeveralPaints) {
    enter(1000);
    drag(0, 0, 0, 7, 0);  // 3.5 degrees per paint
    update_PH_preview();  // a second paint applies the pending move again
    const phase_triple found = get_PH_increment();
    EXPECT_NEAR(found.A, 7.0, 1e-6);
    const std::vector<fcomplex> preview(get_phase_work(), get_phase_work() + 1000);
    EXPECT_LT(max_difference(preview, turned(original()[0], found, 0)), 1e-5);
}

TEST_F(PhaseMouseTest, ReturnAppliesTheFoundPhaseToTheWholeSetAndLogsTheTotalsAfterThePhLine) {
    make(LEVEL_COMPLEX, 2048, 3);
    headerA.phase_A[0] = 10.0f;
    ASSERT_EQ(run(ph_command, "PH"), 1);
    log_command_line();  // what the key handler logs for the accepted command
    set_command_line(">");
    drag(0, 100, 100, 10, 0);
    PH_button_up();
    EXPECT_EQ(PH_key(nullptr, '\r'), KEY_TAKEN);
    EXPECT_FALSE(is_PH_active());
    EXPECT_EQ(get_phase_work(), nullptr);
    const auto now = snapshot();
    for (size_t r = 0; r < now.size(); ++r)
        EXPECT_LT(max_difference(now[r], turned(original()[r], {5, 0, 0}, 0)), 1e-5) << r;
    EXPECT_FLOAT_EQ(headerA.phase_A[0], 15.0f);
    EXPECT_EQ(logged(), "PH 15.000000 0.000000 0.000000\r\n");
    EXPECT_EQ(services().status[1], "Base Level");
    EXPECT_EQ(data_modified, 1);
}

TEST_F(PhaseMouseTest, PMovesThePivotToTheMouseAndKeepsTheTerm) {
    enter(16384);
    drag(1, 0, 0, 20, 0);        // B by 10 degrees about the old pivot 0
    set_mouse_position(400, 0);  // the middle of an 800-pixel window
    EXPECT_EQ(PH_key(nullptr, 'P'), KEY_TAKEN);
    EXPECT_TRUE(is_PH_active());
    EXPECT_EQ(get_pivot_point(), 8192);
    EXPECT_NEAR(get_pivot_ppm(), 0.0f, 1e-3) << "the middle of a spectrum without offset";
    EXPECT_NEAR(headerA.phase_B[0], 10.0f, 1e-5) << "leaving applied what was found";
    PH_mouse_move(nullptr, 22, 0, 0);  // the right button's term still follows the mouse
    update_PH_preview();
    EXPECT_NEAR(get_PH_increment().B, 1.0, 1e-6);
}

// Inside PH every other key is taken as none of its own, so that it reaches no mode or command
// line underneath; outside PH the key goes on.
TEST_F(PhaseMouseTest, OtherKeysAreTakenAsNoneOfItsOwnInsidePhOnly) {
    enter(64);
    for (const int key : {int('x'), int(' '), 5, 26})
        EXPECT_EQ(PH_key(nullptr, key), key_outcome::not_its_key()) << key;
    EXPECT_TRUE(exit_PH(nullptr).ok());
    EXPECT_FALSE(PH_key(nullptr, 'x').taken()) << "outside PH the key is not taken";
}

TEST_F(PhaseMouseTest, LeavingAllSubroutinesAppliesThePhaseOnce) {
    enter(512);
    drag(0, 0, 0, 4, 0);
    exit_all_subroutines(nullptr);
    EXPECT_TRUE(exit_PH(nullptr).ok());  // a second way out finds PH already left
    EXPECT_LT(max_difference(snapshot()[0], turned(original()[0], {2, 0, 0}, 0)), 1e-5);
    EXPECT_FLOAT_EQ(headerA.phase_A[0], 2.0f);
}

// PH starts only where the phase it finds can be applied when it is left: without data it fails,
// at an arrayed level the phase correction does not serve it is refused (in a box); neither enters.
TEST_F(PhaseMouseTest, PhStartsOnlyWhereItsPhaseCanBeApplied) {
    release();
    headerA.points[0] = 64;
    EXPECT_EQ(run(ph_command, "PH"), 0);
    EXPECT_FALSE(is_PH_active());
    EXPECT_EQ(PH_can_start().reason(), "There is no data set to phase.");

    make(LEVEL_4D, 64, 2, 2, 2);
    EXPECT_EQ(run(ph_command, "PH"), 0);
    EXPECT_FALSE(is_PH_active());
    ASSERT_EQ(services().box_texts().size(), 1u);
    EXPECT_EQ(services().box_texts()[0], "PH: Phase Correct is not supported with Arrayed mode level 4");
}

// The data set changed under PH (another level): leaving cannot apply the phase found. PH is left
// all the same, the data and the header's totals stay as they are, and the reason is given.
TEST_F(PhaseMouseTest, LeavingWhenThePhaseCannotBeAppliedSaysWhyAndKeepsTheTotals) {
    enter(512);
    drag(0, 0, 0, 4, 0);
    set_arrayed_level(LEVEL_4D);
    const outcome left = exit_PH(nullptr);
    set_arrayed_level(LEVEL_NONE);
    EXPECT_FALSE(left.ok());
    EXPECT_EQ(left.reason(),
              "The phase found was not applied: Phase Correct is not supported with Arrayed mode level 4");
    EXPECT_FALSE(is_PH_active());
    EXPECT_EQ(snapshot()[0], original()[0]);
    EXPECT_FLOAT_EQ(headerA.phase_A[0], 0.0f);
}

TEST_F(PhaseMouseTest, TraceScalesRealPartsToTheRangeAndFlatDataDrawFlat) {
    make(LEVEL_NONE, 100, 1, 1, 1, [](long i, auto&) { return fcomplex(float(i % 10), 0.0f); });
    ASSERT_EQ(enter_PH(nullptr), 100);
    std::vector<int> x(200), y(200);
    PH_frame frame;
    frame.draw_width = 400;
    frame.draw_height = 300;
    frame.base = 280;
    frame.data_max = 10.0f;
    frame.data_min = 0.0f;
    frame.vscale = 2.0f;
    ASSERT_EQ(PH_trace_polyline(frame, x.data(), y.data(), 200), 100);
    for (int i = 0; i < 100; ++i) {
        ASSERT_EQ(x[i], 4 * i);
        ASSERT_EQ(y[i], 280 - 60 * (i % 10));
    }
    frame.data_max = frame.data_min = 3.0f;
    ASSERT_EQ(PH_trace_polyline(frame, x.data(), y.data(), 200), 100);
    for (int i = 0; i < 100; ++i) ASSERT_EQ(y[i], 280);
}

TEST_F(PhaseMouseTest, PivotLineSitsAtThePivotAndIsLeftOutWhereItHasNoPlace) {
    struct Case {
        long n;
        int layout, x0, x1, mouse;
        int drawn, x;
    } cases[] = {
        {101, 1, 0, 1, 200, 1, 200},  // pivot 25 of 100 intervals
        {1, 1, 0, 1, 400, 0, 0},      // one point: no width to place it in
        {1000, 3, 200, 600, 400, 1, 400},
        {1000, 3, 200, 200, 400, 0, 0},  // an empty zoom region
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.n * 10 + c.layout);
        make(LEVEL_NONE, c.n);
        show.display_layout = c.layout;
        show.zoom_x0 = c.x0;
        show.zoom_x1 = c.x1;
        set_pivot_from_mouse(c.mouse);
        int x = -1;
        EXPECT_EQ(PH_pivot_line_x(800, &x), c.drawn);
        if (c.drawn) {
            EXPECT_NEAR(x, c.x, 1);
        }
    }
}

TEST_F(PhaseMouseTest, TextsShowTheTotalsWithTheFoundPhaseAndThePivotShift) {
    enter(1024);
    headerA.phase_A[0] = 30.0f;
    headerA.phase_B[0] = -12.0f;
    drag(0, 0, 0, 9, 0);
    char lines[4][64];
    PH_text_lines(lines);
    EXPECT_STREQ(lines[0], "A =  34.5");
    EXPECT_STREQ(lines[1], "B = -12.0");
    EXPECT_STREQ(lines[2], "C =   0.0");
    EXPECT_STREQ(lines[3], "Pivot pt =  5.0 ppm");
}
