// The add/subtract mode through the program started headless: AL and AS typed, the offset moved
// by the arrows and the buffer added, AS under a macro, DD with a buffer of another size, the
// fixed scale around the mode and AS_Parm_Box.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analysis/as_buffer.h"
#include "data/view_range.h"
#include "platform/dialog.h"
#include "platform/headless.h"
#include "platform/keys.h"
#include "platform/menu.h"
#include "resources/as_parm_dialog.h"
#include "resources/menu_ids.h"
#include "shell/startup.h"
#include "test_subroutines_fixture.h"

namespace {

using kavo_test::SubroutineTest;
using Strings = std::vector<std::string>;

// Each test starts with AS state reset and a 64-point data set whose first domain flag is 1. Tests
// drive the mode by typed keys and read the result from the program's own state.
class ASModeTest : public SubroutineTest {
   protected:
    void SetUp() override {
        SubroutineTest::SetUp();
        reset_AS_state();
        make_fid(64);
        headerA.domain[0] = 1;
        show.display_layout = 1;
        redraw_after_command(hWndMain);
        ASSERT_TRUE(settle());
    }
    void TearDown() override {
        // Enter leaves the mode, so a test that stopped at a failed assertion doesn't hand an
        // active mode to the reset below.
        if (AS_active) type("\r");
        reset_AS_state();
        // Comes after the Enter above, because leaving the mode puts back the fixed-scale setting
        // found on entry.
        clear_fixed_scale();
        SubroutineTest::TearDown();
    }
};

// Without a buffer "not loaded" comes first; with one taken at level 0 the level is refused.
TEST_F(ASModeTest, RefusalsOfAS) {
    type("AS");
    EXPECT_EQ(box_texts(), Strings{"Add Spectra buffer is not loaded.\n Use AL to load one."});
    EXPECT_EQ(AS_active, 0);
    // The box log accumulates, so it is emptied for the second comparison to see one message
    // alone.
    clear_box_log();
    type("AL");
    // Raised only after AL, so the buffer exists and the refusal can come from the level alone.
    set_arrayed_level(2);
    type("AS");
    EXPECT_EQ(box_texts(), Strings{"Add Spectra routines do not support this level of Arrayed Mode."});
    EXPECT_EQ(AS_active, 0);
    set_arrayed_level(0);
}

TEST_F(ASModeTest, TheArrowsSetTheOffsetAndPlusAdds) {
    type("AL");
    type("AS");
    ASSERT_EQ(AS_active, 1);
    EXPECT_EQ(headless::status_text(1), "AS");
    EXPECT_EQ(get_dual_display(), 1);
    for (int i = 0; i < 3; ++i) headless::press(VKEY_RIGHT);
    ASSERT_TRUE(settle());
    EXPECT_EQ(get_AS_offset(), 3);
    // AL copied this same spectrum, so the snapshot also stands for the buffer's contents. With
    // offset 3, buffer point 0 lands on point 3, and points 0 to 2 have no partner and must stay
    // unchanged.
    std::vector<fcomplex> before(show.cvNMRdata, show.cvNMRdata + 64);
    data_modified = 0;
    type("+");
    for (int i = 0; i < 3; ++i) EXPECT_EQ(show.cvNMRdata[i], before[i]);
    EXPECT_EQ(show.cvNMRdata[3], before[3] + before[0]);
    EXPECT_EQ(data_modified, 1);

    // With Shift an arrow moves ten points instead of one: 3 - 10 = -7.
    headless::press(VKEY_LEFT, KEYSTATE_SHIFT);
    ASSERT_TRUE(settle());
    EXPECT_EQ(get_AS_offset(), -7);
    type("\r");
    EXPECT_EQ(AS_active, 0);
    EXPECT_EQ(get_dual_display(), 0);
    EXPECT_EQ(get_AS_offset(), -7) << "the offset stays for the next time";
}

TEST_F(ASModeTest, UnderAMacroASAddsOnceAndEntersNothing) {
    type("AL");
    // The offset is 0 after the reset, so point 5 meets its own copy and one addition doubles it.
    const fcomplex before = show.cvNMRdata[5];
    // Set by hand around a single command, then cleared so that teardown runs as for a user.
    macro_running = 1;
    EXPECT_EQ(interpret(">AS"), 1);
    macro_running = 0;
    EXPECT_EQ(AS_active, 0);
    EXPECT_EQ(show.cvNMRdata[5], before + before);
    EXPECT_TRUE(box_texts().empty());
}

// The first redraw reports the mismatch and turns the dual display off; the next one is quiet.
TEST_F(ASModeTest, DualDisplayWithABufferOfAnotherSize) {
    type("AL");
    // The buffer keeps its 64 points while the spectrum now has 32.
    make_fid(32);
    type("DD");
    ASSERT_TRUE(settle());
    EXPECT_EQ(box_texts(),
              Strings{"Secondary Spectrum buffer is a different size\nfrom the current spectrum."});
    EXPECT_EQ(get_dual_display(), 0);
    EXPECT_FALSE(menu_item_state(hMainMenu, IDM_DUAL_DISPLAY) & MENU_CHECKED);
    redraw_after_command(hWndMain);
    ASSERT_TRUE(settle());
    EXPECT_EQ(box_texts().size(), 1u);
}

TEST_F(ASModeTest, TheFixedScaleAroundTheMode) {
    // Entering turns the fixed scale on either way; leaving restores it: 1, 1, 1 in the first
    // round and 0, 1, 0 in the second.
    for (const bool fixed : {true, false}) {
        SCOPED_TRACE(fixed);
        reset_AS_state();
        fixed ? set_fixed_scale() : clear_fixed_scale();
        type("AL");
        type("AS");
        EXPECT_EQ(is_fixed_scale(), 1);
        type("\r");
        EXPECT_EQ(is_fixed_scale(), fixed ? 1 : 0);
    }
}

TEST_F(ASModeTest, ParameterBoxFocusesAndCancelPutsBack) {
    type("AL");
    type("AS");
    // All three values differ from those scripted below, so a field that Cancel failed to put back
    // would show.
    set_AS_multiplier(1.5f);
    set_AS_offset(2);
    set_AS_vertical_offset(40.0f);
    headless::script_dialog(
        "AS_Parm_Box",
        {headless::set_field(AS_PARM_MULTIPLIER, "3"), headless::set_field(AS_PARM_OFFSET, "9"),
         headless::set_field(AS_PARM_VERTICAL, "80"), headless::click(DIALOG_ID_CANCEL)});
    clear_beep_log();
    type("O");
    ASSERT_FALSE(dialog_log().empty());
    EXPECT_EQ(dialog_log().back().name, "AS_Parm_Box");
    EXPECT_EQ(dialog_log().back().opened.focus, AS_PARM_OFFSET);
    EXPECT_EQ(get_AS_multiplier(), 1.5f);
    EXPECT_EQ(get_AS_offset(), 2);
    EXPECT_EQ(get_AS_vertical_offset(), 40.0f);
    EXPECT_EQ(beep_count(), 1u);

    headless::script_dialog("AS_Parm_Box",
                            {headless::set_field(AS_PARM_MULTIPLIER, "0.25"), headless::click(DIALOG_ID_OK)});
    // The key chooses the field that gets the focus: O the offset, M the multiplier.
    type("M");
    EXPECT_EQ(dialog_log().back().opened.focus, AS_PARM_MULTIPLIER);
    EXPECT_EQ(get_AS_multiplier(), 0.25f);
}

}  // namespace
