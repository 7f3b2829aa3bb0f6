// WindowView as the user drives it (WV, the window commands, Ctrl+Z, Enter, Escape) and the
// WorkSheet dialog.
#include <algorithm>
#include <vector>

#include "data/memory.h"
#include "data/view_range.h"
#include "platform/dialog.h"
#include "platform/keys.h"
#include "processing/baseline.h"
#include "processing/ft.h"
#include "processing/window.h"
#include "resources/worksheet_dialog.h"
#include "shell/window_view.h"
#include "test_inline_fixture.h"

namespace {

using kavo_test::InlineTest;

// Each test starts with two-letter mode off, where a typed command waits for Enter; hence "WV\r".
// The tests that give commands by their two letters alone switch the mode on after entering the
// view.
class WindowView : public InlineTest {
   protected:
    void SetUp() override {
        InlineTest::SetUp();
        set_two_letter_mode(0);
    }
    // The view is left first, while the data set it works on still exists. The allocation
    // countdown is reset in case a test stopped before doing so itself, and the loop closes sheets
    // a test left open, such as the second one in WorkSheetDialogs.
    void TearDown() override {
        exit_window_view(hWndMain, 0);
        set_alloc_failure_countdown(0);
        for (HWND d : open_dialogs("WORKSHEET")) end_dialog(d, 0);
        InlineTest::TearDown();
    }
    // A decaying, oscillating FID of n points.
    static void make_signal(int n) {
        make_fid(n);
        for (int i = 0; i < n; ++i) {
            // The decay falls to 1/e at point 80. The constant 0.1 and -0.05 added below give the
            // FID a DC part, so a missing DC correction would show in the spectrum: point 0 is
            // (1.1, -0.05), not (1, 0).
            const float decay = std::exp(-i / 80.0f);
            show.cvNMRdata[i] =
                fcomplex(decay * std::cos(0.3f * i) + 0.1f, decay * std::sin(0.3f * i) - 0.05f);
        }
        headerA.domain[0] = 0;
    }
    // Returns a copy, so that windows taken before and after a command can be compared. Without a
    // window it is empty, which fails a comparison instead of reading through a null pointer.
    static std::vector<fcomplex> window_now() {
        const fcomplex* w = get_wv_window();
        return w ? std::vector<fcomplex>(w, w + headerA.points[0]) : std::vector<fcomplex>{};
    }
    // The tolerance follows the largest magnitude in want: with a peak of 100 a point may be off
    // by about 0.001. The added 1e-6 keeps it above zero when want is all zeros. Sizes are
    // compared first, so that want[i] stays in range.
    static ::testing::AssertionResult close_to(const std::vector<fcomplex>& got,
                                               const std::vector<fcomplex>& want) {
        if (got.size() != want.size())
            return ::testing::AssertionFailure() << got.size() << " points, not " << want.size();
        float scale = 0;
        for (const fcomplex& v : want) scale = std::max(scale, std::abs(v));
        for (size_t i = 0; i < got.size(); ++i)
            if (std::abs(got[i] - want[i]) > 1e-5f * scale + 1e-6f)
                return ::testing::AssertionFailure() << "point " << i << ": " << got[i] << " not " << want[i];
        return ::testing::AssertionSuccess();
    }
    // A failed ASSERT here returns from this helper only; the calling test goes on to its own
    // checks.
    void ctrl_z() {
        headless::press('Z', KEYSTATE_CONTROL);
        ASSERT_TRUE(settle());
    }
};

TEST_F(WindowView, EntersOnAPowerOfTwoWithAWindowOfOnes) {
    // 1000 is not a power of two, so WV has to raise the length to the next one, 1024.
    make_signal(1000);
    type("WV\r");
    EXPECT_EQ(in_window_view(), 1);
    EXPECT_EQ(headerA.points[0], 1024);
    EXPECT_EQ(window_now(), std::vector<fcomplex>(1024, fcomplex(1, 1)));
    // The current data pointer now leads to the window, so commands that work through it change
    // the weights and not the FID.
    EXPECT_EQ(show.cvNMRdata, get_wv_window());
    EXPECT_EQ(headless::status_text(1), "WV");
}

TEST_F(WindowView, EnterKeepsTheSpectrumAndEscapeLeavesTheData) {
    make_signal(256);
    std::vector<fcomplex> expected = points();
    bc_fid(expected.data(), 256);  // the paint's computation: the DC-corrected FID, weighted by ones
    forward_fft(256, expected.data(), 1);
    // The limits are point indices, so the last of 256 points is 255.
    bc_line_ends(expected.data(), 256, 0, 255);
    type("WV\r");
    ASSERT_EQ(in_window_view(), 1);
    type("\r");
    EXPECT_EQ(in_window_view(), 0);
    // Compared within a tolerance because both sides went through floating-point transforms. The
    // Escape half below asks for exact equality, since there the FID must not have been touched at
    // all.
    EXPECT_TRUE(close_to(points(), expected));
    EXPECT_EQ(headerA.domain[0], 1);
    EXPECT_EQ(data_modified, 1);

    // Enter has replaced the FID by its spectrum and set data_modified, so the Escape half needs a
    // new FID and a cleared flag.
    make_signal(256);
    const std::vector<fcomplex> fid = points();
    data_modified = 0;
    type("WV\r");
    headless::press(VKEY_ESCAPE);
    ASSERT_TRUE(settle());
    EXPECT_EQ(in_window_view(), 0);
    EXPECT_EQ(points(), fid);
    EXPECT_EQ(headerA.domain[0], 0);
    EXPECT_EQ(data_modified, 0);
}

TEST_F(WindowView, CtrlZSwitchesBetweenTheLastTwoWindows) {
    make_signal(256);
    // The line broadening has to be nonzero, or EM would leave the window as it was and both
    // switches would pass without proving anything.
    set_LB(5);
    type("WV\r");
    set_two_letter_mode(1);  // Enter would leave: commands go by their two letters
    type("EM");
    const std::vector<fcomplex> first = window_now();
    type("EM");
    const std::vector<fcomplex> second = window_now();
    ASSERT_NE(first, second);
    ASSERT_NE(first, std::vector<fcomplex>(256, fcomplex(1, 1))) << "EM works on the window";
    ctrl_z();
    EXPECT_EQ(window_now(), first);
    // The second Ctrl+Z returns to the later window, not to the ones from before the first EM: the
    // view swaps two windows and does not walk back through a history.
    ctrl_z();
    EXPECT_EQ(window_now(), second);
}

TEST_F(WindowView, RefusalsWhileItRuns) {
    make_signal(256);
    type("WV\r");
    // The list of boxes is compared whole and in order below, so it may hold nothing from before
    // the two refused commands.
    clear_box_log();
    set_two_letter_mode(1);
    type("ZF");
    type("SH");
    EXPECT_EQ(boxes(), (Strings{"Zero Filling is not allowed while in WV routine",
                                "SHrink is not allowed while in WV routine"}));
    EXPECT_EQ(headerA.points[0], 256);
    EXPECT_EQ(interpret(">WV"), 1) << "the redraw rule";
    EXPECT_EQ(window_now().size(), 256u) << "a second WV changes nothing";
}

TEST_F(WindowView, MemoryShortageAndAReplacedDataSetLeaveTheDataAlone) {
    make_signal(256);
    const std::vector<fcomplex> fid = points();
    // Makes an allocation fail while WV is setting up. It is switched off right after, so that the
    // second WV below can succeed.
    set_alloc_failure_countdown(3);
    type("WV\r");
    set_alloc_failure_countdown(0);
    EXPECT_EQ(in_window_view(), 0);
    EXPECT_EQ(boxes(), Strings{"Not enough memory to excute WV command"});
    EXPECT_EQ(points(), fid);

    type("WV\r");
    ASSERT_EQ(in_window_view(), 1);
    make_signal(128);  // another data set takes the slice's place
    const std::vector<fcomplex> replaced = points();
    // The view finds out about the replaced data when it repaints, so a repaint is forced. The
    // copy in replaced was taken before it, to show that leaving the view does not write the old
    // 256-point FID over the new set.
    invalidate_window(hWndMain, true);
    ASSERT_TRUE(settle());
    EXPECT_EQ(in_window_view(), 0);
    EXPECT_EQ(points(), replaced);
}

TEST_F(WindowView, WorkSheetDialogs) {
    // A word after WO makes it fail with 0 and opens no sheet.
    EXPECT_EQ(interpret(">WO x"), 0);
    EXPECT_TRUE(open_dialogs("WORKSHEET").empty());
    EXPECT_EQ(interpret(">WO"), 1);
    EXPECT_EQ(interpret(">WorkSheet"), 1);
    const std::vector<HWND> sheets = open_dialogs("WORKSHEET");
    // Sheets do not exclude each other: the second command opens another one while the first is
    // still up.
    ASSERT_EQ(sheets.size(), 2u);
    ASSERT_TRUE(headless::act_on_dialog(sheets[0], headless::set_field(WORKSHEET_TEXT, "kept")));
    ASSERT_TRUE(headless::act_on_dialog(sheets[0], headless::click(DIALOG_ID_OK)));
    ASSERT_TRUE(settle());
    EXPECT_EQ(get_worksheet_text(), "kept");

    EXPECT_EQ(interpret(">WO"), 1);
    // The second sheet is still open, so the new one is taken from the end of the list.
    const HWND third = open_dialogs("WORKSHEET").back();
    EXPECT_EQ(get_dialog_text(third, WORKSHEET_TEXT), "kept");
    ASSERT_TRUE(headless::act_on_dialog(third, headless::set_field(WORKSHEET_TEXT, "typed")));
    // Typing changes the shared text at once, before OK. Cancel therefore has to put back the text
    // the sheet opened with: "kept" becomes "typed" and then "kept" again.
    EXPECT_EQ(get_worksheet_text(), "typed");
    ASSERT_TRUE(headless::act_on_dialog(third, headless::click(DIALOG_ID_CANCEL)));
    ASSERT_TRUE(settle());
    EXPECT_EQ(get_worksheet_text(), "kept");
}

}  // namespace
