// LinkBox, played by scripts: the field the commands focus, the Execute buttons that start a link
// once the dialog has closed, the strings and the limit edited at once and put back by Cancel. And
// the dialogs of the 2D display's contour levels and colours.
#include <cstring>
#include <string>

#include "display/ip_levels.h"
#include "resources/link_dialogs.h"
#include "shell/link_dialogs.h"
#include "shell/links.h"
#include "test_inline_fixture.h"

namespace {

using kavo_test::InlineTest;

class LinkDialogTest : public InlineTest {
   protected:
    void SetUp() override {
        InlineTest::SetUp();
        clear_dialog_log();
        for (int n = 0; n < LINK_COUNT; ++n)
            std::snprintf(link_strings[n], LINK_STRING_SIZE, "MH %d,", n + 1);
        set_link_limit(5);
    }
    void TearDown() override {
        end_link(hWndMain);
        InlineTest::TearDown();
    }
    static void script(const std::string& text) {
        std::string error;
        ASSERT_TRUE(headless::script_dialog("LinkBox", text, &error)) << error;
    }
    static const dialog_record& last_dialog() { return headless::dialogs().back(); }
};

// Each command opens the dialog with its link's field focused and "None" marked; OK without an
// Execute button starts nothing.
TEST_F(LinkDialogTest, CommandsFocusTheirLink) {
    struct Case {
        const char* line;
        int link;
    } cases[] = {{">L5", 5}, {">L0", 0}, {">L9", 9}, {">LI", 1}, {">L1", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        clear_dialog_log();
        link_to_run = 4;
        script("click 1");
        EXPECT_EQ(interpret(c.line), 1);
        ASSERT_EQ(headless::dialogs().size(), 1u);
        const dialog_snapshot& opened = last_dialog().opened;
        EXPECT_EQ(opened.focus, link_field_id(c.link));
        EXPECT_TRUE(opened.focus_all_selected);
        EXPECT_TRUE(opened.checked(LINK_EXECUTE_NONE));
        EXPECT_EQ(link_to_run, -1);
        EXPECT_EQ(link_running, 0);
    }
    // The fields show the strings and the limit.
    const dialog_snapshot& opened = last_dialog().opened;
    EXPECT_EQ(opened.text(link_field_id(3)), "MH 4,");
    EXPECT_EQ(opened.text(link_field_id(0)), "MH 1,");
    EXPECT_EQ(opened.text(LINK_LIMIT_FIELD), "5");
}

// An Execute button and OK start that link at once; Cancel starts nothing and puts back the
// strings and the limit.
TEST_F(LinkDialogTest, ExecuteStartsTheChosenLinkOnlyAfterOk) {
    script("set 465 \"AO\"; click 103; click 1");
    EXPECT_EQ(interpret(">L5"), 1);
    EXPECT_EQ(link_running, 1);
    EXPECT_EQ(link_to_run, 3);
    EXPECT_STREQ(link_strings[3], "AO") << "edits stay after OK";
    end_link(hWndMain);

    script("set 465 \"XX\"; set 473 \"9\"; click 103; click 2");
    EXPECT_EQ(interpret(">L5"), 1);
    EXPECT_EQ(link_running, 0);
    EXPECT_EQ(link_to_run, -1);
    EXPECT_STREQ(link_strings[3], "AO");
    EXPECT_EQ(get_link_limit(), 5);
}

// The started link types its string: MH 4 through Enter.
TEST_F(LinkDialogTest, TheStartedLinkRunsItsCommands) {
    set_two_letter_mode(0);
    std::snprintf(link_strings[4], LINK_STRING_SIZE, "%s", "MH 7,");
    script("click 104; click 1");
    interpret(">L2");
    ASSERT_TRUE(settle());
    EXPECT_EQ(link_running, 0);
    EXPECT_FLOAT_EQ(MH, 7.0f);
}

TEST_F(LinkDialogTest, LimitAndLinkTextsAreTakenWithinTheirBounds) {
    const std::string long_text(100, 'x');
    script("set 473 \"-2\"; set 468 \"" + long_text + "\"; click 1");
    interpret(">L6");
    EXPECT_EQ(get_link_limit(), 0);
    EXPECT_EQ(std::string(link_strings[6]), long_text.substr(0, 79));
    EXPECT_EQ(run_link_string(), 1) << "nothing chosen";
}

// ---- LvlArray and ColorArray ------------------------------------------------------------------------

class LevelDialogTest : public InlineTest {
   protected:
    void SetUp() override {
        InlineTest::SetUp();
        clear_dialog_log();
        set_color_level_count(6);
    }
    static void script(const char* name, const std::string& text) {
        std::string error;
        ASSERT_TRUE(headless::script_dialog(name, text, &error)) << error;
    }
    static const dialog_record& last_dialog() { return headless::dialogs().back(); }
};

// With 6 levels, rows 1 to 5 are filled; a row beyond them can still be typed into; OK keeps the
// edits and Cancel puts back every level, typed rows beyond the count included.
TEST_F(LevelDialogTest, LevelMultipliers) {
    script("LvlArray", "set 480 \"3.5\"; set 486 \"99\"; click 1");
    EXPECT_EQ(interpret(">LV"), 1);
    const dialog_snapshot& opened = last_dialog().opened;
    EXPECT_EQ(opened.text(level_field_id(1)), "    1.000");
    EXPECT_EQ(opened.text(level_field_id(5)), "   16.000");
    for (int n = 6; n <= 10; ++n) EXPECT_EQ(opened.text(level_field_id(n)), "") << n;
    EXPECT_EQ(opened.focus, level_field_id(1));
    EXPECT_TRUE(opened.focus_all_selected);
    EXPECT_EQ(last_dialog().result, 1);
    EXPECT_FLOAT_EQ(get_contour_level(2), 3.5f);
    EXPECT_FLOAT_EQ(get_contour_level(8), 99.0f);

    script("LvlArray", "set 479 \"7\"; set 487 \"5\"; click 2");
    EXPECT_EQ(interpret(">LV"), 1);
    EXPECT_EQ(last_dialog().result, 0);
    EXPECT_FLOAT_EQ(get_contour_level(1), 1.0f);
    EXPECT_FLOAT_EQ(get_contour_level(9), 256.0f);
    EXPECT_FLOAT_EQ(get_contour_level(2), 3.5f);
}

// Components are integers held to 0 ... 255 by the display; Cancel puts back every component.
TEST_F(LevelDialogTest, LevelColours) {
    const int red_1 = color_field_id(1, 1, false), green_2_minus = color_field_id(2, 2, true);
    const int blue_7 = color_field_id(3, 7, false);
    script("ColorArray", "set " + std::to_string(red_1) + " \"300\"; set " + std::to_string(green_2_minus) +
                             " \"-4\"; set " + std::to_string(blue_7) + " \"17\"; click 1");
    EXPECT_EQ(interpret(">CR"), 1);
    const dialog_snapshot& opened = last_dialog().opened;
    EXPECT_EQ(opened.text(red_1), "192");
    EXPECT_EQ(opened.text(color_field_id(1, 1, true)), "64");
    EXPECT_EQ(opened.text(color_field_id(1, 5, false)), "0");
    EXPECT_EQ(opened.text(color_field_id(1, 6, false)), "");
    EXPECT_EQ(opened.focus, red_1);
    EXPECT_EQ(get_level_color(1, 1), 255);
    EXPECT_EQ(get_level_color(-2, 2), 0);
    EXPECT_EQ(get_level_color(7, 3), 17);

    script("ColorArray",
           "set " + std::to_string(red_1) + " \"9\"; set " + std::to_string(blue_7) + " \"1\"; click 2");
    EXPECT_EQ(interpret(">CR"), 1);
    EXPECT_EQ(get_level_color(1, 1), 255);
    EXPECT_EQ(get_level_color(7, 3), 17);
}

}  // namespace
