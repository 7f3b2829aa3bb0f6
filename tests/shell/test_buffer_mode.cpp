// The buffer list through the program started headless: BU entered and left, its keys, the mouse
// on a baseline, the BUFFERS dialog, the buffers saved with a type-3 file and read back, and the
// two-slot store's typed commands.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/buffers.h"
#include "data/file.h"
#include "data/list_sections.h"
#include "data/save.h"
#include "data/window_state.h"
#include "display/buffer_display.h"
#include "display/geometry.h"
#include "platform/headless.h"
#include "platform/menu.h"
#include "platform/messages.h"
#include "resources/buffers_dialog.h"
#include "resources/menu_ids.h"
#include "shell/startup.h"
#include "test_subroutines_fixture.h"

namespace {

using kavo_test::SubroutineTest;
using Strings = std::vector<std::string>;

// Drives buffer mode by typed keys, mouse messages, menu choices and scripted dialogs, then checks
// the buffer list, the boxes shown, the status text and the spectrum data. Each test starts from a
// 256-point data set under header type 3, and BU has to be typed before the one-letter
// sub-commands mean anything. Answers to dialogs and file choosers are queued before the key that
// opens them. The buffer list, the header type and data_modified are program-wide state, so the
// fixture puts the first two back after a test, and tests clear data_modified just before the step
// they watch.
class BufferModeTest : public SubroutineTest {
   protected:
    void SetUp() override {
        SubroutineTest::SetUp();
        make_fid(256);
        headerA.domain[0] = 1;
        std::snprintf(headerA.comment, sizeof headerA.comment, "%s", "the title");
        set_header_type(3);
        redraw_after_command(hWndMain);
        ASSERT_TRUE(settle());
    }
    void TearDown() override {
        // A test may end, or fail, while still in BU; Enter leaves the mode first, so that the
        // next test's keys are not taken as sub-commands.
        if (BU_active) type("\r");
        reset_buffer_state();
        // One test switches to type 1, so the type is set back here.
        set_header_type(3);
        SubroutineTest::TearDown();
    }
    // Gives the buffers themselves in list order, not copies. The vector is a snapshot: after D or
    // C a removed buffer's pointer must not be followed, so call this again.
    static std::vector<Buffer*> list() {
        std::vector<Buffer*> out;
        for (Buffer* b = get_buffer_list(); b; b = b->next) out.push_back(b);
        return out;
    }
    // Reads in binary so that CR LF pairs and raw points come back byte for byte. A file that
    // cannot be opened gives an empty string.
    static std::string file_text(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    void save_with_buffers(const std::string& path) {
        // The chooser's answer has to be waiting before S is typed, because S asks for the name
        // while the key is being handled.
        headless::answer_save_file(path);
        type("S");
    }
};

TEST_F(BufferModeTest, EnteringAndLeaving) {
    type("BU");
    EXPECT_EQ(BU_active, 1);
    EXPECT_EQ(headless::status_text(1), "BUffer Control");
    EXPECT_EQ(menu(), "BU_Menu");
    type("\r");
    EXPECT_EQ(BU_active, 0);
    EXPECT_EQ(headless::status_text(1), base_title);
}

TEST_F(BufferModeTest, KeysOnTheList) {
    type("BU");
    // Each A adds one buffer without Enter, and the newest becomes the current one: the > and D
    // below act on buffers[2].
    type("AAA");
    auto buffers = list();
    ASSERT_EQ(buffers.size(), 3u);
    EXPECT_FLOAT_EQ(buffers[2]->dc, 0.15f);
    EXPECT_STREQ(buffers[0]->comment, "the title");

    // + with a buffer of the whole spectrum doubles it, and the data are marked modified.
    data_modified = 0;
    // Taken after the buffers were filled, so the current buffer holds this same value at point 10
    // and adding it gives twice the value.
    const fcomplex before = show.cvNMRdata[10];
    type("+");
    EXPECT_NEAR(show.cvNMRdata[10].real(), 2 * before.real(), 1e-3);
    EXPECT_EQ(data_modified, 1);

    type(">");
    // A new buffer has amplitude 1, so one press takes it to 1.03.
    EXPECT_FLOAT_EQ(buffers[2]->amp, 1.03f);
    type("D");
    EXPECT_EQ(list().size(), 2u);
    // With the last of three deleted, the current buffer moves to the one before it; the pointers
    // to the two survivors still hold.
    EXPECT_EQ(get_current_buffer(), buffers[1]);
    type("Y");
    EXPECT_EQ(box_texts(), Strings{"Sub-Command not known."});
    type("C");
    EXPECT_EQ(get_buffer_list(), nullptr);
    // Drops the box left by Y, so that the last check sees just the two replies given on an empty
    // list.
    clear_box_log();
    type("+");
    type("E");
    EXPECT_EQ(box_texts(), (Strings{"No Current buffer for operation", "No Current Buffer to edit."}));
}

// A press on a baseline picks its buffer; moving with the button held and letting go puts the
// baseline where the button came up.
TEST_F(BufferModeTest, DraggingABaseline) {
    type("BU");
    type("AA");
    ASSERT_TRUE(settle());
    Buffer* first = list()[0];
    // The height is used to place the baseline and as a divisor below, so zero has to stop the
    // test here.
    ASSERT_GT(first->draw_height, 0);
    const int plot_y = get_plot_height(draw_height);
    // Rows count downwards while dc is a fraction of draw_height measured up from the plot's
    // bottom. With a height of 400 and a dc of 0.1 the baseline lies 40 rows above plot_y.
    const int baseline = plot_y - static_cast<int>(first->draw_height * first->dc);
    // Mouse rows are counted from above the toolbar and plot rows from below it, hence the added
    // toolbar_height.
    headless::mouse(MSG_LBUTTON_DOWN, 100, baseline + toolbar_height, MOUSE_LBUTTON);
    ASSERT_TRUE(settle());
    EXPECT_EQ(get_current_buffer(), first);
    EXPECT_EQ(is_buffer_dragging(), 1);
    headless::mouse(MSG_MOUSE_MOVE, 100, baseline - 40 + toolbar_height, MOUSE_LBUTTON);
    headless::mouse(MSG_LBUTTON_UP, 100, baseline - 40 + toolbar_height);
    ASSERT_TRUE(settle());
    EXPECT_EQ(is_buffer_dragging(), 0);
    // The new dc comes from the row of release alone, not from the old dc plus a shift. With
    // plot_y and draw_height both 400 and a baseline at 380, letting go at 340 gives 60 / 400 =
    // 0.15.
    EXPECT_NEAR(first->dc, float(plot_y - (baseline - 40)) / first->draw_height, 1e-6);
}

TEST_F(BufferModeTest, TheDialogStoresAsYouTypeAndCancelPutsBack) {
    type("BU");
    type("A");
    Buffer* b = get_current_buffer();
    headless::script_dialog(
        "BUFFERS", {headless::set_field(BUFFER_SHOW, "0"), headless::set_field(BUFFER_AMPLITUDE, "3.5"),
                    headless::set_field(BUFFER_RED, "300"), headless::click(DIALOG_ID_CANCEL)});
    data_modified = 0;
    type("E");
    ASSERT_FALSE(dialog_log().empty());
    EXPECT_EQ(dialog_log().back().opened.focus, BUFFER_AMPLITUDE);
    // The fields were stored as they were typed, so these values show that Cancel restored the
    // buffer, and the data are not marked modified.
    EXPECT_EQ(b->show, 1);
    EXPECT_FLOAT_EQ(b->amp, 1.0f);
    EXPECT_EQ(data_modified, 0);

    headless::script_dialog("BUFFERS",
                            {headless::set_field(BUFFER_COMMENT, std::string(100, 'x')),
                             headless::set_field(BUFFER_RED, "300"), headless::set_field(BUFFER_GREEN, "-4"),
                             headless::set_field(BUFFER_PEN_STYLE, "9"), headless::click(DIALOG_ID_OK)});
    type("E");
    EXPECT_EQ(std::strlen(b->comment), 79u);
    // Red 300 is held at 255 and green -4 at 0. Blue was not typed, so its expected value is read
    // from the buffer itself.
    EXPECT_EQ(b->colour, RGB(255, 0, blue_of(b->colour)));
    EXPECT_EQ(b->pen_style, 3);
    EXPECT_EQ(data_modified, 1);
}

// A number past the int range is held at its end before the field's own limits apply, instead of
// wrapping round to a small one.
TEST_F(BufferModeTest, NumbersPastTheIntRangeHoldAtTheirEnd) {
    type("BU");
    type("A");
    Buffer* b = get_current_buffer();
    headless::script_dialog(
        "BUFFERS",
        {headless::set_field(BUFFER_RED, "4294967296"), headless::set_field(BUFFER_GREEN, "-4294967295"),
         headless::set_field(BUFFER_PEN_SCREEN, "4294967297"), headless::click(DIALOG_ID_OK)});
    type("E");
    // Cut to 32 bits, 4294967296 would become 0 and -4294967295 would become 1. Held at the int
    // ends first, they reach the colour limits as 255 and 0.
    EXPECT_EQ(b->colour, RGB(255, 0, blue_of(b->colour)));
    // The pen width has no lower ceiling of its own, so the int maximum shows through; wrapped,
    // 4294967297 would have given 1.
    EXPECT_EQ(b->penWscr, INT32_MAX);
}

TEST_F(BufferModeTest, TheOutsideSwitchFollowsTheMenuItem) {
    type("BU");
    ASSERT_TRUE(choose_menu_item(hWndMain, IDM_BU_BUFFERS_OUTSIDE));
    ASSERT_TRUE(settle());
    EXPECT_EQ(get_buffers_outside_BU(), 1);
    EXPECT_TRUE(menu_item_state(hMenu_BU, IDM_BU_BUFFERS_OUTSIDE) & MENU_CHECKED);
    // Called directly this time, so the check mark has to follow the switch itself and not just
    // the menu choice.
    toggle_buffers_outside_BU();
    EXPECT_FALSE(menu_item_state(hMenu_BU, IDM_BU_BUFFERS_OUTSIDE) & MENU_CHECKED);
}

// S saves under File B's name with the buffers: their lines close the program's header block,
// their points follow the data, and opening the file brings the list back.
TEST_F(BufferModeTest, SavedWithATypeThreeFileAndReadBack) {
    const std::string path = std::string(data_dir) + "with_buffers.dat";
    type("BU");
    type("AA");
    auto buffers = list();
    // An equals sign also separates the parts of a buffer line, and a tab is a control character.
    // Reading back gives "c=1z": the sign survives and the tab is dropped.
    std::snprintf(buffers[0]->comment, sizeof buffers[0]->comment, "%s", "c=1\tz");
    buffers[1]->dc = 0.3f;
    save_with_buffers(path);
    ASSERT_EQ(headless::choosers().size(), 1u);
    EXPECT_STREQ(fileB_name, path.c_str());
    // The request to save buffers lasts for one save; left set, it would carry over to the next.
    EXPECT_EQ(get_save_with_buffers(), 0);

    const std::string text = file_text(path);
    const size_t end = text.find("$$ End of KAVO specific parameters");
    ASSERT_NE(end, std::string::npos);
    size_t count = 0;
    for (size_t at = text.find("##$BUFFER="); at != std::string::npos; at = text.find("##$BUFFER=", at + 1)) {
        EXPECT_LT(at, end);
        ++count;
    }
    EXPECT_EQ(count, 30u);
    const std::string last_line = "##$BUFFER=1=transparent=0\r\n";
    // The second buffer, index 1, is written last, and its closing line touches the end marker
    // with nothing between.
    EXPECT_EQ(text.substr(end - last_line.size(), last_line.size()), last_line);
    const size_t block = 256 * sizeof(fcomplex);
    ASSERT_GT(text.size(), 2 * block);
    // The file's last 256 points are the second buffer's, stored as the same bytes as in memory.
    EXPECT_EQ(std::memcmp(text.data() + text.size() - block, buffers[1]->points, block), 0);

    // A file without buffer lines leaves the list as it is; one with them replaces it.
    type("\r");
    clear_buffers();
    const std::string plain = std::string(data_dir) + "plain.dat";
    // In two-letter mode SA would run at its second letter, before the path could be typed.
    set_two_letter_mode(0);
    type("SA " + plain + "\r");
    set_two_letter_mode(1);
    ASSERT_TRUE(FileRead(hWndMain, path.c_str()));
    // The old vector points at buffers that clear_buffers removed, so the list is collected
    // afresh.
    auto read = list();
    ASSERT_EQ(read.size(), 2u);
    EXPECT_STREQ(read[0]->comment, "c=1z");
    EXPECT_FLOAT_EQ(read[1]->dc, 0.3f);
    EXPECT_EQ(read[1]->points[5], show.cvNMRdata[5]);
    ASSERT_TRUE(FileRead(hWndMain, plain.c_str()));
    EXPECT_EQ(list().size(), 2u);
}

TEST_F(BufferModeTest, SavingBuffersNeedsHeaderTypeThree) {
    const std::string path = std::string(data_dir) + "type1.dat";
    set_header_type(1);
    type("BU");
    type("A");
    save_with_buffers(path);
    EXPECT_EQ(box_texts(), Strings{"Saving Buffers requires KAVO Header Type 3"});
    // This also holds when no file was written, since file_text then gives an empty string.
    EXPECT_EQ(file_text(path).find("##$BUFFER"), std::string::npos);
}

TEST_F(BufferModeTest, TheTwoSlotStoreTyped) {
    const fcomplex before = show.cvNMRdata[3];
    type("B1");
    type("B2");
    type("B+");
    // Both slots hold the same data, so the sum is an exact doubling and needs no tolerance.
    EXPECT_EQ(show.cvNMRdata[3], before + before);
    EXPECT_EQ(data_modified, 1);
    type("B-");
    // B- works from the two slots, not from the doubled data on show, so equal slots give zero.
    EXPECT_EQ(show.cvNMRdata[3], fcomplex(0, 0));
    EXPECT_TRUE(box_texts().empty());

    // New data of 128 points leave the slots at 256, which sets up the mismatch.
    make_fid(128);
    type("B+");
    EXPECT_EQ(box_texts(), Strings{"Pts1d = 128\nBuffer 1 Points = 256\n They must be equal."});
    // The status line carries the box's text with each line break turned into a space, hence the
    // two spaces before "They".
    EXPECT_EQ(status(), "Pts1d = 128 Buffer 1 Points = 256  They must be equal.") << "the box says why";
}

}  // namespace
