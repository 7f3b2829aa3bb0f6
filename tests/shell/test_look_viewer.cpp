// The file viewer through the keys: LO opens a file and puts up LOOK_MENU, the page keys and the
// letters move the page, N opens LOOKPARMS on the number of lines, Ctrl+C copies the page,
// Return leaves, a second LO opens the remembered file, and F asks for another.
#include <gtest/gtest.h>

#include <string>

#include "data/subroutine_state.h"
#include "display/look.h"
#include "platform/clipboard.h"
#include "platform/keys.h"
#include "resources/look_dialog.h"
#include "test_keys_fixture.h"

namespace {

using kavo_test::KeyRoadTest;

class LookViewerTest : public KeyRoadTest {
   protected:
    void TearDown() override {
        reset_LOOK_state();
        KeyRoadTest::TearDown();
    }
    void press(unsigned key) {
        headless::press(key);
        ASSERT_TRUE(settle());
    }
};

TEST_F(LookViewerTest, KeysMoveThePageAndTheViewerRemembersItsFile) {
    const std::string file = path("raw.bin");
    kavo_test::write_file_bytes(file, std::string(1000, 'x'));
    headless::answer_open_file(file);
    type("LO");
    ASSERT_TRUE(is_LOOK_mode());
    EXPECT_EQ(headless::menu(), "LOOK_MENU");
    EXPECT_EQ(subroutine_depth(0), 1);

    press(VKEY_PAGE_DOWN);
    EXPECT_EQ(get_LOOK_offset(), 300);
    type("x");  // any other letter: a line down
    EXPECT_EQ(get_LOOK_offset(), 310);
    press(VKEY_UP);
    EXPECT_EQ(get_LOOK_offset(), 300);
    EXPECT_EQ(line(), ">");

    headless::script_dialog("LOOKPARMS", {headless::set_field(LOOK_PARMS_LINES, "3"), headless::enter()});
    type("n");
    EXPECT_EQ(headless::dialogs().back().opened.focus, LOOK_PARMS_LINES);
    EXPECT_EQ(get_LOOK_lines(), 3);

    clipboard_empty();
    type("\x03");
    std::string text;
    ASSERT_TRUE(clipboard_get_text(&text));
    EXPECT_EQ(text.rfind("Binary Look at " + file, 0), 0u) << text;
    EXPECT_NE(text.find("\r\n     300   78  78"), std::string::npos) << text;
    EXPECT_NE(text.find("\r\n     320   "), std::string::npos) << text;
    EXPECT_EQ(text.find("\r\n     330   "), std::string::npos) << "three dump lines only";

    type("\r");
    EXPECT_FALSE(is_LOOK_mode());
    EXPECT_NE(headless::menu(), "LOOK_MENU");
    EXPECT_EQ(subroutine_depth(0), 0);

    const size_t choosers = headless::choosers().size();
    type("LO");  // the remembered file, without asking
    EXPECT_TRUE(is_LOOK_mode());
    EXPECT_EQ(headless::choosers().size(), choosers);
    EXPECT_EQ(get_LOOK_offset(), 300);

    headless::cancel_chooser("open");
    type("F");  // another file: cancelled, so the viewer ends
    EXPECT_FALSE(is_LOOK_mode());
    EXPECT_EQ(subroutine_depth(0), 0);
    ASSERT_FALSE(headless::box_texts().empty());
    EXPECT_NE(headless::box_texts().back().find("Therefore, cannot start look."), std::string::npos);
}

}  // namespace
