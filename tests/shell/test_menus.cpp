// Menu commands: the menus as data, the characters each item posts or sends, the items that act at
// once, and the accelerators, through the program started headless.
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "data/dataset.h"
#include "data/tailer.h"
#include "platform/clipboard.h"
#include "platform/dialog.h"
#include "platform/keys.h"
#include "platform/menu.h"
#include "platform/messages.h"
#include "platform/qt/queue_internal.h"
#include "platform/system.h"
#include "resources/menus.h"
#include "shell/help.h"
#include "shell/key_dispatch.h"
#include "shell/menu_commands.h"
#include "shell/standins_menus.h"
#include "shell/standins_subr.h"
#include "test_startup_fixture.h"

namespace {

using kavo_test::ProgramTest;

// ---- The menus as data --------------------------------------------------------------------------------

// Items that only inform or are handled elsewhere (the sub-routines' mouse and keyboard-only hints,
// and two main-menu items that do nothing).
const std::set<int> ITEMS_WITHOUT_ACTION = {786,   791,   894, 901, 32775, 32776, 32777, 32778, 933,
                                            966,   970,   857, 858, 971,   859,   860,   861,   862,
                                            32781, 32780, 750, 748, 751,   749,   32793, 1245};

struct menu_item {
    const menu_resource* menu;
    int id;
    std::string text;
};
std::vector<menu_item> all_items() {
    std::vector<menu_item> items;
    for (const menu_resource* m : all_menu_resources())
        for (int i = 0; i < m->count; ++i)
            if (m->entries[i].kind == MENU_ITEM) items.push_back({m, m->entries[i].id, m->entries[i].text});
    return items;
}
std::string key_hint(const std::string& text) {
    const size_t tab = text.find('\t');
    return tab == std::string::npos ? "" : text.substr(tab + 1);
}

TEST(MenuResources, EveryItemActsExceptTheInformativeOnes) {
    for (const menu_item& item : all_items()) {
        SCOPED_TRACE(std::string(item.menu->name) + " " + std::to_string(item.id) + " " + item.text);
        EXPECT_EQ(has_menu_action(item.id), ITEMS_WITHOUT_ACTION.count(item.id) == 0);
    }
}

// One id, one action: two items of a menu that share an id must stand for the same key.
TEST(MenuResources, ItemsSharingAnIdShareTheirKey) {
    const std::vector<menu_item> items = all_items();
    for (const menu_item& a : items)
        for (const menu_item& b : items)
            if (a.menu == b.menu && a.id == b.id) {
                SCOPED_TRACE(std::string(a.menu->name) + " " + std::to_string(a.id));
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
    EXPECT_NE(find_menu_resource(MAIN_MENU_ID), nullptr);
    EXPECT_EQ(find_menu_resource(1267), nullptr);
    EXPECT_EQ(find_accelerator_resource(1268), nullptr);
}

TEST(MenuResources, HelpTextsByItem) {
    struct {
        int id;
        const char* text;
    } cases[] = {
        {954, "Execute forward Fourier Transform"},
        {762, "Version, owner, and support information"},
        {1264, "Zero Real data"},
        {761, ""},
        {889, ""},
        {1205, ""},
        {32790, ""},
    };
    for (const auto& c : cases) EXPECT_STREQ(menu_help_text(c.id), c.text) << c.id;
}

// ---- Through the program ------------------------------------------------------------------------------

class MenuTest : public ProgramTest {
   protected:
    void SetUp() override {
        ProgramTest::SetUp();
        ASSERT_TRUE(start(""));
        menus_standins().reset();
        subr_standins().reset();
        clear_system_requests();
        calls().clear();
        clear_box_log();
        clear_dialog_log();
        set_two_letter_mode(1);
    }
    void TearDown() override {
        set_two_letter_mode(1);
        use_html_help = 0;
        ProgramTest::TearDown();
    }
    // The characters an item posts, as text ("\\r" for Enter, "^B" for control keys): the item is
    // sent, the characters it left in the queue are read, then the program runs them.
    std::string posted_by(int id) {
        EXPECT_TRUE(settle());
        send_message(hWndMain, MSG_COMMAND, make_word_pair(static_cast<unsigned>(id), COMMAND_FROM_MENU), 0);
        std::string out;
        for (const queued_message& m : queue_messages()) {
            if (m.window != hWndMain || m.id != MSG_CHAR) continue;
            const int code = static_cast<int>(m.wparam);
            if (code == '\r')
                out += "\\r";
            else if (code < 32)
                out += "^" + std::string(1, static_cast<char>('@' + code));
            else
                out += static_cast<char>(code);
        }
        EXPECT_TRUE(settle());
        return out;
    }
    void choose(int id) {
        post_message(hWndMain, MSG_COMMAND, make_word_pair(static_cast<unsigned>(id), COMMAND_FROM_MENU), 0);
        ASSERT_TRUE(settle());
    }
    // What the stand-ins of the menu commands' and the sub-routines' neighbours were asked.
    std::vector<std::string> seen() {
        std::vector<std::string> all = menus_standins().calls;
        for (const std::string& c : subr_standins().calls) all.push_back(c);
        return all;
    }
    void forget_seen() {
        menus_standins().calls.clear();
        subr_standins().calls.clear();
    }
};

TEST_F(MenuTest, ItemsPostTheirCharactersEnterOnlyWhenCommandsWaitForIt) {
    struct {
        const char* name;
        int id;
        int two_letter;
        const char* chars;
    } cases[] = {
        {"FT in two-letter mode", 954, 1, "FT"},
        {"FT in Enter mode", 954, 0, "FT\\r"},
        {"Fit baseline", 930, 1, "FB"},
        {"Fit baseline in Enter mode", 930, 0, "FB\\r"},
        {"a sub-routine key never takes Enter", 788, 0, "L"},
        {"leaving a sub-routine", 1205, 1, "\\r"},
        {"undo", 1228, 0, "^Z"},
        {"zoom region in ZO", 1255, 1, "^E"},
        {"link slot 1 (tool bar)", 753, 0, "A1\\r"},
        {"automatic integration (tool bar)", 774, 1, "AI"},
        {"the DP clipboard display has its own id", 889, 1, "^B"},
        {"DP clears its selected peaks", 888, 1, "C"},
        {"BU math key", 803, 1, "+"},
        {"IP contour form without Enter", 1033, 0, "CP"},
        {"data table", 32789, 0, "DT"},
        {"data table clear", 32790, 1, "2FDT CLEAR\\r2N\\r"},
        {"data table clear in Enter mode", 32790, 0, "DT CLEAR\\r2N\\r"},
        {"data table to the clipboard", 32791, 1, "2FDT CLIP\\r2N\\r"},
        {"contour plot outside the 2D display", 854, 0, "CP\\r"},
        {"automatic integration item does nothing", 32793, 1, ""},
        {"extract line does nothing", 1245, 1, ""},
        {"an id of no item", 2000, 1, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        set_two_letter_mode(c.two_letter);
        EXPECT_EQ(posted_by(c.id), c.chars);
        clear_command_line();
        first_key_latch = 0;
    }
}

// The posted letters take the road of typing: FT runs at its second letter.
TEST_F(MenuTest, TheTransformItemRunsTheTransform) {
    choose(954);
    EXPECT_EQ(std::string(previous_line).rfind(">FT", 0), 0u);
    EXPECT_STREQ(command_line, ">");
}

// Sent characters reach the key handler before the item returns; posted ones after it.
TEST_F(MenuTest, SentCharactersArriveBeforeTheItemReturns) {
    set_two_letter_mode(0);
    send_message(hWndMain, MSG_COMMAND, make_word_pair(1147, COMMAND_FROM_MENU), 0);
    EXPECT_STREQ(command_line, ">P");
    clear_command_line();
    first_key_latch = 0;
    send_message(hWndMain, MSG_COMMAND, make_word_pair(954, COMMAND_FROM_MENU), 0);
    EXPECT_STREQ(command_line, ">");
    ASSERT_TRUE(settle());
    EXPECT_EQ(std::string(previous_line).rfind(">FT", 0), 0u);
    clipboard_empty();
    send_message(hWndMain, MSG_COMMAND, make_word_pair(845, COMMAND_FROM_MENU), 0);
    clipboard_bitmap bitmap;
    EXPECT_TRUE(clipboard_get_bitmap(&bitmap));
}

TEST_F(MenuTest, In2DThePlotItemsPostTheirFirstLetterOnly) {
    standin_set_2D_display(1);
    EXPECT_EQ(posted_by(854), "C");
    EXPECT_EQ(posted_by(1019), "I");
    standin_set_2D_display(0);
}

TEST_F(MenuTest, LinkAndDualDisplayAreRefusedInsideASubRoutine) {
    for (int id : {1071, 876}) {
        SCOPED_TRACE(id);
        ZO_active = 1;  // the zoom is a sub-routine that blocks them
        clear_box_log();
        clear_beep_log();
        EXPECT_EQ(posted_by(id), "");
        EXPECT_EQ(boxes(), std::vector<std::string>{SUBROUTINE_ACTIVE_TEXT});
        EXPECT_EQ(beep_log(), std::vector<unsigned>{0});
        ZO_active = 0;
        EXPECT_EQ(posted_by(id), id == 1071 ? "LI" : "DD");
    }
}

TEST_F(MenuTest, TogglesSwitchTheirFlagAndCheckMark) {
    struct {
        int id;
        int16_t* flag;
    } cases[] = {{795, &auto_tailer_read}, {796, &auto_tailer_overwrite}, {961, &helper_windows}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        const int16_t before = *c.flag;
        for (int round = 1; round <= 2; ++round) {
            choose(c.id);
            const bool on = round == 1 ? before == 0 : before != 0;
            EXPECT_EQ(*c.flag, on ? 1 : 0);
            EXPECT_EQ(menu_item_state(hMainMenu, c.id) & MENU_CHECKED, on ? MENU_CHECKED : 0);
        }
    }
}

TEST_F(MenuTest, ExitClosesThroughTheSaveQuestion) {
    data_modified = 1;
    headless::answer_box_containing("Save current changes", ID_CANCEL);
    choose(919);
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_NE(boxes()[0].find("Save current changes"), std::string::npos);
    EXPECT_TRUE(is_window(hWndMain));  // Cancel keeps it open
    data_modified = 0;
    choose(919);
    EXPECT_FALSE(is_window(hWndMain));
}

TEST_F(MenuTest, DirectActionsReachTheirOwners) {
    struct {
        const char* name;
        int id;
        std::vector<std::string> calls;
    } cases[] = {
        {"print in BU", 812, {"do_print"}},
        {"print in IP", 1039, {"do_print"}},
        {"standard metafile to the clipboard", 851, {"save_metafile (none) 0"}},
        {"enhanced metafile to the clipboard", 847, {"write_enhanced_metafile (none) 0"}},
        {"printer metafile to the clipboard", 849, {"write_enhanced_metafile (none) 1"}},
        {"page set-up", 1139, {"page_setup_dialog"}},
        {"clip the bottom projection", 1020, {"clip bottom"}},
        {"a top projection from a file",
         1031,
         {"load_edge_projection 0 0", "show_edge_projection 0 1", "check_projection_menu"}},
        {"a left projection from a file",
         1029,
         {"load_edge_projection 3 0", "show_edge_projection 3 1", "check_projection_menu"}},
        {"display dialog", 1227, {"DisplayBox"}},
        {"zoom", 1261, {"enter_zoom"}},
        {"net time", 1107, {"do_NetTime"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        forget_seen();
        choose(c.id);
        EXPECT_EQ(seen(), c.calls);
    }
    forget_seen();
    choose(1261);
    EXPECT_EQ(ZO_active, 0);
    EXPECT_EQ(seen(), std::vector<std::string>{"leave_zoom"});
}

TEST_F(MenuTest, MetafilesToFilesAskForANameFirst) {
    headless::answer_save_file(path("DATA/plot.wmf"));
    choose(853);
    headless::cancel_chooser("save");
    choose(848);
    EXPECT_EQ(seen(), std::vector<std::string>{"save_metafile " + path("DATA/plot.wmf") + " 1"});
}

TEST_F(MenuTest, PeakAndViewSwitchesFlipTheirFlag) {
    struct {
        int id;
        int (*flag)();
    } cases[] = {{892, get_peak_labels_hz}, {893, get_peak_info_label}, {899, get_DP_snap_to_peak}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        choose(c.id);
        EXPECT_EQ(c.flag(), 1);
        choose(c.id);
        EXPECT_EQ(c.flag(), 0);
    }
    for (int layout : {3, 1}) {
        show.display_layout = 0;
        choose(layout == 3 ? 928 : 955);
        EXPECT_EQ(show.display_layout, layout);
    }
}

TEST_F(MenuTest, HelpItems) {
    const std::string hlp = help_file;
    const std::string chm = path("kavohtml.chm");
    struct {
        const char* name;
        int id;
        int html;
        std::string request;
    } cases[] = {
        {"help on the program", 960, 0, hlp},
        {"a sub-routine's help item", 844, 0, hlp + "#" + HELP_INDEX_TOPIC},
        {"data file format", 829, 0, hlp + "#CDFF"},
        {"technical support", 1220, 0, hlp + "#Technical Support"},
        {"data file format, HTML", 829, 1, chm + "#context 3"},
        {"technical support, HTML", 1220, 1, chm + "#context 13"},
        {"help on the program, HTML", 960, 1, chm},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        use_html_help = static_cast<int16_t>(c.html);
        clear_system_requests();
        choose(c.id);
        ASSERT_EQ(system_requests().size(), 1u);
        EXPECT_EQ(system_requests()[0].kind, "help");
        EXPECT_EQ(system_requests()[0].detail, c.request);
    }
}

TEST_F(MenuTest, AboutShowsTheSystemAndBuildLines) {
    headless::script_dialog("AboutBox", {headless::click(DIALOG_ID_OK)});
    choose(762);
    ASSERT_EQ(about_boxes(), 1);
    const dialog_record& about = headless::dialogs().back();
    EXPECT_EQ(about.result, DIALOG_ID_OK);
    EXPECT_EQ(about.opened.text(709).rfind("Current OpSys = ", 0), 0u);
    EXPECT_EQ(about.opened.text(619).rfind("Compile Date: ", 0), 0u);
}

TEST_F(MenuTest, AcceleratorsGiveTheirCommands) {
    struct {
        const char* name;
        unsigned vkey;
        unsigned modifiers;
        bool bitmap;
        std::vector<std::string> calls;
    } cases[] = {
        {"Ctrl+C copies the display", 'C', KEYSTATE_CONTROL, true, {}},
        {"Ctrl+Insert copies the display", VKEY_INSERT, KEYSTATE_CONTROL, true, {}},
        {"Alt+Shift+C", 'C', KEYSTATE_ALT | KEYSTATE_SHIFT, false, {"save_metafile (none) 0"}},
        {"Alt+Shift+E", 'E', KEYSTATE_ALT | KEYSTATE_SHIFT, false, {"write_enhanced_metafile (none) 0"}},
        {"Alt+Shift+P", 'P', KEYSTATE_ALT | KEYSTATE_SHIFT, false, {"write_enhanced_metafile (none) 1"}},
        {"Ctrl+Alt+L asks for a file", 'L', KEYSTATE_CONTROL | KEYSTATE_ALT, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        forget_seen();
        clipboard_empty();
        headless::press(c.vkey, c.modifiers);
        ASSERT_TRUE(settle());
        clipboard_bitmap bitmap;
        EXPECT_EQ(clipboard_get_bitmap(&bitmap), c.bitmap);
        EXPECT_EQ(seen(), c.calls);
    }
}

}  // namespace
