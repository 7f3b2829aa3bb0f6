// The start-up defaults, with and without a configuration file.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "analysis/settings.h"
#include "data/dataset.h"
#include "data/path_util.h"
#include "data/services.h"
#include "data/subroutine_state.h"
#include "data/window_state.h"
#include "display/axes.h"
#include "display/pens.h"
#include "processing/window.h"
#include "shell/config.h"
#include "shell/config_defaults.h"
#include "shell/key_dispatch.h"
#include "shell/links.h"
#include "test_message_boxes_fixture.h"

namespace {

// SetUp prepares only the paths and the globals. Each test calls set_defaults itself, which lets
// the second one write KAVO.INI first.
class DefaultsTest : public kavo_test::ShellWindowTest {
   protected:
    void SetUp() override {
        ShellWindowTest::SetUp();
        // The program folder's own file, which may stand a folder up.
        std::snprintf(root_path, sizeof root_path, "%s/", (dir() / "bin").c_str());
        // Only the path is set here and no file is written, so the first test meets a missing
        // configuration; the second writes its own file to this path.
        std::snprintf(path_now(ini_path), PATH_SIZE, "%s", (dir() / "bin" / "KAVO.INI").c_str());
        std::filesystem::create_directories(dir() / "bin");
        // Leftovers of an earlier run that the defaults must replace.
        slice_index = 7;
        // The value 1 differs from the 20 and 3 that the first test expects in MH and RM, so a
        // default left unset would show.
        MH = 1;
        RM = 1;
        std::snprintf(link_strings[2], LINK_STRING_SIZE, "XX");
        macro_running = link_running = 0;
        set_display_mono(0);
    }
};

TEST_F(DefaultsTest, WithoutConfigurationFile) {
    set_defaults(window, 1024, 768);
    // Link 2 has a default of its own, and SetUp left XX in it.
    for (int n = 0; n < LINK_COUNT; ++n) EXPECT_STREQ(link_strings[n], n == 2 ? "BCEMFTAP" : "BCEMFTPS") << n;
    EXPECT_EQ(get_background_color(), 0xFFFFFFu);
    EXPECT_EQ(get_real_color(), RGB(0, 0, 255));
    EXPECT_EQ(headless::status_text(1), "Base Level");
    EXPECT_EQ(headless::status_text(2), "Non-Arrayed");
    EXPECT_EQ(slice_index, 1);
    EXPECT_EQ(MH, 20.0f);
    EXPECT_EQ(RM, 3.0f);
    EXPECT_EQ(draw_width, 1024);
    EXPECT_EQ(draw_height, 768);
    EXPECT_EQ(headerA.header_length, 256);
    EXPECT_EQ(show.cvNMRdata, nullptr);
    EXPECT_EQ(get_output_byte_order(), 1);
    EXPECT_STREQ(dimension_label[3], "Indirect Dimension 3");
    EXPECT_STREQ(command_line, ">");
    EXPECT_EQ(headless::box_texts(), std::vector<std::string>{"No KAVO.INI file found."});
    EXPECT_EQ(headless::beeps().size(), 1u);
}

TEST_F(DefaultsTest, ConfigurationReplacesDefaultsAndColoursTheWindowLast) {
    // LINK1 is not named here and so keeps its default, while MH goes past its default of 20 to
    // 35.
    kavo_test::write_file_bytes(path_value(ini_path), "BACKGROUND_COLOR=0_0_64\nLINK2=FT\nMH=35\nLB=1.5\n");
    set_defaults(window, 800, 600);
    EXPECT_STREQ(link_strings[2], "FT");
    EXPECT_STREQ(link_strings[1], "BCEMFTPS");
    EXPECT_EQ(MH, 35.0f);
    EXPECT_FLOAT_EQ(get_LB(), 1.5f);
    // 0_0_64 gives red, green and blue in that order; blue sits in bits 16 to 23 of the colour
    // word, which makes 0x400000.
    EXPECT_EQ(get_background_color(), 64u << 16);
    EXPECT_TRUE(headless::boxes().empty());
}

}  // namespace
