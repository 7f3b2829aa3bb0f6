// The tool bar: its buttons and tooltips, its height, Ctrl+T and the sub-routines that hide it,
// and the configuration key TOOLBAR, through the program started headless.
#include <string>
#include <vector>

#include "data/window_state.h"
#include "manual_pages.h"
#include "platform/listbox.h"
#include "platform/system.h"
#include "platform/toolbar.h"
#include "platform/window.h"
#include "resources/menu_ids.h"
#include "shell/help.h"
#include "shell/key_dispatch.h"
#include "shell/notify_log.h"
#include "shell/toolbar.h"
#include "test_startup_fixture.h"

namespace {

using kavo_test::ProgramTest;

class ToolbarTest : public ProgramTest {
   protected:
    void TearDown() override {
        ProgramTest::TearDown();
        set_toolbar(1);
    }
    bool bar_shown() const {
        const bool shown = hWndTB && is_window(hWndTB) && get_toolbar(hWndMain) == hWndTB;
        EXPECT_EQ(toolbar_height, shown ? window_height(hWndTB) + 1 : 0);
        return shown;
    }
};

TEST_F(ToolbarTest, TwelveButtonsWithTheirCommandsAndTooltips) {
    ASSERT_TRUE(start(""));
    ASSERT_TRUE(bar_shown());
    EXPECT_GT(toolbar_height, 1);
    struct {
        int command;  // 0: a separator
        const char* tip;
    } buttons[] = {
        {IDM_OPEN, "Open"},
        {IDM_SAVE, "Save"},
        {0, ""},
        {IDM_COPY_BITMAP, "Copy"},
        {IDM_PRINT, "Print"},
        {IDM_PAGE_SETUP, "Page Setup"},
        {0, ""},
        {IDM_FOURIER_TRANSFORM, "Fourier Transform"},
        {IDM_MOUSE_PHASE, "Mouse Phase"},
        {IDM_ZOOM, "Zoom"},
        {IDM_AUTO_INTEGRATE, "Automatic Integration"},
        {IDM_PEAK_PICK, "Peak Pick"},
        {0, ""},
        {IDM_RUN_LINK_1, "Run Link #1"},
        {0, ""},
        {IDM_HELP_CONTENTS, "Kavo Help"},
    };
    ASSERT_EQ(toolbar_button_count(hWndTB), 16);
    for (int i = 0; i < 16; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(toolbar_button_command(hWndTB, i), buttons[i].command);
        EXPECT_EQ(toolbar_tooltip(hWndTB, i), buttons[i].tip);
    }
    EXPECT_STREQ(toolbar_tip_text(11), "Kavo Help");
    EXPECT_STREQ(toolbar_tip_text(12), "");
    tooltip_request unknown;
    unknown.command = IDM_FOURIER_TRANSFORM + 1;
    toolbar_button_text(&unknown);
    EXPECT_STREQ(unknown.text, "Invalid Button Index");
}

// The main window's notifications: the tool bar's queries answered, tooltip texts filled, and
// each code named in the log while it is open.
TEST_F(ToolbarTest, NotificationsAreAnsweredAndLoggedWhileTheLogIsOpen) {
    ASSERT_TRUE(start(""));
    const auto notify = [](int code, int id = 0) {
        notify_header header{hWndTB, id, code};
        return send_message(hWndMain, MSG_NOTIFY, static_cast<msg_wparam>(id),
                            reinterpret_cast<msg_lparam>(&header));
    };
    EXPECT_EQ(notify(NOTIFY_TOOLBAR_QUERY_INSERT), 1);
    EXPECT_EQ(notify(NOTIFY_TOOLBAR_QUERY_DELETE), 1);
    EXPECT_EQ(notify(-708), 0);
    EXPECT_EQ(notify(-2), 0);
    EXPECT_EQ(notify_log_window, nullptr);  // closed: nothing is logged

    ASSERT_NE(create_notify_log(hWndMain), nullptr);
    notify(-2);
    notify(-706);
    EXPECT_EQ(toolbar_tooltip(hWndTB, 7), "Fourier Transform");
    notify(-9999);
    const std::vector<std::string> logged = {"NM_CLICK", "TBN_QUERYINSERT", "TTN_NEEDTEXTA", "** Unknown **"};
    EXPECT_EQ(list_box_lines(notify_log_window), logged);
    EXPECT_EQ(list_box_top(notify_log_window), 3);
    notify_log_clear();
    EXPECT_TRUE(list_box_lines(notify_log_window).empty());
    EXPECT_EQ(create_notify_log(hWndMain), nullptr);  // a second call closes it
    EXPECT_EQ(notify_log_window, nullptr);

    char name[32];
    const struct {
        int code;
        const char* name;
        int found;
    } names[] = {{-1, "NM_OUTOFMEMORY", 1},    {-720, "TBN_GETBUTTONINFOW", 1}, {-530, "TTN_NEEDTEXTW", 1},
                 {-209, "PSN_QUERYCANCEL", 1}, {-722, "UDN_DELTAPOS", 1},       {0, "** Unknown **", 0}};
    for (const auto& n : names) {
        EXPECT_EQ(notify_code_name(n.code, name), n.found);
        EXPECT_STREQ(name, n.name);
    }
}

TEST_F(ToolbarTest, ButtonsActAsTheirMenuItems) {
    ASSERT_TRUE(start(""));
    kavo_test::write_manual_pages(dir());
    clear_system_requests();
    ASSERT_TRUE(click_toolbar_button(hWndTB, 15));
    ASSERT_TRUE(settle());
    ASSERT_EQ(system_requests().size(), 1u);
    EXPECT_EQ(system_requests()[0].detail, path("manual/index.html"));
    ASSERT_TRUE(click_toolbar_button(hWndTB, 10));
    ASSERT_TRUE(settle());
    EXPECT_EQ(std::string(previous_line).rfind(">AI", 0), 0u);
}

TEST_F(ToolbarTest, CtrlTHidesAndShowsWithoutChangingTheSetting) {
    ASSERT_TRUE(start(""));
    headless::type("\x14");
    ASSERT_TRUE(settle());
    EXPECT_FALSE(bar_shown());
    EXPECT_EQ(get_toolbar_shown(), 0);
    headless::type("\x14");
    ASSERT_TRUE(settle());
    EXPECT_TRUE(bar_shown());
    EXPECT_EQ(toolbar_wanted, 1);
}

// A sub-routine that needs the whole window hides the bar; Ctrl+T inside it shows the bar again,
// and leaving it applies the user's setting.
TEST_F(ToolbarTest, LeavingASubRoutineAppliesTheUsersSetting) {
    for (const char* setting : {"TRUE", "FALSE"}) {
        SCOPED_TRACE(setting);
        kavo_test::write_file_bytes(path("KAVO.INI"), std::string("TOOLBAR=") + setting + "\n");
        ASSERT_TRUE(start(""));
        const bool wanted = std::string(setting) == "TRUE";
        EXPECT_EQ(bar_shown(), wanted);
        hide_toolbar();
        EXPECT_FALSE(bar_shown());
        toggle_toolbar(hWndMain);
        EXPECT_TRUE(bar_shown());
        restore_toolbar(hWndMain);
        EXPECT_EQ(bar_shown(), wanted);
        destroy_window(hWndMain);
        headless::reset();
        headless::echo_unscripted_boxes(false);
    }
}

// Closing the window lets go of its bars: a handle kept could name a window of the next program
// started in the same process (its memory reused), and that start destroyed its own main window
// when it replaced "the old bar".
TEST_F(ToolbarTest, AClosedWindowLeavesNoBarForTheNextStart) {
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(start(""));
        ASSERT_TRUE(bar_shown());
        destroy_window(hWndMain);
        EXPECT_EQ(hWndMain, nullptr);
        EXPECT_EQ(hWndTB, nullptr);
        EXPECT_EQ(hWndStatus, nullptr);
        headless::reset();
        headless::echo_unscripted_boxes(false);
    }
}

}  // namespace
