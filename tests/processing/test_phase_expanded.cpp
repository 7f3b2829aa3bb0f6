// PE: the two regions and their fallbacks, the pivot, the mouse's turns of the copies, the view
// each paint lays out, and leaving, which phases the whole data set and records the totals.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/subroutine_state.h"
#include "processing/phase_expanded.h"
#include "test_phase_fixture.h"

using namespace kavo_test;

namespace {

class PhaseExpandedTest : public PhaseFixture {
   protected:
    void SetUp() override {
        PhaseFixture::SetUp();
        services().on_exit_all_subroutines = [] {
            if (PE_active) exit_PE(nullptr);
        };
    }
    void TearDown() override {
        if (PE_active) exit_PE(nullptr);
        PE_drag_1 = PE_drag_2 = PE_step_1 = PE_step_2 = 0;
        PhaseFixture::TearDown();
    }
    static std::vector<int> region(int n) {
        int first = 0, last = 0;
        get_PE_region(n, &first, &last);
        return {first, last};
    }
    static std::vector<fcomplex> copy_of(int n) {
        const fcomplex* data = nullptr;
        const int points = get_PE_copy(n, &data);
        return data ? std::vector<fcomplex>(data, data + points) : std::vector<fcomplex>();
    }
    // What one paint after a move does with the button held (1 left, 2 right) and its step.
    static void paint_with(int button, int step) {
        PE_drag_1 = button == 1;
        PE_drag_2 = button == 2;
        (button == 1 ? PE_step_1 : PE_step_2) = step;
        update_PE_view();
    }
    static void let_go() { PE_drag_1 = PE_drag_2 = PE_step_1 = PE_step_2 = 0; }
    std::vector<fcomplex> slice(long first, long last) const {
        return {original()[0].begin() + first, original()[0].begin() + last};
    }
};

}  // namespace

// Out-of-range ends and empty regions fall back with a warning; a region stored right to left
// is read left to right (it used to be copied past the end of the vector).
TEST_F(PhaseExpandedTest, RegionsFallBackOrAreReadInOrder) {
    struct Case {
        const char* name;
        long n;
        std::vector<int> stored1, stored2;
        std::vector<int> used1, used2;
        std::vector<std::string> warnings;
    } cases[] = {
        {"nothing stored",
         4096,
         {0, 0},
         {0, 0},
         {1228, 1638},
         {2867, 3276},
         {"Invalid size of region 1.  Assuming 30-40% region.",
          "Invalid size of region 2.  Assuming 70-80% region."}},
        {"ends outside the vector",
         1000,
         {-5, 100},
         {900, 1001},
         {300, 400},
         {700, 800},
         {"Invalid region 1.  Assuming 30-40% region.", "Invalid region 2.  Assuming 70-80% region."}},
        {"valid, up to the last point", 1000, {10, 60}, {990, 1000}, {10, 60}, {990, 1000}, {}},
        {"right to left near the end", 1000, {999, 900}, {500, 20}, {900, 999}, {20, 500}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        make(LEVEL_NONE, c.n);
        set_PE_region(1, c.stored1[0], c.stored1[1]);
        set_PE_region(2, c.stored2[0], c.stored2[1]);
        ASSERT_EQ(run(pe_command, "PE"), 1);
        EXPECT_EQ(services().box_texts(), c.warnings);
        EXPECT_EQ(region(1), c.used1);
        EXPECT_EQ(region(2), c.used2);
        EXPECT_EQ(copy_of(1), slice(c.used1[0], c.used1[1]));
        EXPECT_EQ(copy_of(2), slice(c.used2[0], c.used2[1]));
        EXPECT_EQ(services().status[1], "PE Phasing");
        EXPECT_EQ(PE_active, 1);
        exit_PE(nullptr);
    }
}

// Regions nobody chose (the start of a session) take the 30-40 % and 70-80 % regions without a
// warning, for every length of vector.
TEST_F(PhaseExpandedTest, RegionsNobodyChoseTakeTheirStartPlacesWithoutAWord) {
    for (long n : {1000L, 4096L}) {
        SCOPED_TRACE(n);
        reset_PE_state();
        make(LEVEL_NONE, n);
        ASSERT_EQ(run(pe_command, "PE"), 1);
        EXPECT_EQ(services().box_texts(), std::vector<std::string>{});
        EXPECT_EQ(region(1), (std::vector<int>{int(float(n) * 0.3f), int(float(n) * 0.4f)}));
        EXPECT_EQ(region(2), (std::vector<int>{int(float(n) * 0.7f), int(float(n) * 0.8f)}));
        exit_PE(nullptr);
    }
}

TEST_F(PhaseExpandedTest, DoesNotStartWithoutDataOrWhereNoRegionFits) {
    for (long n : {0L, 2L}) {
        SCOPED_TRACE(n);
        make(LEVEL_NONE, n == 0 ? 16 : n);
        if (n == 0) show.cvNMRdata = nullptr;
        EXPECT_EQ(enter_PE(nullptr).result(), 0);
        EXPECT_EQ(PE_active, 0);
        EXPECT_EQ(copy_of(1), std::vector<fcomplex>());
    }
}

// The pivot is the first point of region 1 with the largest magnitude, in the whole vector's
// numbering.
TEST_F(PhaseExpandedTest, PivotIsTheLargestPointOfRegionOne) {
    make(LEVEL_NONE, 512, 1, 1, 1, [](long i, const row_position&) {
        return i == 130 || i == 170 || i == 400 ? fcomplex(0.0f, -9.0f) : fcomplex(1.0f, 1.0f);
    });
    set_PE_region(1, 100, 200);
    set_PE_region(2, 300, 450);
    ASSERT_EQ(enter_PE(nullptr).result(), 1);
    EXPECT_EQ(get_PE_pivot(), 130);
}

// The left button turns the zero-order phase of both copies and shows region 1, the right one
// the first-order phase about the pivot and shows region 2; each paint applies the pending step
// again, so that copies and increments stay equal.
TEST_F(PhaseExpandedTest, ButtonsTurnBothCopiesAndChooseTheRegionShown) {
    make(LEVEL_NONE, 1024);
    set_PE_region(1, 100, 300);
    set_PE_region(2, 600, 800);
    ASSERT_EQ(enter_PE(nullptr).result(), 1);
    const long pivot = get_PE_pivot();
    paint_with(1, 50);  // 5 pixels at 10 tenths of a degree each
    EXPECT_EQ(get_PE_shown_region(), 1);
    EXPECT_EQ(std::vector<int>({show.display_layout, show.zoom_x0, show.zoom_x1}),
              std::vector<int>({3, 100, 300}));
    update_PE_view();  // a second paint of the same move
    let_go();
    paint_with(2, -35);
    EXPECT_EQ(get_PE_shown_region(), 2);
    EXPECT_EQ(std::vector<int>({show.zoom_x0, show.zoom_x1}), std::vector<int>({600, 800}));
    let_go();
    update_PE_view();  // no button: the region last shown, unturned
    EXPECT_EQ(get_PE_shown_region(), 2);
    const phase_triple found = get_PE_increment();
    EXPECT_NEAR(found.A, 10.0, 1e-9);
    EXPECT_NEAR(found.B, -3.5, 1e-9);
    // The whole vector turned about the pivot, cut to each region.
    const std::vector<fcomplex> whole = turned(original()[0], found, pivot);
    EXPECT_LT(max_difference(copy_of(1), {whole.begin() + 100, whole.begin() + 300}), 1e-5);
    EXPECT_LT(max_difference(copy_of(2), {whole.begin() + 600, whole.begin() + 800}), 1e-5);
}

// Return with only a zero-order change: every point of every slice gets it, the header's
// zero-order total grows by it, the totals follow the logged PE line, and the view is put back.
TEST_F(PhaseExpandedTest, LeavingAppliesTheZeroOrderChangeEverywhereAndRestoresTheView) {
    make(LEVEL_COMPLEX, 2048, 3);
    headerA.phase_A[0] = 10.0f;
    show.display_layout = 1;
    show.zoom_x0 = 5, show.zoom_x1 = 77;
    ASSERT_EQ(run(pe_command, "PE"), 1);
    log_command_line();
    set_command_line(">");
    paint_with(1, 50);
    let_go();
    exit_PE(nullptr);
    EXPECT_EQ(PE_active, 0);
    EXPECT_EQ(copy_of(1), std::vector<fcomplex>());
    const auto now = snapshot();
    for (size_t r = 0; r < now.size(); ++r)
        EXPECT_LT(max_difference(now[r], turned(original()[r], {5, 0, 0}, 0)), 1e-5) << r;
    EXPECT_FLOAT_EQ(headerA.phase_A[0], 15.0f);
    EXPECT_FLOAT_EQ(headerA.phase_B[0], 0.0f);
    EXPECT_EQ(logged(), "PE 15.000000 0.000000 0.000000\r\n");
    EXPECT_EQ(std::vector<int>({show.display_layout, show.zoom_x0, show.zoom_x1}),
              std::vector<int>({1, 5, 77}));
    EXPECT_EQ(services().status[1], "Base Level");
    EXPECT_EQ(data_modified, 1);
}

// A first-order change is applied about the pivot and recorded about point 0.
TEST_F(PhaseExpandedTest, LeavingMovesTheFirstOrderPhaseToPointZero) {
    make(LEVEL_NONE, 1000, 1, 1, 1, [](long i, const row_position&) {
        return fcomplex(i == 350 ? 50.0f : 1.0f + 0.001f * float(i), 0.25f);
    });
    set_PE_region(1, 300, 400);
    set_PE_region(2, 600, 700);
    ASSERT_EQ(enter_PE(nullptr).result(), 1);
    ASSERT_EQ(get_PE_pivot(), 350);
    paint_with(1, 20);
    let_go();
    paint_with(2, 100);
    let_go();
    exit_PE(nullptr);
    EXPECT_LT(max_difference(snapshot()[0], turned(original()[0], {2, 10, 0}, 350)), 1e-5);
    EXPECT_NEAR(headerA.phase_A[0], 2.0 - 0.35 * 10.0, 1e-5);
    EXPECT_NEAR(headerA.phase_B[0], 10.0, 1e-5);
    EXPECT_EQ(headerA.phase_C[0], 0.0f);
}

// A level the phase correction refuses keeps its data and its totals.
TEST_F(PhaseExpandedTest, ARefusedCorrectionAddsNothingToTheTotals) {
    make(LEVEL_4D, 256, 2, 2, 2);
    ASSERT_EQ(enter_PE(nullptr).result(), 1);
    paint_with(1, 300);
    let_go();
    services().boxes.clear();
    exit_PE(nullptr);
    EXPECT_EQ(snapshot(), original());
    EXPECT_EQ(headerA.phase_A[0], 0.0f);
    EXPECT_EQ(services().box_texts(),
              std::vector<std::string>({"Phase Correct is not supported with Arrayed mode level 4"}));
}

// The trace of the region shown spans the width; flat data (no display range) lie on the zero line.
TEST_F(PhaseExpandedTest, TraceSpreadsTheRegionOverTheWidth) {
    struct Case {
        const char* name;
        float range;
        float value;
        int y_expected;
    } cases[] = {{"scaled", 100.0f, 10.0f, 500 - 60}, {"flat data", 0.0f, 10.0f, 500}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        make(LEVEL_NONE, 1000, 1, 1, 1, [&](long, const row_position&) { return fcomplex(c.value, 0.0f); });
        set_PE_region(1, 100, 300);
        set_PE_region(2, 500, 600);
        ASSERT_EQ(enter_PE(nullptr).result(), 1);
        update_PE_view();
        PE_frame frame;
        frame.draw_width = 800;
        frame.draw_height = 600;
        frame.base = 500;
        frame.range = c.range;
        std::vector<int> x(200), y(200);
        ASSERT_EQ(PE_trace_polyline(frame, x.data(), y.data(), 200), 200);
        EXPECT_EQ(x[0], 0);
        EXPECT_EQ(x[100], 400);
        EXPECT_EQ(x[199], 796);
        EXPECT_EQ(y[0], c.y_expected);
        EXPECT_EQ(y[199], c.y_expected);
        exit_PE(nullptr);
    }
}
