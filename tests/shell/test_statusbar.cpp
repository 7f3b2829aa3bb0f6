// The status bar: its six parts' layout, the menu help in part 0, the sub-routine title and the lock
// keys, through the program started headless.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/keys.h"
#include "platform/menu.h"
#include "platform/statusbar.h"
#include "platform/window.h"
#include "resources/menu_ids.h"
#include "shell/statusbar.h"
#include "test_startup_fixture.h"

namespace {

using kavo_test::ProgramTest;

class StatusBarTest : public ProgramTest {
   protected:
    void SetUp() override {
        ProgramTest::SetUp();
        set_lock_state(0);
        ASSERT_TRUE(start(""));
    }
    void TearDown() override {
        set_lock_state(0);
        ProgramTest::TearDown();
    }
};

TEST_F(StatusBarTest, PartsFollowTheWidthInAverageCharacters) {
    for (int width : {900, 640, 300}) {
        SCOPED_TRACE(width);
        headless::resize(width, 400);
        ASSERT_TRUE(settle());
        layout_status_bar(hWndMain, hWndStatus);
        int W = 0;
        get_window_rect(hWndStatus, nullptr, nullptr, &W, nullptr);
        const int w = status_bar_char_width(hWndStatus);
        ASSERT_GT(w, 0);
        std::vector<int> expected;
        for (int n : {75, 50, 25, 18, 11, 4}) expected.push_back(std::max(0, W - n * w));
        EXPECT_EQ(get_status_parts(hWndStatus), expected);
        EXPECT_EQ(get_focus(), hWndMain);
    }
}

TEST_F(StatusBarTest, MenuHelpWhileAnItemIsHighlighted) {
    struct {
        int id;
        const char* text;
    } cases[] = {
        {IDM_FOURIER_TRANSFORM, "Execute forward Fourier Transform"},
        {IDM_ZOOM, "Enter Zoom Subroutine"},
        {0, "Ready"},                // the menu was closed
        {IDM_DATA_TABLE_CLEAR, ""},  // an item without help
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        highlight_menu_item(hWndMain, c.id);
        ASSERT_TRUE(settle());
        EXPECT_EQ(headless::status_text(STATUS_MESSAGE), c.text);
    }
}

TEST_F(StatusBarTest, LockKeysShowTheirStateAndAnyKeyTheTitle) {
    struct {
        unsigned vkey;
        status_part part;
        const char* text;
    } cases[] = {
        {VKEY_CAPS_LOCK, STATUS_CAPS, "\tCaps"},
        {VKEY_NUM_LOCK, STATUS_NUM, "\tNum"},
        {VKEY_SCROLL_LOCK, STATUS_SCROLL, "\tScrl"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        headless::press(c.vkey);
        ASSERT_TRUE(settle());
        EXPECT_EQ(headless::status_text(c.part), c.text);
        headless::press(c.vkey);
        ASSERT_TRUE(settle());
        EXPECT_EQ(headless::status_text(c.part), "");
    }
    set_status_text(hWndStatus, STATUS_TITLE, "something else");
    headless::press(VKEY_F1 + 4);
    ASSERT_TRUE(settle());
    EXPECT_EQ(headless::status_text(STATUS_TITLE), subroutine_title);
}

TEST_F(StatusBarTest, StartsWithTheLocksAsTheKeyboardHasThem) {
    destroy_window(hWndMain);
    set_lock_state(KEYSTATE_NUM_LOCK);
    ASSERT_TRUE(start(""));
    EXPECT_EQ(headless::status_text(STATUS_MESSAGE), "Ready");
    EXPECT_EQ(get_status_style(hWndStatus, STATUS_MESSAGE), unsigned{STATUS_NO_BORDER});
    EXPECT_EQ(headless::status_text(STATUS_TITLE), "Base Level");
    EXPECT_EQ(headless::status_text(STATUS_CAPS), "");
    EXPECT_EQ(headless::status_text(STATUS_NUM), "\tNum");
}

// A page printed to a file says where it went, and that stays in part 0 after the command's own
// success, on each road that runs it: at the second letter, at Enter, from the menu, also when the
// file's name is one printed to before. The next command empties the part as usual.
TEST_F(StatusBarTest, ThePrintedFileStaysNamedAfterTheCommandEnds) {
    const struct {
        const char* road;
        std::function<void()> print;
        const char* next;  // a command on the same road
    } roads[] = {
        {"second letter", [] { headless::type("PL"); }, "UF"},
        {"Enter", [] { headless::type("2FPL\r"); }, "UF\r2N\r"},
        {"menu", [] { headless::command(IDM_PRINT); }, "UF"},
    };
    for (const auto& r : roads) {
        SCOPED_TRACE(r.road);
        r.print();
        ASSERT_TRUE(settle());
        const std::string status = headless::status_text(0);
        ASSERT_EQ(status.rfind("Printed to ", 0), 0u) << status;
        const std::string file = status.substr(std::string("Printed to ").size());
        EXPECT_TRUE(std::filesystem::exists(file)) << status;
        // Taken away, the name is free again: the next page goes there and says so all the same.
        EXPECT_EQ(std::filesystem::path(file).filename(), "print-001.pdf");
        std::filesystem::remove(file);
        headless::type(r.next);
        ASSERT_TRUE(settle());
        EXPECT_EQ(headless::status_text(0), "");
    }
}

}  // namespace
