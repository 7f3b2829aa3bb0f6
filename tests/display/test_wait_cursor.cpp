// The wait cursor that frames long commands.
#include <gtest/gtest.h>

#include "data/services.h"
#include "display/display.h"
#include "platform/cursor.h"

namespace {

// Follows the current cursor through begins and ends of a wait, with and without a running macro.
// Both states outlive a test, so SetUp and TearDown clear them, macro_running first, because an
// end during a macro leaves the wait cursor standing.
class WaitCursorTest : public ::testing::Test {
   protected:
    void SetUp() override {
        macro_running = 0;
        restore_cursor_after_wait();
        set_cursor(CURSOR_ARROW);
    }
    void TearDown() override {
        macro_running = 0;
        restore_cursor_after_wait();
    }
};

TEST_F(WaitCursorTest, CallsDoNotNestAndASecondEndDoesNothing) {
    show_wait_cursor();
    EXPECT_EQ(current_cursor(), CURSOR_WAIT);
    show_wait_cursor();
    // One end undoes both begins and brings back the arrow.
    restore_cursor_after_wait();
    EXPECT_EQ(current_cursor(), CURSOR_ARROW);
    // Were the second end to act, it would replace this cross.
    set_cursor(CURSOR_CROSS);
    restore_cursor_after_wait();
    EXPECT_EQ(current_cursor(), CURSOR_CROSS);
}

TEST_F(WaitCursorTest, TheReplacedCursorComesBack) {
    set_cursor(CURSOR_CROSS);
    show_wait_cursor();
    restore_cursor_after_wait();
    EXPECT_EQ(current_cursor(), CURSOR_CROSS);
}

TEST_F(WaitCursorTest, NoHourglassWhileAMacroRuns) {
    macro_running = 1;
    show_wait_cursor();
    EXPECT_EQ(current_cursor(), CURSOR_ARROW);
    restore_cursor_after_wait();
    EXPECT_EQ(current_cursor(), CURSOR_ARROW);
    // A wait begun before the macro is forgotten without being put back while the macro runs.
    macro_running = 0;
    show_wait_cursor();
    macro_running = 1;
    restore_cursor_after_wait();
    EXPECT_EQ(current_cursor(), CURSOR_WAIT);
    // No macro holds the end back now, so the unchanged cursor shows that the saved arrow was
    // dropped.
    macro_running = 0;
    restore_cursor_after_wait();
    EXPECT_EQ(current_cursor(), CURSOR_WAIT);
}

}  // namespace
