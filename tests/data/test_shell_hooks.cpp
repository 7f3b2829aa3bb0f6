// The shell actions core code calls: without a shell they change nothing they cannot stand for
// (a link ends, no menu is claimed to be up); with hooks installed, those run instead.
#include <gtest/gtest.h>

#include "data/services.h"
#include "data/shell_hooks.h"
#include "support/recording_services.h"

namespace {

using kavo_test::services;

TEST(ShellHooks, WithoutAShellALinkStillEndsAndNoMenuIsPutUp) {
    install_shell_hooks(shell_hooks{});
    link_running = 1;
    end_link(nullptr);
    EXPECT_EQ(link_running, 0);
    exit_all_subroutines(nullptr);
    EXPECT_EQ(set_mode_menu(nullptr, MODE_MENU_VW), 0);
    EXPECT_EQ(restore_main_menu(nullptr), 0);
    EXPECT_EQ(services().links_ended, 0);
    EXPECT_EQ(services().exit_all_subroutines_calls, 0);
    EXPECT_TRUE(services().menus.empty());
}

TEST(ShellHooks, InstalledActionsRunInPlaceOfTheDefaults) {
    link_running = 1;
    end_link(nullptr);
    exit_all_subroutines(nullptr);
    EXPECT_EQ(set_mode_menu(nullptr, MODE_MENU_VW), 1);
    EXPECT_EQ(restore_main_menu(nullptr), 1);
    EXPECT_EQ(link_running, 0);
    EXPECT_EQ(services().links_ended, 1);
    EXPECT_EQ(services().exit_all_subroutines_calls, 1);
    EXPECT_EQ(services().menus, (std::vector<int>{MODE_MENU_VW, -1}));
}

}  // namespace
