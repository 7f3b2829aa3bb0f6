// The wait cursor that frames long commands.
#include <gtest/gtest.h>

#include "data/services.h"
#include "platform/cursor.h"

namespace {

class WaitCursorTest : public ::testing::Test {
   protected:
    void SetUp() override {
        macro_running = 0;
        end_wait_cursor();
        set_cursor(CURSOR_ARROW);
    }
    void TearDown() override {
        macro_running = 0;
        end_wait_cursor();
    }
};

TEST_F(WaitCursorTest, CallsDoNotNestAndASecondEndDoesNothing) {
    begin_wait_cursor();
    EXPECT_EQ(current_cursor(), CURSOR_WAIT);
    begin_wait_cursor();
    end_wait_cursor();
    EXPECT_EQ(current_cursor(), CURSOR_ARROW);
    set_cursor(CURSOR_CROSS);
    end_wait_cursor();
    EXPECT_EQ(current_cursor(), CURSOR_CROSS);
}

TEST_F(WaitCursorTest, TheReplacedCursorComesBack) {
    set_cursor(CURSOR_CROSS);
    begin_wait_cursor();
    end_wait_cursor();
    EXPECT_EQ(current_cursor(), CURSOR_CROSS);
}

TEST_F(WaitCursorTest, NoHourglassWhileAMacroRuns) {
    macro_running = 1;
    begin_wait_cursor();
    EXPECT_EQ(current_cursor(), CURSOR_ARROW);
    end_wait_cursor();
    EXPECT_EQ(current_cursor(), CURSOR_ARROW);
    // A wait begun before the macro is forgotten without being put back while the macro runs.
    macro_running = 0;
    begin_wait_cursor();
    macro_running = 1;
    end_wait_cursor();
    EXPECT_EQ(current_cursor(), CURSOR_WAIT);
    macro_running = 0;
    end_wait_cursor();
    EXPECT_EQ(current_cursor(), CURSOR_WAIT);
}

}  // namespace
