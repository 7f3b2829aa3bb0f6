// DF_Box, the settings of DL and DH, played by a script: what it shows, how it takes the fields,
// and that DL asks it outside macros only.
#include <string>

#include "processing/digital_filter.h"
#include "resources/df_dialog.h"
#include "shell/df_dialog.h"
#include "test_keys_fixture.h"

namespace {

using kavo_test::KeyRoadTest;

class DFDialog : public KeyRoadTest {
   protected:
    void SetUp() override {
        KeyRoadTest::SetUp();
        clear_dialog_log();
        set_DF_cutoff(12.25f);
        set_DF_order(16);
    }
    void TearDown() override {
        set_DF_cutoff(0.0f);
        set_DF_order(16);
        KeyRoadTest::TearDown();
    }
    static void script(const std::string& text) {
        std::string error;
        ASSERT_TRUE(headless::script_dialog("DF_Box", text, &error)) << error;
    }
    static const dialog_record& last_dialog() { return headless::dialogs().back(); }
};

TEST_F(DFDialog, ShowsTheSettingsAndStoresThemOnlyOnOk) {
    struct Case {
        std::string script;
        int result;
        float cutoff;
        int order;
        size_t beeps;
    } cases[] = {
        {"set 640 \"500\"; set 641 \"32\"; click 1", 1, 500.0f, 32, 0},
        {"set 640 \"-250.5\"; set 641 \"-8\"; click 1", 1, 250.5f, 8, 2},
        {"set 640 \"500\"; set 641 \"32\"; click 2", 0, 12.25f, 16, 0},
        {"set 640 \"500\"", 0, 12.25f, 16, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        set_DF_cutoff(12.25f);
        set_DF_order(16);
        clear_beep_log();
        script(c.script);
        EXPECT_EQ(show_DF_dialog(hWndMain), c.result);
        const dialog_snapshot& opened = last_dialog().opened;
        EXPECT_EQ(opened.text(DF_CUTOFF), "  12.2");
        EXPECT_EQ(opened.text(DF_ORDER), "16");
        EXPECT_EQ(opened.focus, DF_CUTOFF);
        EXPECT_TRUE(opened.focus_all_selected);
        EXPECT_EQ(get_DF_cutoff(), c.cutoff);
        EXPECT_EQ(get_DF_order(), c.order);
        EXPECT_EQ(beep_count(), c.beeps);
    }
}

// DL typed asks the dialog and runs with what OK stored; in a macro it asks nothing.
TEST_F(DFDialog, DLAsksOutsideMacros) {
    make_fid(16);
    script("set 640 \"3000\"; click 1");
    type("DL");
    EXPECT_EQ(headless::dialogs().size(), 1u);
    EXPECT_EQ(get_DF_cutoff(), 3000.0f);
    EXPECT_EQ(data_modified, 1);

    clear_dialog_log();
    macro_running = 1;
    EXPECT_EQ(do_digital_filter(hWndMain, 0).result(), 1);
    macro_running = 0;
    EXPECT_TRUE(headless::dialogs().empty());
}

}  // namespace
