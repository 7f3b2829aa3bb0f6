// Help requests by sub-routine, the About box, the window-size dialog of WS and the scale keys,
// through the program started headless.
#include <chrono>
#include <cmath>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "data/path_util.h"
#include "data/services.h"
#include "data/subroutine_state.h"
#include "data/window_state.h"
#include "manual_pages.h"
#include "platform/system.h"
#include "platform/window.h"
#include "shell/about.h"
#include "shell/help.h"
#include "shell/scroll.h"
#include "test_subroutines_fixture.h"

namespace {

using kavo_test::Modes;
using kavo_test::SubroutineTest;

class HelpTest : public SubroutineTest {
   protected:
    void SetUp() override {
        SubroutineTest::SetUp();
        kavo_test::write_manual_pages(dir());
        clear_system_requests();
        clear_dialog_log();
    }
    void TearDown() override {
        use_html_help = 0;
        window_size_x = window_size_y = 0;
        set_debug_messages(0);
        set_system_requests_recorded_only(true);  // as the headless start sets it
        SubroutineTest::TearDown();
    }
    // The one help request Shift+F1 made.
    static std::string shift_F1() {
        clear_system_requests();
        headless::press(VKEY_F1, KEYSTATE_SHIFT);
        EXPECT_TRUE(headless::pump().settled);
        if (system_requests().size() != 1)
            return "(" + std::to_string(system_requests().size()) + " requests)";
        return system_requests()[0].detail;
    }
};

// Both roads (the help file's keywords, the HTML help's contexts) open the active sub-routine's page
// of the manual, the 2D display's too; with none active the keyword road opens the index (the
// command reference), the context road the start page.
TEST_F(HelpTest, ShiftF1OpensTheActiveSubRoutinesPage) {
    const auto page = [this](const std::string& name) { return path("manual/" + name); };
    struct {
        const char* name;
        Modes modes;
        std::string keyword_road;
        std::string context_road;
    } cases[] = {
        {"no sub-routine", {}, page("commands.html"), page("index.html")},
        {"2D display", {"2D"}, page("display_2d.html"), page("display_2d.html")},
        {"add/subtract", {"AS"}, page("add_subtract.html"), page("add_subtract.html")},
        {"integrals", {"ID"}, page("integrals.html"), page("integrals.html")},
        {"zoom", {"ZO"}, page("zoom.html"), page("zoom.html")},
        {"phasing expanded", {"PE"}, page("phase.html"), page("phase.html")},
        {"zoom over the integrals: the integrals",
         {"ZO", "ID"},
         page("integrals.html"),
         page("integrals.html")},
        {"zoom in the 2D display: the 2D display",
         {"2D", "ZO"},
         page("display_2d.html"),
         page("display_2d.html")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        all_off();
        on(c.modes);
        use_html_help = 0;
        EXPECT_EQ(shift_F1(), c.keyword_road);
        use_html_help = 1;
        EXPECT_EQ(shift_F1(), c.context_road);
    }
}

// Without the manual help says where it looked, on F1 as on Shift+F1, instead of doing nothing.
TEST_F(HelpTest, WithoutTheManualHelpSaysSo) {
    std::filesystem::remove_all(path("manual"));
    const auto missing = [this](const std::string& page) {
        return "Cannot find the help page " + path("manual/" + page) +
               ".\nThe manual is installed in the folder manual beside the program.";
    };
    headless::press(VKEY_F1);
    ASSERT_TRUE(settle());
    headless::press(VKEY_F1, KEYSTATE_SHIFT);
    ASSERT_TRUE(settle());
    EXPECT_EQ(box_texts(), (std::vector<std::string>{missing("index.html"), missing("commands.html")}));
}

// Where no program can open a page that is there, help says so, not that the page is missing; the
// Browser key names the program that opens it.
TEST_F(HelpTest, TheBrowserKeyOpensThePageOrHelpSaysThereIsNone) {
    const std::string seen = path("opened.txt");
    const std::string browser = path("browser.sh");
    kavo_test::write_file_bytes(
        browser, "#!/bin/sh\necho \"$1\" > " + seen + ".part && mv " + seen + ".part " + seen + "\n");
    std::filesystem::permissions(browser, std::filesystem::perms::owner_all);
    set_system_requests_recorded_only(false);
    struct {
        const char* name;
        std::string browser;
        std::vector<std::string> boxes;
    } cases[] = {
        {"a browser that is not there",
         path("no-such-browser"),
         {"There is no program to open the page " + path("manual/index.html") +
          ".\nName your browser with the Browser key of KAVO.INI."}},
        {"NONE",
         "NONE",
         {"There is no program to open the page " + path("manual/index.html") +
          ".\nName your browser with the Browser key of KAVO.INI."}},
        {"the Browser key's program", browser, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        clear_box_log();
        std::snprintf(path_now(browser_path), PATH_SIZE, "%s", c.browser.c_str());
        headless::press(VKEY_F1);
        ASSERT_TRUE(settle());
        EXPECT_EQ(box_texts(), c.boxes);
    }
    set_system_requests_recorded_only(true);
    for (int waited = 0; waited < 100 && !std::filesystem::exists(seen); ++waited)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(kavo_test::read_file_bytes(seen), path("manual/index.html") + "\n");
}

// This system takes the modern branch: HTML help can be switched on, and the system's text is
// the running kernel's.
TEST_F(HelpTest, HtmlHelpCanBeSwitchedOn) {
    EXPECT_GT(get_os_version(), 1);
    EXPECT_EQ(std::string(get_os_version_text()).rfind("Linux ", 0), 0u) << get_os_version_text();
    EXPECT_EQ(set_html_help(1), get_os_version());
    EXPECT_EQ(get_html_help(), 1);
}

TEST_F(HelpTest, WithDebugMessagesTheHtmlHelpPathIsShown) {
    use_html_help = 1;
    set_debug_messages(1);
    headless::press(VKEY_F1);
    ASSERT_TRUE(settle());
    EXPECT_EQ(box_texts(), std::vector<std::string>{path("manual/index.html")});
    ASSERT_EQ(system_requests().size(), 1u);
    EXPECT_EQ(system_requests()[0].detail, path("manual/index.html"));
}

TEST_F(HelpTest, WindowSizeMovesTheWindowOnOkOnly) {
    int x0, y0, w0, h0;
    get_window_rect(hWndMain, &x0, &y0, &w0, &h0);
    headless::script_dialog("WINDOW_SIZE", {headless::set_field(707, "640"), headless::set_field(708, "480"),
                                            headless::click(DIALOG_ID_CANCEL)});
    EXPECT_FALSE(do_window_size(hWndMain).ok());
    ASSERT_EQ(headless::dialogs().size(), 1u);
    const dialog_record& first = headless::dialogs()[0];
    EXPECT_EQ(first.opened.text(707), std::to_string(draw_width));
    EXPECT_EQ(first.opened.text(708), std::to_string(draw_height));
    EXPECT_EQ(first.opened.focus, 707);
    EXPECT_TRUE(first.opened.focus_all_selected);
    EXPECT_EQ(std::vector<int>({window_size_x, window_size_y}), std::vector<int>({draw_width, draw_height}));
    int x, y, w, h;
    get_window_rect(hWndMain, &x, &y, &w, &h);
    EXPECT_EQ(std::vector<int>({x, y, w, h}), std::vector<int>({x0, y0, w0, h0}));

    headless::script_dialog("WINDOW_SIZE", {headless::set_field(707, "640"), headless::set_field(708, "480"),
                                            headless::click(DIALOG_ID_OK)});
    EXPECT_TRUE(do_window_size(hWndMain).ok());
    get_window_rect(hWndMain, &x, &y, &w, &h);
    EXPECT_EQ(std::vector<int>({x, y, w, h}), std::vector<int>({1, 1, 641, 481}));
    EXPECT_TRUE(is_window_visible(hWndMain));
    // The next opening offers the size asked last.
    headless::script_dialog("WINDOW_SIZE", {headless::escape()});
    EXPECT_FALSE(do_window_size(hWndMain).ok());
    EXPECT_EQ(headless::dialogs().back().opened.text(707), "640");
}

// The typed commands: WS runs the dialog, HS switches HTML help where the system has it.
TEST_F(HelpTest, WindowSizeAndHtmlHelpCommands) {
    headless::script_dialog("WINDOW_SIZE", {headless::set_field(707, "500"), headless::set_field(708, "300"),
                                            headless::click(DIALOG_ID_OK)});
    type("WS");
    int x, y, w, h;
    get_window_rect(hWndMain, &x, &y, &w, &h);
    EXPECT_EQ(std::vector<int>({x, y, w, h}), std::vector<int>({1, 1, 501, 301}));
    use_html_help = 1;
    type("HS");
    EXPECT_EQ(get_html_help(), 0);
    type("HS");
    EXPECT_EQ(get_html_help(), 1);
    EXPECT_EQ(line(), ">");
}

// Page Up and Down, Up and Down: in the 2D display with the right button held only the slice
// trace changes; otherwise the vertical bar moves.
TEST_F(HelpTest, ScaleKeysByView) {
    struct {
        const char* name;
        Modes modes;
        bool right_button;
        unsigned vkey;
        int scroll_change;  // of vscale_scroll
        std::string status;
    } cases[] = {
        {"Page Up in 2D with the right button", {"2D"}, true, VKEY_PAGE_UP, 5, ""},
        {"Page Down in 2D with the right button", {"2D"}, true, VKEY_PAGE_DOWN, -5, ""},
        {"Up in 2D with the right button", {"2D"}, true, VKEY_UP, 1, ""},
        {"Page Up in 1D", {}, false, VKEY_PAGE_UP, 50, ""},
        {"Page Down in 1D", {}, false, VKEY_PAGE_DOWN, -50, ""},
        {"Page Up in the zoomed 2D display with the right button", {"2D", "ZO"}, true, VKEY_PAGE_UP, 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        all_off();
        on(c.modes);
        set_right_button_down(c.right_button);
        click_y = 33;
        show.vscale_scroll = 0;
        show.vscale = 1;
        send_message(hWndMain, MSG_SIZE, 0, make_point_param(draw_width, draw_height));
        to_status_bar(0, "");
        headless::press(c.vkey);
        ASSERT_TRUE(settle());
        EXPECT_EQ(show.vscale_scroll, c.scroll_change);
        EXPECT_FLOAT_EQ(show.vscale, std::pow(2.0f, c.scroll_change / 100.0f));
        EXPECT_EQ(status(), c.status);
        set_right_button_down(0);
    }
}

}  // namespace
