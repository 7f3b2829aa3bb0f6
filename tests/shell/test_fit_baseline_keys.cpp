// FB typed into the running program: the FB menu and title come on, the keys fit and apply or
// leave without change, the left button toggles the segment under it, and Return applies the fit
// and puts the main menu back.
#include <cmath>
#include <string>

#include "platform/headless.h"
#include "platform/menu.h"
#include "processing/fit_baseline.h"
#include "shell/startup.h"
#include "test_keys_fixture.h"

namespace {

using kavo_test::KeyRoadTest;

class FitBaselineKeys : public KeyRoadTest {
   protected:
    void SetUp() override {
        KeyRoadTest::SetUp();
        show.display_layout = 1;
        data_modified = 0;
    }
    void TearDown() override {
        exit_FB(hWndMain);
        show.display_layout = 0;
        KeyRoadTest::TearDown();
    }
    // 1024 points of small noise on a sloping baseline of 20 + 0.01 i, with one peak.
    static void make_spectrum() {
        make_fid(1024);
        headerA.domain[0] = 1;
        unsigned state = 1;
        for (int i = 0; i < 1024; ++i) {
            state = state * 1103515245u + 12345u;
            const float noise = float((state >> 16) % 1000) / 1000.0f - 0.5f;
            const float peak = 300.0f / (1.0f + std::pow((float(i) - 400.0f) / 3.0f, 2.0f));
            show.cvNMRdata[i] = fcomplex(20.0f + 0.01f * float(i) + noise + peak, 0.0f);
        }
    }
};

TEST_F(FitBaselineKeys, ReturnAppliesTheFitAndRestoresTheMainMenu) {
    make_spectrum();
    const fcomplex before = show.cvNMRdata[100];
    const std::string base_title = headless::status_text(1);
    type("FB");
    ASSERT_EQ(is_FB_active(), 1);
    EXPECT_EQ(headless::status_text(1), "Fit Baseline");
    EXPECT_EQ(get_menu(hWndMain), hMenu_FB);
    type("L");
    EXPECT_EQ(is_FB_active(), 1);
    EXPECT_NE(FB_coefficients[1], 0.0f);
    type("P");  // the polynomial drawn on the window
    type("\r");
    EXPECT_EQ(is_FB_active(), 0);
    EXPECT_EQ(get_menu(hWndMain), hMainMenu);
    EXPECT_EQ(headless::status_text(1), base_title);
    EXPECT_EQ(data_modified, 1);
    EXPECT_NEAR(show.cvNMRdata[100].real(), 0.0f, 0.5f);
    EXPECT_NE(show.cvNMRdata[100], before);
}

TEST_F(FitBaselineKeys, XLeavesWithoutChange) {
    make_spectrum();
    std::vector<fcomplex> before(show.cvNMRdata, show.cvNMRdata + 1024);
    type("FB");
    ASSERT_EQ(is_FB_active(), 1);
    type("L");
    type("X");
    EXPECT_EQ(is_FB_active(), 0);
    EXPECT_EQ(get_menu(hWndMain), hMainMenu);
    EXPECT_EQ(std::vector<fcomplex>(show.cvNMRdata, show.cvNMRdata + 1024), before);
    EXPECT_EQ(data_modified, 0);
}

// The left button toggles the segment under the pointer; S and U select and unselect them all.
TEST_F(FitBaselineKeys, MouseAndKeysChangeTheSelection) {
    make_spectrum();
    type("FB");
    ASSERT_EQ(is_FB_active(), 1);
    type("S");
    for (int j = 0; j < FB_segment_count; ++j) ASSERT_EQ(FB_segments[j].selected, 1);
    const int x = 200;
    headless::mouse(MSG_LBUTTON_DOWN, x, 100);
    headless::mouse(MSG_LBUTTON_UP, x, 100);
    ASSERT_TRUE(settle());
    int unselected = 0;
    for (int j = 0; j < FB_segment_count; ++j) unselected += FB_segments[j].selected ? 0 : 1;
    EXPECT_EQ(unselected, 1);
    type("U");
    for (int j = 0; j < FB_segment_count; ++j) EXPECT_EQ(FB_segments[j].selected, 0);
    type("X");
}

}  // namespace
