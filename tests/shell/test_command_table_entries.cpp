// Entries whose result depends on the display or on what their operation answered, run through the
// interpreter; operations not built yet answer through the test hook as they would.
#include "data/undo.h"
#include "data/view_range.h"
#include "display/trace1d.h"
#include "shell/interpreter.h"
#include "test_keys_fixture.h"

namespace {

using kavo_test::KeyRoadTest;
using Strings = std::vector<std::string>;

class TableEntryTest : public KeyRoadTest {
   protected:
    void TearDown() override {
        display_2D_on = 0;
        KeyRoadTest::TearDown();
    }
};

TEST_F(TableEntryTest, DisplayDependentEntries) {
    struct {
        const char* line;
        bool display_2D;
        int points_2;  // points of dimension 2
        int answer;    // of the operation not built yet
        int result;
        Strings asked;
    } cases[] = {
        {">EP", false, 1, 1, 0, {}},  // outside the 2D display: not a valid command
        {">EP", true, 1, 0, 1, {"IP_display_dialog"}},
        {">PP", true, 1, 0, 1, {}},  // nothing to do in 2D
        {">PP", false, 1, 0, 1, {"do_peak_listing"}},
        {">E6", false, 1, 0, 1, {"export_jcamp_full"}},  // a 1D set gives 1 whatever the exporter said
        {">E6", false, 4, 0, 0, {"export_jcamp_full"}},
        {">E6", false, 4, 1, 1, {"export_jcamp_full"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.line << " 2D " << c.display_2D << " points " << c.points_2);
        display_2D_on = c.display_2D ? 1 : 0;
        headerA.points[1] = c.points_2;
        Strings asked;
        set_unbuilt_operation_hook([&](const char* operation, int) {
            asked.push_back(operation);
            return c.answer;
        });
        EXPECT_EQ(interpret(c.line), c.result);
        EXPECT_EQ(asked, c.asked);
        EXPECT_EQ(get_unavailable_command(), nullptr);
    }
}

TEST_F(TableEntryTest, EPOutsideTheDisplayIsNotAValidCommand) {
    type("EP");
    EXPECT_EQ(status(), "Not a Valid Command");
    EXPECT_EQ(previous(), ">EP ?");
}

TEST_F(TableEntryTest, IVOnlyAsksForARedraw) {
    ASSERT_TRUE(settle());
    data_modified = 0;
    EXPECT_EQ(interpret(">IV"), 1);
    EXPECT_TRUE(has_pending(hWndMain));
    EXPECT_EQ(data_modified, 0);
    EXPECT_EQ(line(), ">IV");
}

TEST_F(TableEntryTest, UndoRingSwitches) {
    make_fid(8);
    type("UN");
    EXPECT_EQ(get_undo(), 1);
    const int index = get_undo_index();
    type("IV");  // every command line now saves an undo step first
    EXPECT_EQ(get_undo_index(), (index + 1) % UNDO_SLOTS);
    type("UF");
    EXPECT_EQ(get_undo(), 0);
    EXPECT_EQ(previous(), ">UF");
}

TEST_F(TableEntryTest, QuickDisplayAndDebugSwitches) {
    type("QD");
    EXPECT_EQ(quick_display, 1);
    type("SD");
    EXPECT_EQ(quick_display, 0);
    set_debug_messages(0);
    type("NB");
    EXPECT_EQ(get_debug_messages(), 1);
    type("NB");
    EXPECT_EQ(get_debug_messages(), 0);
}

// XX asks the window to close after the command; with nothing to save it closes.
TEST_F(TableEntryTest, XXClosesTheWindow) {
    data_modified = 0;
    EXPECT_EQ(interpret(">XX"), 1);
    EXPECT_TRUE(is_window(hWndMain));
    ASSERT_TRUE(settle());
    EXPECT_FALSE(hWndMain && is_window(hWndMain));
}

}  // namespace
