// Menu commands: the menus as data, the characters each item posts or sends, the items that act at
// once, and the accelerators, through the program started headless.
#include <QMenuBar>
#include <QWidget>
#include <algorithm>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "analysis/peak_list.h"
#include "data/dataset.h"
#include "data/services.h"
#include "data/tailer.h"
#include "display/metafiles.h"
#include "manual_pages.h"
#include "platform/clipboard.h"
#include "platform/dialog.h"
#include "platform/keys.h"
#include "platform/menu.h"
#include "platform/messages.h"
#include "platform/qt/queue_internal.h"
#include "platform/qt/window_internal.h"
#include "platform/system.h"
#include "resources/menus.h"
#include "shell/about.h"
#include "shell/help.h"
#include "shell/key_dispatch.h"
#include "shell/menu_commands.h"
#include "test_startup_fixture.h"

namespace {

using kavo_test::ProgramTest;

// ---- The menus as data --------------------------------------------------------------------------------

// Items that only inform or are handled elsewhere (the sub-routines' mouse and keyboard-only hints,
// and two main-menu items that do nothing).
const std::set<int> ITEMS_WITHOUT_ACTION = {IDM_AS_MOVE_LEFT,          IDM_AS_MOVE_RIGHT,
                                            IDM_DP_KILL_PEAK,          IDM_DP_LABEL_UP,
                                            IDM_DP_HINT_KEYBOARD,      IDM_DP_LABEL_DOWN,
                                            IDM_DP_LABEL_LEFT,         IDM_DP_LABEL_RIGHT,
                                            IDM_FB_HINT_SEGMENT,       IDM_ID_SHOW,
                                            IDM_ID_HINT_VERTICAL,      IDM_ID_HINT_CURSOR,
                                            IDM_ID_QUIT_CURSOR,        IDM_ID_DELETE_AT_CURSOR,
                                            IDM_ID_VALUE_AT_CURSOR,    IDM_ID_CURSOR_TO_TOP,
                                            IDM_ID_CURSOR_TO_MIDDLE,   IDM_ID_CURSOR_TO_BOTTOM,
                                            IDM_IS_HINT_EDIT,          IDM_NO_HINT_EDIT,
                                            IDM_SP_INCREASE_D3,        IDM_SP_DECREASE_D3,
                                            IDM_SP_INCREASE_D4,        IDM_SP_DECREASE_D4,
                                            IDM_AUTO_INTEGRATION_ITEM, IDM_EXTRACT_LINE};

struct menu_item {
    // Points into the resource tables and is not owned. Two items belong to the same menu when
    // these pointers are equal.
    const menu_resource* menu;
    int id;
    std::string text;
};
// Flattens the menus into one list in resource order and keeps only entries of kind MENU_ITEM. An
// id that occurs several times appears several times, which the test of shared ids relies on.
std::vector<menu_item> all_items() {
    std::vector<menu_item> items;
    for (const menu_resource* m : all_menu_resources())
        for (int i = 0; i < m->count; ++i)
            if (m->entries[i].kind == MENU_ITEM)
                items.push_back({m, m->entries[i].id, m->entries[i].text.c_str()});
    return items;
}
// Returns what follows the first tab of an item's text, the place where a menu shows its key:
// "Undo\tCtrl+Z" gives "Ctrl+Z". A text without a tab gives an empty hint.
std::string key_hint(const std::string& text) {
    const size_t tab = text.find('\t');
    return tab == std::string::npos ? "" : text.substr(tab + 1);
}

TEST(MenuResources, EveryItemActsExceptTheInformativeOnes) {
    for (const menu_item& item : all_items()) {
        SCOPED_TRACE(std::string(item.menu->name) + " " + std::to_string(item.id) + " " + item.text);
        // Checks both directions. An item without an action fails unless it is in the set, and an
        // item in the set fails once it gets an action, so the set has to be kept in step with the
        // menus.
        EXPECT_EQ(has_menu_action(item.id), ITEMS_WITHOUT_ACTION.count(item.id) == 0);
    }
}

// One id, one action: two items of a menu that share an id must stand for the same key.
TEST(MenuResources, ItemsSharingAnIdShareTheirKey) {
    // Compares all pairs, including an item with itself, which costs nothing but time. The same id
    // in two different menus is not compared, so such items may show different keys.
    const std::vector<menu_item> items = all_items();
    for (const menu_item& a : items)
        for (const menu_item& b : items)
            if (a.menu == b.menu && a.id == b.id) {
                SCOPED_TRACE(std::string(a.menu->name) + " " + std::to_string(a.id));
                // Two items without a key also agree, since both hints are empty.
                EXPECT_EQ(key_hint(a.text), key_hint(b.text));
            }
}

TEST(MenuResources, FoundByNumberOrNameInAnyCase) {
    struct {
        const char* name;
        bool found;
    } cases[] = {{"DP_Menu", true},  {"ppmlines_menu", true}, {"LOOK_MENU", true},
                 {"QEL_Menu", true}, {"XX_MENU", false},      {"", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(find_menu_resource(c.name) != nullptr, c.found);
    }
    // A menu can also be looked up by its number. The number just below, 1267, belongs to no menu,
    // and the accelerator table is found through a lookup of its own, so the main menu's number
    // gives nothing there.
    EXPECT_NE(find_menu_resource(MAIN_MENU_ID), nullptr);
    EXPECT_EQ(find_menu_resource(MAIN_MENU_ID - 1), nullptr);
    EXPECT_EQ(find_accelerator_resource(MAIN_MENU_ID), nullptr);
}

// Command ids are fixed numbers of the program's interface: an id may be renamed, never renumbered.
TEST(MenuResources, IdsKeepTheirNumbers) {
    // The right-hand numbers are written out and not derived from the constants, so renumbering an
    // id makes its row fail.
    struct {
        int id, number;
    } cases[] = {
        {IDM_RUN_LINK_0, 752},
        {IDM_RUN_LINK_9, 761},
        {IDM_ABOUT, 762},
        {IDM_AUTO_INTEGRATE, 774},
        {IDM_COPY_BITMAP, 845},
        {IDM_WMF_TO_CLIPBOARD, 851},
        {IDM_PRINTER_EMF_TO_FILE, 850},
        {IDM_PLACEABLE_WMF_TO_FILE, 853},
        {IDM_EXIT, 919},
        {IDM_FOURIER_TRANSFORM, 954},
        {IDM_HELP_CONTENTS, 960},
        {IDM_OPEN, 1138},
        {IDM_PAGE_SETUP, 1139},
        {IDM_MOUSE_PHASE, 1145},
        {IDM_PEAK_PICK, 1148},
        {IDM_PRINT, 1149},
        {IDM_SAVE, 1165},
        {IDM_EXIT_SUBROUTINE, 1205},
        {IDM_ZOOM, 1261},
        {IDM_ZERO_REALS, 1264},
        {IDM_DATA_TABLE_ADD, 32789},
        {IDM_QUICK_BASELINE, 32792},
        {MAIN_MENU_ID, 1268},
        {ACCELERATOR_TABLE_ID, 1266},
    };
    for (const auto& c : cases) EXPECT_EQ(c.id, c.number) << c.number;
}

TEST(MenuResources, HelpTextsByItem) {
    struct {
        int id;
        const char* text;
    } cases[] = {
        {IDM_FOURIER_TRANSFORM, "Execute forward Fourier Transform"},
        {IDM_ABOUT, "Version, owner, and support information"},
        {IDM_ZERO_REALS, "Zero Real data"},
        {IDM_RUN_LINK_9, ""},
        {IDM_DP_CLIPBOARD_DISPLAY, ""},
        {IDM_EXIT_SUBROUTINE, ""},
        {IDM_DATA_TABLE_CLEAR, ""},
    };
    // Items without a help text must give an empty string and not a null pointer: EXPECT_STREQ
    // treats the two as different.
    for (const auto& c : cases) EXPECT_STREQ(menu_help_text(c.id), c.text) << c.id;
}

// ---- Through the program ------------------------------------------------------------------------------

class MenuTest : public ProgramTest {
   protected:
    // Starts the program and then empties the three logs, so that tests can compare them whole.
    // Two-letter mode is set after the start and is what a test gets unless it changes the mode
    // itself.
    void SetUp() override {
        ProgramTest::SetUp();
        ASSERT_TRUE(start(""));
        clear_system_requests();
        clear_box_log();
        clear_dialog_log();
        set_two_letter_mode(1);
    }
    // These settings are globals that outlive a single test, and some tests change them, so they
    // are put back before the base class takes the program down.
    void TearDown() override {
        set_two_letter_mode(1);
        use_html_help = 0;
        ProgramTest::TearDown();
    }
    // The characters an item posts, as text ("\\r" for Enter, "^B" for control keys): the item is
    // sent, the characters it left in the queue are read, then the program runs them.
    std::string posted_by(int id) {
        // Works off what is already waiting, so that the characters read below come from this item
        // alone.
        EXPECT_TRUE(settle());
        // Sent and not posted: the handler has finished when this returns, while the characters it
        // posted are still waiting in the queue. A posted command would itself still be waiting
        // there.
        send_message(hWndMain, MSG_COMMAND, make_word_pair(static_cast<unsigned>(id), COMMAND_FROM_MENU), 0);
        std::string out;
        for (const queued_message& m : queue_messages()) {
            // Other windows' messages and anything that is not a character are skipped, so
            // repaints and the like do not disturb the text.
            if (m.window != hWndMain || m.id != MSG_CHAR) continue;
            const int code = static_cast<int>(m.wparam);
            // Enter has to be tested first, because its code 13 is below 32 and would otherwise
            // come out as "^M". For the other control codes, adding '@' gives the letter: 26
            // becomes "^Z" and 5 becomes "^E".
            if (code == '\r')
                out += "\\r";
            else if (code < 32)
                out += "^" + std::string(1, static_cast<char>('@' + code));
            else
                out += static_cast<char>(code);
        }
        // Lets the program act on the characters after they were read, so the queue is empty for
        // the next call. The commands therefore really run, and callers have to allow for their
        // effects.
        EXPECT_TRUE(settle());
        return out;
    }
    // Picks an item the way a user does: the command is posted, and all that follows from it is
    // done when settle() returns. A failed ASSERT in here leaves only this helper; the calling
    // test carries on.
    void choose(int id) {
        post_message(hWndMain, MSG_COMMAND, make_word_pair(static_cast<unsigned>(id), COMMAND_FROM_MENU), 0);
        ASSERT_TRUE(settle());
    }
    // Blanks the first pane of the status bar, so that status() and unavailable() cannot read a
    // message left by an earlier command.
    void forget_seen() { to_status_bar(0, ""); }
    // The feature the status bar says is not available yet; "" when it says no such thing.
    static std::string unavailable() {
        // Cuts the fixed ending off: "Zoom is not available yet" has 25 characters and the ending
        // 21, which leaves "Zoom". A message with another ending gives an empty string.
        const std::string said = status(), tail = " is not available yet";
        return said.ends_with(tail) ? said.substr(0, said.size() - tail.size()) : "";
    }
    static std::string status() { return headless::status_text(0); }
};

TEST_F(MenuTest, ItemsPostTheirCharactersEnterOnlyWhenCommandsWaitForIt) {
    struct {
        const char* name;
        int id;
        int two_letter;
        // Written in the notation of posted_by(), so Enter is the two characters backslash and r.
        // An empty string means that the item posts nothing.
        const char* chars;
    } cases[] = {
        {"FT in two-letter mode", IDM_FOURIER_TRANSFORM, 1, "FT"},
        {"FT in Enter mode", IDM_FOURIER_TRANSFORM, 0, "FT\\r"},
        {"Fit baseline", IDM_FIT_BASELINE, 1, "FB"},
        {"Fit baseline in Enter mode", IDM_FIT_BASELINE, 0, "FB\\r"},
        {"a sub-routine key never takes Enter", IDM_AS_LOAD_BUFFER, 0, "L"},
        {"leaving a sub-routine", IDM_EXIT_SUBROUTINE, 1, "\\r"},
        {"undo", IDM_UNDO, 0, "^Z"},
        {"zoom region in ZO", IDM_ZO_ZOOM_REGION, 1, "^E"},
        {"link slot 1 (tool bar)", IDM_RUN_LINK_1, 0, "A1\\r"},
        {"automatic integration (tool bar)", IDM_AUTO_INTEGRATE, 1, "AI"},
        {"the DP clipboard display has its own id", IDM_DP_CLIPBOARD_DISPLAY, 1, "^B"},
        {"DP clears its selected peaks", IDM_DP_CLEAR_SELECTED, 1, "C"},
        {"BU math key", IDM_BU_ADD_TO_SPECTRUM, 1, "+"},
        {"IP contour form without Enter", IDM_IP_CONTOUR_DISPLAY, 0, "CP"},
        {"data table", IDM_DATA_TABLE_ADD, 0, "DT"},
        {"data table clear", IDM_DATA_TABLE_CLEAR, 1, "2FDT CLEAR\\r2N\\r"},
        {"data table clear in Enter mode", IDM_DATA_TABLE_CLEAR, 0, "DT CLEAR\\r2N\\r"},
        {"data table to the clipboard", IDM_DATA_TABLE_CLIP, 1, "2FDT CLIP\\r2N\\r"},
        {"contour plot outside the 2D display", IDM_CONTOUR_PLOT, 0, "CP\\r"},
        {"automatic integration item does nothing", IDM_AUTO_INTEGRATION_ITEM, 1, ""},
        {"extract line does nothing", IDM_EXTRACT_LINE, 1, ""},
        {"an id of no item", 2000, 1, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        set_two_letter_mode(c.two_letter);
        EXPECT_EQ(posted_by(c.id), c.chars);
        // Some rows leave a lone letter such as L or C behind. Without clearing both the line and
        // the latch, the next row's first letter could be taken as the second half of that
        // command.
        clear_command_line();
        first_key_latch = 0;
    }
}

// The posted letters take the road of typing: FT runs at its second letter.
TEST_F(MenuTest, TheTransformItemRunsTheTransform) {
    // The fixture's two-letter mode is on, so the item posts no Enter and the second letter has to
    // start the command.
    choose(IDM_FOURIER_TRANSFORM);
    // Tests the beginning of the line only, so a reply written after the command does not matter.
    EXPECT_EQ(std::string(previous_line).rfind(">FT", 0), 0u);
    EXPECT_STREQ(command_line, ">");
}

// Sent characters reach the key handler before the item returns; posted ones after it.
TEST_F(MenuTest, SentCharactersArriveBeforeTheItemReturns) {
    // In Enter mode a typed letter stays on the command line, which makes its arrival visible
    // without running a command.
    set_two_letter_mode(0);
    send_message(hWndMain, MSG_COMMAND, make_word_pair(IDM_LO_POSITION, COMMAND_FROM_MENU), 0);
    // Read without a settle() in between, so the letter can only have arrived while the item was
    // being handled.
    EXPECT_STREQ(command_line, ">P");
    // Removes the P and the latched key, or the letters of FT would be added to them.
    clear_command_line();
    first_key_latch = 0;
    send_message(hWndMain, MSG_COMMAND, make_word_pair(IDM_FOURIER_TRANSFORM, COMMAND_FROM_MENU), 0);
    // The item has returned but its letters still wait in the queue, so the line shows the bare
    // prompt. After settle() they have been typed and the command has moved to the previous line.
    EXPECT_STREQ(command_line, ">");
    ASSERT_TRUE(settle());
    EXPECT_EQ(std::string(previous_line).rfind(">FT", 0), 0u);
    // Emptied first, so that the bitmap found below must come from this item. There is again no
    // settle(): the copy has to be finished when the send returns.
    clipboard_empty();
    send_message(hWndMain, MSG_COMMAND, make_word_pair(IDM_COPY_BITMAP, COMMAND_FROM_MENU), 0);
    clipboard_bitmap bitmap;
    EXPECT_TRUE(clipboard_get_bitmap(&bitmap));
}

TEST_F(MenuTest, In2DThePlotItemsPostTheirFirstLetterOnly) {
    display_2D_on = 1;
    EXPECT_EQ(posted_by(IDM_CONTOUR_PLOT), "C");
    EXPECT_EQ(posted_by(IDM_INTENSITY_PLOT), "I");
    display_2D_on = 0;
}

TEST_F(MenuTest, LinkAndDualDisplayAreRefusedInsideASubRoutine) {
    for (int id : {IDM_LINK, IDM_ENTER_DUAL_DISPLAY}) {
        SCOPED_TRACE(id);
        ZO_active = 1;  // the zoom is a sub-routine that blocks them
        // The loop runs twice and compares the logs whole, so a box or beep of the first id would
        // spoil the check of the second.
        clear_box_log();
        clear_beep_log();
        EXPECT_EQ(posted_by(id), "");
        EXPECT_EQ(boxes(), std::vector<std::string>{SUBROUTINE_ACTIVE_TEXT});
        // One beep, of kind 0, goes with the refusal.
        EXPECT_EQ(beep_log(), std::vector<unsigned>{0});
        // With the sub-routine left, the same item must work at once, which shows that the refusal
        // depends on this flag and leaves nothing behind.
        ZO_active = 0;
        EXPECT_EQ(posted_by(id), id == IDM_LINK ? "LI" : "DD");
    }
}

TEST_F(MenuTest, TogglesSwitchTheirFlagAndCheckMark) {
    struct {
        int id;
        // Points at the program's own flag, so the loop can watch it directly and compare it with
        // the check mark.
        int16_t* flag;
    } cases[] = {{IDM_AUTO_TAILER_READ, &auto_tailer_read},
                 {IDM_AUTO_TAILER_OVERWRITE, &auto_tailer_overwrite},
                 {IDM_HELPER_WINDOWS, &helper_windows}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        const int16_t before = *c.flag;
        // The first round must flip the flag and the second bring it back, whatever it was at the
        // start: from 0 it goes to 1 and 0, from 1 to 0 and 1. The test thus leaves the switch as
        // it found it.
        for (int round = 1; round <= 2; ++round) {
            choose(c.id);
            const bool on = round == 1 ? before == 0 : before != 0;
            EXPECT_EQ(*c.flag, on ? 1 : 0);
            // The check mark is stored apart from the flag, so both are tested; a toggle that
            // changed just one of them would mislead the user.
            EXPECT_EQ((menu_item_state(hMainMenu, c.id) & MENU_CHECKED) != 0, on);
        }
    }
}

TEST_F(MenuTest, ExitClosesThroughTheSaveQuestion) {
    data_modified = 1;
    // Scripted by the text of the box before the item is chosen, because the question is asked and
    // answered inside choose().
    headless::answer_box_containing("Save current changes", ID_CANCEL);
    choose(IDM_EXIT);
    // An ASSERT, so that the next line does not index an empty list.
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_NE(boxes()[0].find("Save current changes"), std::string::npos);
    EXPECT_TRUE(is_window(hWndMain));  // Cancel keeps it open
    // With the changes marked as saved, the same item must close the window without needing an
    // answer.
    data_modified = 0;
    choose(IDM_EXIT);
    EXPECT_FALSE(is_window(hWndMain));
}

TEST_F(MenuTest, DirectActionsReachTheirOwners) {
    struct {
        const char* name;
        int id;
        const char* unavailable;  // the feature whose owner is missing
    } cases[] = {
        {"net time", IDM_NET_TIME, ""},  // no time library: nothing happens
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        forget_seen();
        choose(c.id);
        EXPECT_EQ(unavailable(), c.unavailable);
        if (*c.unavailable) {
            EXPECT_EQ(status(), std::string(c.unavailable) + " is not available yet");
        }
    }
    EXPECT_EQ(ZO_active, 0) << "the zoom cannot be entered yet";
    // A zoom that is on is left by the same item.
    ZO_active = 1;
    // Clears the pane first, so that the empty result below speaks for this command and not for an
    // older message.
    forget_seen();
    choose(IDM_ZOOM);
    EXPECT_EQ(ZO_active, 0);
    EXPECT_EQ(unavailable(), "");
}

TEST_F(MenuTest, MetafilesToFilesAskForANameFirst) {
    const struct {
        int id;
        const char* name;
        // The first four bytes the file must have. They tell the standard, placeable and enhanced
        // kinds apart; the two enhanced rows share the same start and differ by file name.
        std::vector<std::uint8_t> start;
    } cases[] = {
        {IDM_WMF_TO_FILE, "plot.wmf", {1, 0, 9, 0}},
        {IDM_PLACEABLE_WMF_TO_FILE, "plot_placeable.wmf", {0xD7, 0xCD, 0xC6, 0x9A}},
        {IDM_EMF_TO_FILE, "plot.emf", {1, 0, 0, 0}},
        {IDM_PRINTER_EMF_TO_FILE, "plot_printer.emf", {1, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = path(std::string("DATA/") + c.name);
        // The save dialog opens while choose() is running, so its answer is laid out beforehand.
        headless::answer_save_file(file);
        choose(c.id);
        std::ifstream in(file, std::ios::binary);
        // Starts as four zeros. If the file is missing or too short to fill them in, the buffer
        // matches none of the rows and the case fails without a separate check.
        std::vector<std::uint8_t> start(4);
        in.read(reinterpret_cast<char*>(start.data()), 4);
        EXPECT_EQ(start, c.start);
    }
    clipboard_empty();
    // A cancelled name must end the command. The clipboard was emptied just before, so a picture
    // found there would mean that the item had written to it instead.
    headless::cancel_chooser("save");
    choose(IDM_EMF_TO_FILE);
    std::vector<std::uint8_t> bytes;
    EXPECT_FALSE(clipboard_get_data(CLIPBOARD_ENHANCED_METAFILE, &bytes)) << "no name, no picture";
}

TEST_F(MenuTest, MetafileItemsPutPicturesOnTheClipboard) {
    const struct {
        int id;
        const char* format;
    } cases[] = {{IDM_WMF_TO_CLIPBOARD, CLIPBOARD_STANDARD_METAFILE},
                 {IDM_EMF_TO_CLIPBOARD, CLIPBOARD_ENHANCED_METAFILE},
                 {IDM_PRINTER_EMF_TO_CLIPBOARD, CLIPBOARD_ENHANCED_METAFILE}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        // Two of the rows expect the same enhanced format, so a picture left by one of them would
        // let the other pass without doing anything.
        clipboard_empty();
        choose(c.id);
        std::vector<std::uint8_t> bytes;
        EXPECT_TRUE(clipboard_get_data(c.format, &bytes));
    }
}

TEST_F(MenuTest, PeakAndViewSwitchesFlipTheirFlag) {
    struct {
        int id;
        int (*flag)();
        // The flag's value when the program starts. The test also depends on it being right, since
        // the first choice must give its opposite.
        int start;
    } cases[] = {{IDM_DP_LABELS_IN_HZ, get_peak_labels_hz, 0},
                 {IDM_DP_INFO_LABEL, get_peak_info_label, 0},
                 {IDM_DP_SNAP_TO_PEAK, get_DP_snap_to_peak, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        forget_seen();
        choose(c.id);
        EXPECT_EQ(c.flag(), !c.start);
        EXPECT_EQ(unavailable(), "");
        // The second choice returns the flag to its start value, which shows a real toggle and
        // leaves the setting unchanged for what follows.
        choose(c.id);
        EXPECT_EQ(c.flag(), c.start);
    }
    for (int layout : {3, 1}) {
        // 0 is neither of the two expected layouts, so the item has to set the value itself for
        // the check to hold.
        show.display_layout = 0;
        choose(layout == 3 ? IDM_SHOW_ZOOM_REGION : IDM_SHOW_FULL_SPECTRUM);
        EXPECT_EQ(show.display_layout, layout);
    }
}

// Both roads of help, by keyword and by context, reach the same pages of the manual.
TEST_F(MenuTest, HelpItems) {
    kavo_test::write_manual_pages(dir());
    // Builds the expected path in the test's own folder, where the pages were written just above.
    const auto page = [this](const std::string& name) { return path("manual/" + name); };
    struct {
        const char* name;
        int id;
        // Selects the road of help. The rows for the file format, support and the program expect
        // the same page on both; a sub-routine's help with none active expects commands.html with
        // 0 and index.html with 1.
        int html;
        std::string request;
    } cases[] = {
        {"help on the program", IDM_HELP_CONTENTS, 0, page("index.html")},
        {"a sub-routine's help item with none active: the index", IDM_SUBROUTINE_HELP, 0,
         page("commands.html")},
        {"data file format", IDM_HELP_FILE_FORMAT, 0, page("format.html")},
        {"technical support", IDM_TECHNICAL_SUPPORT, 0, page("support.html")},
        {"data file format, HTML", IDM_HELP_FILE_FORMAT, 1, page("format.html")},
        {"technical support, HTML", IDM_TECHNICAL_SUPPORT, 1, page("support.html")},
        {"help on the program, HTML", IDM_HELP_CONTENTS, 1, page("index.html")},
        {"a sub-routine's help item with none active, HTML", IDM_SUBROUTINE_HELP, 1, page("index.html")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        use_html_help = static_cast<int16_t>(c.html);
        clear_system_requests();
        choose(c.id);
        // Exactly one request is wanted, and the ASSERT also keeps the index below from reaching
        // into an empty list.
        ASSERT_EQ(system_requests().size(), 1u);
        EXPECT_EQ(system_requests()[0].kind, "help");
        EXPECT_EQ(system_requests()[0].detail, c.request);
    }
}

// Headless, the bar takes its room without laying its titles out, and before the menu's popups are
// on it: the room must be the height the bar's own layout gives, with the popups on it, for the
// menu the program starts with and for every menu it puts there.
TEST_F(MenuTest, EachMenuOnTheBarTakesTheRoomItsOwnLayoutGives) {
    // The height above the client area is the room the bar takes. It has to be read before
    // window_menu_bar() is called, because that call fills the bar and the value set at start-up
    // would no longer be the one tested.
    const int started_room = client_widget(hWndMain)->y();
    QMenuBar* bar = window_menu_bar(hWndMain);  // the popups go on the bar now
    ASSERT_NE(bar, nullptr);
    // Kept so that it can be put back after each menu on trial.
    const HMENU started_with = get_menu(hWndMain);
    ASSERT_NE(started_with, nullptr);
    EXPECT_EQ(started_room, bar->sizeHint().height()) << "at start-up";
    for (const menu_resource* m : all_menu_resources()) {
        SCOPED_TRACE(m->name);
        const HMENU menu = load_menu(m->name, m->entries, m->count);
        ASSERT_TRUE(set_menu(hWndMain, menu));
        // Read before the bar is asked for again, for the same reason as at start-up.
        const int room = client_widget(hWndMain)->y();
        ASSERT_EQ(window_menu_bar(hWndMain), bar);
        // Shows that the popups are on the bar; the height of an empty bar would prove nothing
        // about this menu.
        EXPECT_FALSE(bar->actions().isEmpty());
        EXPECT_EQ(room, bar->sizeHint().height());
        // The program's own menu goes back first, so that the menu destroyed next is no longer the
        // one on the window. The test loaded that menu and destroys it itself.
        ASSERT_TRUE(set_menu(hWndMain, started_with));
        destroy_menu(menu);
    }
}

TEST_F(MenuTest, AboutShowsTheSystemAndBuildLines) {
    // Scripted before the item is chosen, because the dialog opens inside choose() and needs its
    // click on OK to close.
    headless::script_dialog("AboutBox", {headless::click(DIALOG_ID_OK)});
    choose(IDM_ABOUT);
    // Makes sure that the dialog was shown once before the last record is taken from the log.
    ASSERT_EQ(about_boxes(), 1);
    const dialog_record& about = headless::dialogs().back();
    EXPECT_EQ(about.result, DIALOG_ID_OK);
    // Only the labels are compared, since the text after them depends on the machine and the
    // build.
    EXPECT_EQ(about.opened.text(ABOUT_OS_FIELD).rfind("Current OpSys = ", 0), 0u);
    EXPECT_EQ(about.opened.text(ABOUT_COMPILE_FIELD).rfind("Compile Date: ", 0), 0u);
}

TEST_F(MenuTest, AcceleratorsGiveTheirCommands) {
    struct {
        const char* name;
        unsigned vkey;
        unsigned modifiers;
        // Whether a bitmap must be on the clipboard afterwards. It is checked in both directions,
        // so the metafile keys must not leave a bitmap.
        bool bitmap;
        const char* picture;  // the metafile put on the clipboard, "" for none
    } cases[] = {
        {"Ctrl+C copies the display", 'C', KEYSTATE_CONTROL, true, ""},
        {"Ctrl+Insert copies the display", VKEY_INSERT, KEYSTATE_CONTROL, true, ""},
        {"Alt+Shift+C", 'C', KEYSTATE_ALT | KEYSTATE_SHIFT, false, CLIPBOARD_STANDARD_METAFILE},
        {"Alt+Shift+E", 'E', KEYSTATE_ALT | KEYSTATE_SHIFT, false, CLIPBOARD_ENHANCED_METAFILE},
        {"Alt+Shift+P", 'P', KEYSTATE_ALT | KEYSTATE_SHIFT, false, CLIPBOARD_ENHANCED_METAFILE},
        {"Ctrl+Alt+L asks for a file", 'L', KEYSTATE_CONTROL | KEYSTATE_ALT, false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        forget_seen();
        // Several rows expect the same kind of content, so each starts from an empty clipboard and
        // has to put its own there.
        clipboard_empty();
        headless::press(c.vkey, c.modifiers);
        ASSERT_TRUE(settle());
        clipboard_bitmap bitmap;
        EXPECT_EQ(clipboard_get_bitmap(&bitmap), c.bitmap);
        std::vector<std::uint8_t> bytes;
        // Rows without a format name skip this check and rest on the bitmap and status
        // comparisons.
        if (*c.picture) {
            EXPECT_TRUE(clipboard_get_data(c.picture, &bytes));
        }
        EXPECT_EQ(unavailable(), "");
    }
}

}  // namespace
