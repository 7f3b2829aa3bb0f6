// Entries whose result depends on the display or on what their operation answered, run through the
// interpreter; operations not built yet answer through the test hook as they would.
#include "data/dataset.h"
#include "data/undo.h"
#include "data/view_range.h"
#include "display/trace1d.h"
#include "shell/interpreter.h"
#include "shell/macros.h"
#include "test_keys_fixture.h"

namespace {

using kavo_test::KeyRoadTest;
using Strings = std::vector<std::string>;
using kavo_test::read_file_bytes;
using kavo_test::write_file_bytes;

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
        {">EP", true, 1, 0, 1, {}},   // the dialog (Cancel headless)
        {">PP", true, 1, 0, 0, {}},   // refused in 2D, where nothing would be picked
        {">PP", false, 1, 0, 1, {}},  // the listing is built
    };
    make_fid(16);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.line << " 2D " << c.display_2D << " points " << c.points_2);
        display_2D_on = c.display_2D ? 1 : 0;
        headerA.points[1] = c.points_2;
        Strings asked;
        set_unbuilt_operation_hook([&](const char* operation, int) {
            asked.push_back(operation);
            return c.answer ? outcome::done() : outcome::failed(std::string(operation) + ": not done");
        });
        EXPECT_EQ(interpret(c.line), c.result);
        EXPECT_EQ(asked, c.asked);
    }
    // PP needs a data set: without one it is refused (it ended done with nothing listed).
    display_2D_on = 0;
    show.cvNMRdata = nullptr;
    set_command_line(">PP");
    EXPECT_EQ(interpret_command(hWndMain).reason(), "PP: there is no data set.");
    // AI integrates a data set: without one the bare word is refused (it ended done with nothing
    // integrated), while its sub-words, which only set how it works, are still done.
    set_command_line(">AI");
    EXPECT_EQ(interpret_command(hWndMain).reason(), "AI: there is no data set to integrate.");
    set_command_line(">AI segments 8");
    EXPECT_TRUE(interpret_command(hWndMain).ok());
}

// A macro names the export file; EJ and E6 write it without a dialog and File B names it. E6
// gives the export's answer for 1D and 2D sets alike: an export that wrote nothing fails.
TEST_F(TableEntryTest, JcampExportsWriteTheMacrosExportFile) {
    make_fid(8);
    const std::string macro = path("m.mac"), out = path("out.dx");
    write_file_bytes(macro, "KAVOMACRO\nSET EXPORTFILE " + out + "\nEJ\n");
    ASSERT_EQ(run_macro(hWndMain, macro.c_str()), 1);
    ASSERT_TRUE(settle());
    EXPECT_EQ(status(), "Macro Completed Successfully");
    EXPECT_EQ(read_file_bytes(out).rfind("##TITLE=\r\n##JCAMP-DX= 5  $$Exported KAVO Data File\r\n", 0), 0u);
    EXPECT_EQ(std::string(fileB_name), out);
    EXPECT_EQ(interpret(">E6"), 1);
    EXPECT_EQ(read_file_bytes(out).rfind("##TITLE=\r\n##JCAMP-DX= 5.0  $$Exported KAVO Data File\r\n", 0),
              0u);

    headerA.frequency[0] = 0.0f;
    EXPECT_EQ(interpret(">E6"), 0);
    headerA.points[1] = 4;
    EXPECT_EQ(interpret(">E6"), 0);
    EXPECT_EQ(headless::box_texts(),
              (Strings{"Must have a Spectrometer Frequency", "Must have a Spectrometer Frequency"}));
}

TEST_F(TableEntryTest, EPOutsideTheDisplayIsRefusedWithItsReason) {
    type("EP");
    EXPECT_NE(status(), "Not a Valid Command");
    EXPECT_EQ(previous(), ">EP   EP: the 2D display is not on (2D enters it).");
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
