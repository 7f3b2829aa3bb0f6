// PE and QT through the program started headless: PE typed, its regions dragged with the mouse
// and left with Return; QT's phase search with the analysis layer's minimiser.
#include <cmath>
#include <string>
#include <vector>

#include "data/subroutine_state.h"
#include "data/view_range.h"
#include "platform/cursor.h"
#include "platform/headless.h"
#include "processing/auto_phase_simplex.h"
#include "processing/phase.h"
#include "processing/phase_expanded.h"
#include "processing/test_auto_phase_spectrum.h"
#include "shell/mouse.h"
#include "test_subroutines_fixture.h"

namespace {

using kavo_test::SubroutineTest;

class PhaseExpandedTypedTest : public SubroutineTest {
   protected:
    void SetUp() override {
        SubroutineTest::SetUp();
        set_mouse_scaling_PE(10);
        set_mouse_direction(0);
    }
    void TearDown() override {
        if (PE_active) exit_PE(hWndMain);
        SubroutineTest::TearDown();
    }
    static void mouse(unsigned message, int x, int y, unsigned flags = 0) {
        headless::mouse(message, x, y, flags);
        ASSERT_TRUE(headless::pump().settled);
    }
    // A drag of dx pixels with the left button, Ctrl held when `fine`; the paints run meanwhile.
    static void drag_left(int dx, bool fine) {
        mouse(MSG_LBUTTON_DOWN, 100, 100, MOUSE_LBUTTON);
        mouse(MSG_MOUSE_MOVE, 100 + dx, 100, MOUSE_LBUTTON | (fine ? MOUSE_CONTROL : 0u));
        mouse(MSG_LBUTTON_UP, 100 + dx, 100);
    }
};

}  // namespace

// PE on 4096 points without stored regions takes the 30-40 % and 70-80 % regions without a
// warning; 5 pixels with the left button turn A by 5 degrees, with Ctrl by 1; Return applies the
// phase, puts the view and the cursor back.
TEST_F(PhaseExpandedTypedTest, TypedPeIsDraggedAndLeftWithReturn) {
    make_fid(4096);
    show.display_layout = 1;
    show.zoom_x0 = 0, show.zoom_x1 = 4095;
    set_cursor(CURSOR_ARROW);
    set_window_cursor(hWndMain, CURSOR_ARROW);
    EXPECT_EQ(interpret(">PE"), 1);
    ASSERT_TRUE(settle());
    ASSERT_EQ(PE_active, 1);
    EXPECT_EQ(box_texts(), std::vector<std::string>{}) << "regions nobody chose are no fault";
    int first = 0, last = 0;
    get_PE_region(1, &first, &last);
    EXPECT_EQ(std::vector<int>({first, last}), std::vector<int>({1228, 1638}));
    get_PE_region(2, &first, &last);
    EXPECT_EQ(std::vector<int>({first, last}), std::vector<int>({2867, 3276}));
    EXPECT_EQ(headless::status_text(1), "PE Phasing");
    EXPECT_EQ(current_cursor(), CURSOR_CROSS);
    EXPECT_EQ(std::vector<int>({show.display_layout, show.zoom_x0, show.zoom_x1}),
              std::vector<int>({3, 1228, 1638}));

    drag_left(5, false);
    EXPECT_NEAR(get_PE_increment().A, 5.0, 1e-9);
    drag_left(5, true);
    EXPECT_NEAR(get_PE_increment().A, 6.0, 1e-9);
    // A click without a move turns nothing.
    drag_left(0, false);
    EXPECT_NEAR(get_PE_increment().A, 6.0, 1e-9);

    const fcomplex before = show.cvNMRdata[10];
    type("\r");
    EXPECT_EQ(PE_active, 0);
    const fcomplex expected = before * std::polar(1.0f, float(-6.0 * M_PI / 180.0));
    EXPECT_NEAR(std::abs(show.cvNMRdata[10] - expected), 0.0, 1e-3);
    EXPECT_FLOAT_EQ(headerA.phase_A[0], 6.0f);
    EXPECT_EQ(std::vector<int>({show.display_layout, show.zoom_x0, show.zoom_x1}),
              std::vector<int>({1, 0, 4095}));
    EXPECT_EQ(current_cursor(), CURSOR_ARROW);
    EXPECT_NE(headless::status_text(1), "PE Phasing");
}

// The zoom keys 1 and 2 store the PE regions that PE then phases.
TEST_F(PhaseExpandedTypedTest, ZoomKeysSetTheRegionsPeUses) {
    make_fid(1024);
    on({"ZO"});
    show.zoom_x0 = 100, show.zoom_x1 = 200;
    type("1");
    show.zoom_x0 = 700, show.zoom_x1 = 650;
    type("2");
    all_off();
    clear_box_log();
    EXPECT_EQ(interpret(">PE"), 1);
    EXPECT_EQ(box_texts(), std::vector<std::string>());
    int first = 0, last = 0;
    get_PE_region(1, &first, &last);
    EXPECT_EQ(std::vector<int>({first, last}), std::vector<int>({100, 200}));
    get_PE_region(2, &first, &last);
    EXPECT_EQ(std::vector<int>({first, last}), std::vector<int>({650, 700}));
}

// QT's simplex search finds the phase of a spectrum whose lines were turned by both terms (it
// does not apply it), then shows the baseline regions of the spectrum.
TEST_F(PhaseExpandedTypedTest, QtSearchFindsBothPhaseTerms) {
    constexpr long N = 4096;
    make_fid(int(N));
    const std::vector<fcomplex> spectrum = auto_phase_test::lorentzian_spectrum(N);
    std::copy(spectrum.begin(), spectrum.end(), show.cvNMRdata);
    apply_phase({30.0, -60.0, 0.0}, 0, show.cvNMRdata, N);
    const std::vector<fcomplex> turned(show.cvNMRdata, show.cvNMRdata + N);
    find_data_min_max();
    clear_box_log();
    EXPECT_EQ(interpret(">QT"), 1);
    // The phase found undoes the turn at every line to within a few degrees.
    for (const auto_phase_test::line& l : auto_phase_test::LINES) {
        const double found = get_auto_phase_A() + get_auto_phase_B() * l.at;
        EXPECT_NEAR(auto_phase_test::angle_difference(found, -30.0 + 60.0 * l.at), 0.0, 2.5) << l.at;
    }
    EXPECT_EQ(std::vector<fcomplex>(show.cvNMRdata, show.cvNMRdata + N), turned);
    const std::vector<std::string> boxes = box_texts();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].rfind("Left1 = ", 0), 0u) << boxes[0];
}
