// What the Fit Baseline sub-routine shows: the bands of the selected segments with the polynomial
// coefficients, the band a mouse toggle inverts at once, and the fitted polynomial drawn straight
// onto the window (also over flat data, where the vertical range is zero).
#include <string>
#include <vector>

#include "display/fb_view.h"
#include "display/geometry.h"
#include "display_fixture.h"
#include "platform/window.h"
#include "processing/fit_baseline.h"

namespace {

using kavo_test::DisplayTest;

class FBViewTest : public DisplayTest {
   protected:
    void SetUp() override {
        DisplayTest::SetUp();
        reset_FB_state();
    }
    void TearDown() override {
        reset_FB_state();
        if (window) destroy_window(window);
        DisplayTest::TearDown();
    }
    // n points of a slow ripple, cut into automatic segments; `selected` are the ones selected.
    void segments(int n, const std::vector<int>& selected) {
        std::vector<float> real(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) real[size_t(i)] = float((i * 7919) % 13) - 6.0f;
        load(real);
        ASSERT_GT(find_baseline(show.cvNMRdata, n, 0, 0, 0.0f, 0), 0);
        FB_work = show.cvNMRdata;
        FB_work_count = n;
        unselect_all_FB_segments();
        for (int j : selected) FB_segments[j].selected = 1;
    }
    void open_window() {
        window = kavo_test::create_test_window(draw_width, draw_height);
        ASSERT_NE(window, nullptr);
        set_background_color(window, RGB(255, 255, 255));
    }
    std::vector<COLORREF> pixels() const { return kavo_test::window_pixels(window, draw_width, draw_height); }
    HWND window = nullptr;
};

TEST_F(FBViewTest, OverlayInvertsTheSelectedBandsAndListsTheCoefficients) {
    segments(1024, {2, 40});
    for (int k = 0; k < BASELINE_COEFFICIENTS; ++k) FB_coefficients[k] = 0.5f * float(k + 1);
    recording_dc dc;
    draw_FB_overlay(view(), dc, draw_width, draw_height);
    const std::vector<dc_record> bands = records(dc, dc_op::pat_blt);
    ASSERT_EQ(bands.size(), 2u);
    for (size_t b = 0; b < 2; ++b) {
        const baseline_segment& s = FB_segments[b == 0 ? 2 : 40];
        const int x0 = point_to_xpixel(s.first, draw_width);
        const int x1 = point_to_xpixel(s.last, draw_width);
        EXPECT_EQ(bands[b].args,
                  (std::vector<int>{x0, 0, x1 - x0 - 1, draw_height - 4 * line_height, PATINVERT}));
    }
    EXPECT_EQ(texts(dc),
              (std::vector<std::string>{"Polynomial Coefficients         ", "0 = 0.500000", "1 = 1.000000",
                                        "2 = 1.500000", "3 = 2.000000", "4 = 2.500000", "5 = 3.000000"}));
}

// A click inverts the band of the segment under it at once; a second click puts the picture back.
TEST_F(FBViewTest, ToggleInvertsTheBandUnderThePointer) {
    segments(1024, {});
    open_window();
    const std::vector<COLORREF> before = pixels();
    const int x = point_to_xpixel(FB_segments[9].first + 8, draw_width);
    toggle_FB_segment(window, x);
    EXPECT_EQ(FB_segments[9].selected, 1);
    EXPECT_NE(pixels(), before);
    toggle_FB_segment(window, x);
    EXPECT_EQ(FB_segments[9].selected, 0);
    EXPECT_EQ(pixels(), before);
}

// Over flat data the display range is zero: the polynomial lies on one row instead of being
// scaled by an infinite factor.
TEST_F(FBViewTest, PolynomialOverFlatDataLiesOnOneRow) {
    load(std::vector<float>(256, 3.0f));
    FB_work = show.cvNMRdata;
    FB_work_count = 256;
    FB_coefficients[0] = 40.0f;
    FB_coefficients[1] = -0.2f;
    open_window();
    const std::vector<COLORREF> before = pixels();
    draw_FB_polynomial(window);
    const std::vector<COLORREF> after = pixels();
    std::vector<int> rows;
    for (int y = 0; y < draw_height; ++y)
        for (int x = 0; x < draw_width; ++x)
            if (after[size_t(y * draw_width + x)] != before[size_t(y * draw_width + x)]) {
                if (rows.empty() || rows.back() != y) rows.push_back(y);
            }
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows.size(), 1u);
}

}  // namespace
